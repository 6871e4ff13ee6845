// Writes the module's resources from its own function and error tables, each
// output in the form its file name asks for:
//   NAME.rsrc   the stand-in host's resource description: one record a line,
//               fields separated by tabs,
//                 function <index> <name> <result kind> <parameter kinds, comma-separated>
//                 help <name> <parameter names, comma-separated> <what it does>
//                 error <code> <name> <text>
//   NAME.rc     Igor's resources for Windows (XOPI, XOPF and STR# 1100) and the
//               module's version resource, for windres
//   NAME.r      Igor's three for macOS, for Rez with the XOP Toolkit's headers
//   NAME.plist  the macOS bundle's Info.plist
// The .rc and the .plist carry the version --version gives (the project's).
// usage: write_resources [--version VERSION] OUTPUT...
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "entry/function_table.h"
#include "host/error_codes.h"

namespace vardex {

namespace {

// What Igor reads from an XOP's resources, in the numbers of its binary
// interface (XOP Toolkit 8.01).
constexpr int kResourceNumber = 1100;  // XOPI, XOPF and STR# all have it
constexpr int kProtocolVersion = 4;
constexpr int kDevelopmentSystemWindows = 0;  // "any other" than Mach-O
constexpr int kDevelopmentSystemMachO = 2;
// No feature flags: "long names and paths" would promise names of 255 bytes
// and paths of 2000, and the module's path buffers hold 511 bytes; without the
// flag Igor Pro 7 loads the module as well.
constexpr int kFeatureFlags = 0;
constexpr int kReserved = 0;
constexpr int kToolkitVersion = 801;
// Item n of STR# 1100 is the text of error code 10000 + n.
constexpr int kFirstErrorCode = 10000;
// Function categories: input/output, and external (which Igor sets for every
// external function itself). Not thread-safe: the functions share the
// document registry without locks, and Igor would call a thread-safe function
// from its preemptive threads.
constexpr int kFunctionCategory = 0x800 | 0x2000;
constexpr int kTypeDouble = 4;
constexpr int kTypeString = 0x2000;
constexpr size_t kLongestFunctionName = 31;  // Igor's limit for an XOPF name

struct Options {
  std::string version;  // up to three whole numbers separated by dots
};

[[noreturn]] void fail(const std::string& what) {
  std::cerr << "write_resources: " << what << '\n';
  std::exit(1);
}

const char* kind_name(Kind kind) { return kind == Kind::number ? "number" : "string"; }
int type_code(Kind kind) { return kind == Kind::number ? kTypeDouble : kTypeString; }

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

std::string hex(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

// How a string literal is spelled: a quote, a backslash, any other byte
// outside printable ASCII, and what ends it.
struct StringSyntax {
  const char* quote;
  const char* byteFormat;
  const char* end;
};
// windres: a quote is doubled, and each item ends with its own NUL.
constexpr StringSyntax kWindresString{"\"\"", "\\%03o", "\\0\""};
// Rez: C-like escapes; its strings carry their length.
constexpr StringSyntax kRezString{"\\\"", "\\0x%02X", "\""};

std::string literal(const std::string& text, const StringSyntax& syntax) {
  std::string spelled = "\"";
  for (const unsigned char byte : text) {
    if (byte == '"') {
      spelled += syntax.quote;
    } else if (byte == '\\') {
      spelled += "\\\\";
    } else if (byte >= 0x20 && byte < 0x7f) {
      spelled += static_cast<char>(byte);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, syntax.byteFormat, byte);
      spelled += escape;
    }
  }
  return spelled + syntax.end;
}

// One text for every code from 10001 to the highest, in order. A code the
// module does not use still takes its item, or every later text would be
// shown for the code before its own.
struct ErrorItem {
  int code;
  std::string name;
  std::string text;
};

std::vector<ErrorItem> error_items() {
  std::vector<ErrorItem> items;
  for (const ErrorInfo& error : error_table()) {
    const int next = kFirstErrorCode + static_cast<int>(items.size()) + 1;
    if (error.code < next) fail("error " + std::to_string(error.code) + " is out of order");
    for (int unused = next; unused < error.code; ++unused)
      items.push_back({unused, "unused", "(Vardex gives no error with this code.)"});
    items.push_back({error.code, error.name, error.text});
  }
  return items;
}

// The functions in index order, which is the order Igor numbers them in when
// it asks for their addresses.
const std::vector<FunctionEntry>& functions_in_index_order() {
  const std::vector<FunctionEntry>& table = function_table();
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].index != static_cast<int>(i))
      fail(std::string(table[i].name) + " is out of index order");
    if (std::string(table[i].name).size() > kLongestFunctionName)
      fail(std::string(table[i].name) + " is longer than Igor allows");
  }
  return table;
}

void write_description(std::ostream& out, const Options&) {
  out << "# Vardex resource description\n";
  for (const FunctionEntry& entry : function_table()) {
    out << "function\t" << entry.index << '\t' << entry.name << '\t' << kind_name(entry.result)
        << '\t';
    for (size_t i = 0; i < entry.parameters.size(); ++i)
      out << (i ? "," : "") << kind_name(entry.parameters[i]);
    out << '\n';
    if (entry.help.summary == nullptr) fail(std::string(entry.name) + " has no help");
    std::string names = entry.help.parameters;
    for (size_t space; (space = names.find(", ")) != std::string::npos;) names.erase(space + 1, 1);
    out << "help\t" << entry.name << '\t' << names << '\t' << entry.help.summary << '\n';
  }
  for (const ErrorInfo& error : error_table())
    out << "error\t" << error.code << '\t' << error.name << '\t' << error.text << '\n';
}

// Windows' version resource (VS_VERSION_INFO, number 1), which Explorer shows
// in the file's properties: the version as four numbers and as text.
void write_version_info(std::ostream& out, const Options& options) {
  if (options.version.empty()) fail("the .rc needs --version");
  std::string numbers = options.version;
  for (char& c : numbers)
    if (c == '.') c = ',';
  for (size_t parts = std::count(numbers.begin(), numbers.end(), ',') + 1; parts < 4; ++parts)
    numbers += ",0";
  const std::pair<const char*, std::string> strings[] = {
      {"FileDescription", "Vardex: XML functions for Igor Pro"},
      {"FileVersion", options.version},
      {"InternalName", "Vardex"},
      {"LegalCopyright", "Vardex developers, MIT licence"},
      {"ProductName", "Vardex"},
      {"ProductVersion", options.version},
  };
  out << "1 VERSIONINFO\n"
      << "FILEVERSION " << numbers << "\nPRODUCTVERSION " << numbers << "\n"
      << "FILEOS 0x40004  // VOS_NT_WINDOWS32\nFILETYPE 0x2  // VFT_DLL\n"
      << "BEGIN\n  BLOCK \"StringFileInfo\"\n  BEGIN\n    BLOCK \"040904B0\"\n    BEGIN\n";
  for (const auto& [key, value] : strings)
    out << "      VALUE \"" << key << "\", " << literal(value, kWindresString) << "\n";
  out << "    END\n  END\n  BLOCK \"VarFileInfo\"\n  BEGIN\n"
      << "    VALUE \"Translation\", 0x409, 1200  // US English, UTF-16\n  END\nEND\n";
}

// A user-defined resource for windres: numbers are 16-bit words, strings their
// bytes. The type STR# is quoted, or windres reads it as STR.
void write_windows_rc(std::ostream& out, const Options& options) {
  out << "// Igor's resources for Vardex on Windows, written by write_resources from the\n"
         "// module's function and error tables. Numbers are 16-bit words.\n\n"
      << kResourceNumber << " XOPI\nBEGIN\n"
      << "  " << kProtocolVersion << ",  // XOP protocol version\n"
      << "  " << kDevelopmentSystemWindows << ",  // development system\n"
      << "  " << kFeatureFlags << ",  // feature flags\n"
      << "  " << kReserved << ",  // reserved\n"
      << "  " << kToolkitVersion << "  // XOP Toolkit version\n"
      << "END\n\n"
      << kResourceNumber << " XOPF\nBEGIN\n";
  for (const FunctionEntry& entry : functions_in_index_order()) {
    out << "  " << literal(entry.name, kWindresString) << ",  // function " << entry.index << "\n"
        << "    " << hex(kFunctionCategory) << ",  // category\n"
        << "    " << hex(type_code(entry.result)) << ",  // result\n";
    for (size_t i = 0; i < entry.parameters.size(); ++i)
      out << "    " << hex(type_code(entry.parameters[i])) << ",  // parameter " << i + 1 << "\n";
    out << "    0,  // end of the parameters\n";
  }
  out << "  0  // end of the functions\nEND\n\n" << kResourceNumber << " \"STR#\"\nBEGIN\n";
  for (const ErrorItem& item : error_items())
    out << "  " << literal(item.text, kWindresString) << ",  // " << item.code << ' ' << item.name
        << "\n";
  out << "  0  // end of the texts\nEND\n\n";
  write_version_info(out, options);
}

// Rez takes the types XOPI and XOPF from the toolkit's XOPTypes.r and STR#
// from Carbon.r, both through XOPStandardHeaders.r; it counts the lists.
void write_rez(std::ostream& out, const Options&) {
  out << "/* Igor's resources for Vardex on macOS, written by write_resources from the\n"
         "   module's function and error tables. */\n"
         "#include \"XOPStandardHeaders.r\"\n\n"
      << "resource 'XOPI' (" << kResourceNumber << ") {\n"
      << "\t" << kProtocolVersion << ",\t/* XOP protocol version */\n"
      << "\t" << kDevelopmentSystemMachO << ",\t/* development system */\n"
      << "\t" << kFeatureFlags << ",\t/* feature flags */\n"
      << "\t" << kReserved << ",\t/* reserved */\n"
      << "\t" << kToolkitVersion << "\t/* XOP Toolkit version */\n"
      << "};\n\n"
      << "resource 'XOPF' (" << kResourceNumber << ") {\n\t{\n";
  for (const FunctionEntry& entry : functions_in_index_order()) {
    out << "\t\t" << literal(entry.name, kRezString) << ",\t/* function " << entry.index << " */\n"
        << "\t\t" << hex(kFunctionCategory) << ",\t/* category */\n"
        << "\t\t" << hex(type_code(entry.result)) << ",\t/* result */\n\t\t{\n";
    for (size_t i = 0; i < entry.parameters.size(); ++i)
      out << "\t\t\t" << hex(type_code(entry.parameters[i])) << ",\t/* parameter " << i + 1
          << " */\n";
    out << "\t\t},\n";
  }
  out << "\t}\n};\n\n"
      << "resource 'STR#' (" << kResourceNumber << ") {\n\t{\n";
  for (const ErrorItem& item : error_items())
    out << "\t\t" << literal(item.text, kRezString) << ",\t/* " << item.code << ' ' << item.name
        << " */\n";
  out << "\t}\n};\n";
}

// An Igor XOP bundle is of package type IXOP with Igor's creator code IGR0.
void write_info_plist(std::ostream& out, const Options& options) {
  if (options.version.empty()) fail("Info.plist needs --version");
  const std::pair<const char*, std::string> entries[] = {
      {"CFBundleDevelopmentRegion", "en"},
      {"CFBundleExecutable", "vardex"},
      {"CFBundleIdentifier", "org.vardex.xop"},
      {"CFBundleInfoDictionaryVersion", "6.0"},
      {"CFBundleName", "Vardex"},
      {"CFBundlePackageType", "IXOP"},
      {"CFBundleShortVersionString", options.version},
      {"CFBundleSignature", "IGR0"},
      {"CFBundleVersion", options.version},
  };
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
         "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">\n<dict>\n";
  for (const auto& [key, value] : entries)
    out << "\t<key>" << key << "</key>\n\t<string>" << value << "</string>\n";
  out << "</dict>\n</plist>\n";
}

// A version is up to three whole numbers separated by dots.
bool valid_version(const std::string& text) {
  int numbers = 0;
  size_t start = 0;
  while (true) {
    const size_t dot = text.find('.', start);
    const std::string number = text.substr(start, dot - start);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return false;
    ++numbers;
    if (dot == std::string::npos) return numbers <= 3;
    start = dot + 1;
  }
}

struct Format {
  const char* suffix;
  void (*write)(std::ostream&, const Options&);
};

const Format kFormats[] = {
    {".rsrc", write_description},
    {".rc", write_windows_rc},
    {".r", write_rez},
    {".plist", write_info_plist},
};

[[noreturn]] void usage() {
  std::cerr << "usage: write_resources [--version VERSION] OUTPUT...\n"
               "  OUTPUT ending in .rsrc, .rc, .r or .plist\n";
  std::exit(2);
}

}  // namespace

}  // namespace vardex

using namespace vardex;

int main(int argc, char** argv) {
  Options options;
  std::vector<std::string> outputs(argv + 1, argv + argc);
  if (outputs.size() >= 2 && outputs[0] == "--version") {
    options.version = outputs[1];
    if (!valid_version(options.version)) usage();
    outputs.erase(outputs.begin(), outputs.begin() + 2);
  }
  if (outputs.empty()) usage();
  for (const std::string& output : outputs) {
    const Format* format = nullptr;
    for (const Format& candidate : kFormats)
      if (ends_with(output, candidate.suffix)) format = &candidate;
    if (format == nullptr) usage();
    // Written whole once the tables passed every check, so a refusal leaves no
    // half-written file that the build would take for done.
    std::ostringstream text;
    format->write(text, options);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out << text.str();
    out.close();
    if (!out) fail("cannot write " + output);
  }
  return 0;
}

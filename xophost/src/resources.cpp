// The resource description beside a module: one record a line, fields
// separated by tabs (see src/tools/write_resources.cpp):
//   function <index> <name> <result kind> <parameter kinds, comma-separated>
//   help <name> <parameter names, comma-separated> <what it does>
//   error <code> <name> <text>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "system.h"
#include "xophost/host.h"

namespace xophost {
namespace {

// getline gives no last empty field when the text ends in a separator, so that one is added by
// hand: "a," gives "a" and "". An empty text gives no fields at all.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> fields;
  std::string field;
  std::istringstream in(text);
  while (std::getline(in, field, separator)) fields.push_back(field);
  if (!text.empty() && text.back() == separator) fields.emplace_back();
  return fields;
}

// Built afresh for each line, so that every complaint about it begins with the path and line
// number. It only refers to the path, which must outlive it.
struct LineReader {
  const std::string& path;
  int lineNumber;

  [[noreturn]] void fail(const std::string& what) const {
    throw std::runtime_error(path + ":" + std::to_string(lineNumber) + ": " + what);
  }

  int number(const std::string& text) const {
    size_t used = 0;
    int value = 0;
    try {
      value = std::stoi(text, &used);
    } catch (const std::exception&) {
      // stoi throws for a text without digits and for a value outside int; both become an error
      // that names the line.
      fail("not a number: '" + text + "'");
    }
    // stoi stops quietly at the first character that is no digit: for "12x" it uses 2 of 3
    // characters, and the text is refused.
    if (used != text.size()) fail("not a number: '" + text + "'");
    return value;
  }

  Kind kind(const std::string& text) const {
    for (const Kind kind : {Kind::number, Kind::string})
      if (text == kind_name(kind)) return kind;
    fail("unknown kind '" + text + "'");
  }
};

}  // namespace

// Compares names exactly, case included. The pointer leads into `functions`, so adding a function
// may invalidate it.
const FunctionInfo* Resources::find(const std::string& name) const {
  for (const FunctionInfo& function : functions)
    if (function.name == name) return &function;
  return nullptr;
}

Resources read_resources(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read the resource description " + path);
  Resources resources;
  std::string line;
  for (int lineNumber = 1; std::getline(in, line); ++lineNumber) {
    // The stream is binary, so a line that ends in CR LF still carries its CR here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const LineReader reader{path, lineNumber};
    const std::vector<std::string> fields = split(line, '\t');
    // There is a first field to look at because empty lines were skipped above.
    if (fields[0] == "function") {
      if (fields.size() != 5) reader.fail("a function record has 5 fields");
      FunctionInfo function{reader.number(fields[1]), fields[2], {},
                            reader.kind(fields[3]),   {},        {}};
      if (!fields[4].empty())
        for (const std::string& kind : split(fields[4], ','))
          function.parameters.push_back(reader.kind(kind));
      if (function.name.empty()) reader.fail("a function needs a name");
      if (resources.find(function.name) != nullptr)
        reader.fail("function " + function.name + " twice");
      resources.functions.push_back(std::move(function));
    } else if (fields[0] == "help") {
      if (fields.size() != 4) reader.fail("a help record has 4 fields");
      FunctionInfo* function = nullptr;
      // Only functions read so far are searched, so a help record must come after its function
      // record.
      for (FunctionInfo& f : resources.functions)
        if (f.name == fields[1]) function = &f;
      if (function == nullptr)
        reader.fail("help for " + fields[1] + ", which no function record names");
      if (!fields[2].empty()) function->parameterNames = split(fields[2], ',');
      // Names and kinds pair up by position: a function of kinds "number,string" needs two names.
      if (function->parameterNames.size() != function->parameters.size())
        reader.fail("help for " + fields[1] + " names " +
                    std::to_string(function->parameterNames.size()) + " parameters, not " +
                    std::to_string(function->parameters.size()));
      function->summary = fields[3];
    } else if (fields[0] == "error") {
      if (fields.size() < 4) reader.fail("an error record has 4 fields");
      std::string text = fields[3];
      // The text is the last field and may hold tabs itself, so whatever was split off it is
      // joined on again.
      for (size_t i = 4; i < fields.size(); ++i) text += "\t" + fields[i];
      // A second record for the same code replaces the first, whereas a function given twice is
      // refused.
      resources.errors[reader.number(fields[1])] = ErrorText{fields[2], text};
    } else {
      reader.fail("unknown record '" + fields[0] + "'");
    }
  }
  return resources;
}

std::string resource_path_for(const std::string& modulePath) {
  const size_t slash = modulePath.find_last_of(detail::kPathSeparators);
  const size_t dot = modulePath.find_last_of('.');
  // A dot counts only after the last separator: "/a/mod.xop" gives "/a/mod.rsrc", but "/a.b/mod"
  // has its dot in a folder's name and gives "/a.b/mod.rsrc".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? modulePath.substr(0, dot) : modulePath) + ".rsrc";
}

}  // namespace xophost

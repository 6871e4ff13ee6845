/*
 * GoogleTest runs each test between SetUp, which resets the host and loads the module, and
 * TearDown, which unloads it and deletes the folder. Calls into the module go through call(),
 * which compares the live Handle count before and after; open_xml writes a file and passes it to
 * open_document, which uses call() too. number_of and string_of unpack a result and record a
 * failure when it holds another type. UnseenByHost gathers notes for the message of a skipped
 * test.
 */
#include "support/module_test.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/XOP.h"
#include "support/temporary_folder.h"

// The module's entry point, in the module's objects this program links.
HOST_IMPORT int XOPMain(IORecHandle ioRecHandle);

namespace vardex_test {

std::string data_path(const std::string& name) {
  return std::string(VARDEX_TEST_DATA) + "/" + name;
}

std::string read_file(const std::string& path) {
  std::ifstream in(std::filesystem::u8path(path), std::ios::binary);
  std::ostringstream bytes;
  // A missing file and an empty one both give an empty string; no error is reported.
  bytes << in.rdbuf();
  return bytes.str();
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream out(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  out << content;
  ASSERT_TRUE(out.good()) << "cannot write " << path;
}

void ModuleTest::SetUp() {
  xophost::reset();
  tempDir_ = make_temporary_folder("vardex-test").u8string();
  module_ = xophost::Module::load(VARDEX_MODULE_PATH);
  ASSERT_FALSE(module_->refused());
}

void ModuleTest::link_module() {
  // The module loaded by SetUp must still be there: it gets its unload message before the
  // assignment below destroys it.
  module_->unload_message();
  module_ = xophost::Module::link(&XOPMain, VARDEX_MODULE_PATH);
  ASSERT_FALSE(module_->refused());
}

void ModuleTest::TearDown() {
  // TearDown runs even after SetUp failed, so module_ is null when, for example, making the folder
  // threw.
  if (module_) {
    module_->unload_message();
    module_.reset();
  }
  std::error_code ignored;
  // A folder without its owner's rights could not be emptied, so they are added back first, on the
  // folder itself and not on its contents.
  std::filesystem::permissions(tempDir_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(tempDir_, ignored);
}

CallOutcome ModuleTest::call(const std::string& name, const std::vector<Value>& args) {
  const size_t before = xophost::live_handle_count();
  CallOutcome outcome = module_->call(name, args);
  // Equality catches both directions: with 3 Handles before, 4 after is a leak and 2 is one
  // released too many.
  EXPECT_EQ(xophost::live_handle_count(), before) << name << " left a Handle behind";
  return outcome;
}

double ModuleTest::open_document(const std::string& path) {
  const CallOutcome outcome = call("XMLopenFile", {path});
  EXPECT_EQ(outcome.code, 0) << "XMLopenFile(" << path << ")";
  // A result that is not a number comes back as 0 and passes the check below, but number_of has
  // recorded the failure by then.
  const double fileID = number_of(outcome);
  EXPECT_GE(fileID, 0) << "XMLopenFile(" << path << ")";
  return fileID;
}

double ModuleTest::open_xml(const std::string& xml, const std::string& fileName) {
  const std::string path = temp_path(fileName);
  write_file(path, xml);
  return open_document(path);
}

std::string ModuleTest::temp_path(const std::string& name) const {
  // Names are UTF-8, which a narrow path on Windows would read in the ANSI code page.
  return (std::filesystem::u8path(tempDir_) / std::filesystem::u8path(name)).u8string();
}

namespace {

// What XOPSupport keeps to itself on Windows, and why the host cannot fail
// or count it there.
struct KeptByXopSupport {
  const char* operation;
  const char* why;
};
constexpr KeptByXopSupport kKeptByXopSupport[] = {
    {"XOPOpenFile", "XOPSupport opens files itself on Windows (_wfopen), never asking the host"},
    {"XOPCloseFile", "XOPSupport closes files itself on Windows (fclose), never asking the host"},
    {"GetCStringFromHandle", "XOPSupport copies a Handle's text out itself"},
    {"PutCStringInHandle",
     "XOPSupport copies text into a Handle itself, reaching the host only through SetHandleSize"},
    {"WMSetHandleSize",
     "XOPSupport's own PutCStringInHandle resizes through it too, so the host's count and "
     "numbering of it are not the module's alone"},
};

}  // namespace

bool UnseenByHost::sees(const std::string& operation) {
  // A host that speaks Igor's interface loads a module linked with XOPSupport.
  if (xophost::default_interface() != xophost::Interface::igor) return true;
  for (const KeptByXopSupport& kept : kKeptByXopSupport) {
    if (operation != kept.operation) continue;
    const std::string note = operation + ": " + kept.why;
    // The same operation may be asked about in several rounds of a loop; its note is kept once.
    if (std::find(noted_.begin(), noted_.end(), note) == noted_.end()) noted_.push_back(note);
    return false;
  }
  return true;
}

std::ostream& operator<<(std::ostream& out, const UnseenByHost& unseen) {
  out << "the host cannot fail or count what a module linked with XOPSupport does itself";
  for (const std::string& note : unseen.noted_) out << "; " << note;
  return out;
}

double number_of(const CallOutcome& outcome) {
  const double* number = std::get_if<double>(&outcome.result);
  EXPECT_NE(number, nullptr) << "the result is not a number";
  return number ? *number : 0;
}

std::optional<std::string> string_of(const CallOutcome& outcome) {
  // The string alternative is itself optional: a null string gives nullopt without a failure,
  // while a result of another type gives nullopt with one.
  const auto* text = std::get_if<std::optional<std::string>>(&outcome.result);
  EXPECT_NE(text, nullptr) << "the result is not a string";
  return text ? *text : std::nullopt;
}

}  // namespace vardex_test

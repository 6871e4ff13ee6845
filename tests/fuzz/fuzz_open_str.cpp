// Fuzz target for XMLopenStr, driving the loaded module through the stand-in
// host: the input is the string. Reading text from a string follows the rule
// of opening a file, so the same bytes in a file must open with XMLopenFile
// exactly when they open from the string, into a document that prints the
// same. Every call leaves no argument Handle, and closing gives every file
// ID back.
#include <libxml/parser.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "support/temporary_folder.h"
#include "xophost/host.h"

namespace {

using xophost::Value;

void quiet(void*, const char*, ...) {}

class OpenStrCheck {
 public:
  OpenStrCheck()
      : module_(xophost::Module::load(VARDEX_MODULE_PATH)),
        folder_(vardex_test::make_temporary_folder("vardex-fuzz-open-str")) {
    xmlSetGenericErrorFunc(nullptr, quiet);
  }
  ~OpenStrCheck() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }

  void run(const std::string& text) {
    module_->new_experiment();
    xophost::reset();
    const std::string path = (folder_ / "text.xml").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;

    const double fromText = opened("XMLopenStr", {text});
    const double fromFile = opened("XMLopenFile", {path});
    fuzz::require((fromText >= 0) == (fromFile >= 0), "a string and a file read otherwise");
    if (fromText < 0) {
      fuzz::require(fromText == -1 && fromFile == -1, "not parseable answers other than -1");
      return;
    }
    fuzz::require(fromText != fromFile, "two documents share a file ID");
    fuzz::require(dump(fromText) == dump(fromFile), "a string and a file print otherwise");
    fuzz::require(call("XMLcloseFile", {-1.0, 0.0}).code == 0, "closing failed");
    fuzz::require(call("XMLSAVEFILE", {fromText}).code != 0, "a closed file ID is still open");
  }

 private:
  xophost::CallOutcome call(const char* name, const std::vector<Value>& args) {
    const size_t before = xophost::live_handle_count();
    xophost::CallOutcome outcome = module_->call(name, args);
    if (xophost::live_handle_count() != before)
      fuzz::broken(std::string(name) + " left a Handle behind");
    return outcome;
  }

  double opened(const char* name, const std::vector<Value>& args) {
    const xophost::CallOutcome outcome = call(name, args);
    if (outcome.code != 0) fuzz::broken(std::string(name) + " gave a code");
    return std::get<double>(outcome.result);
  }

  std::vector<std::string> dump(double id) {
    xophost::clear_history();
    fuzz::require(call("XMLdocDump", {id}).code == 0, "XMLdocDump failed");
    return xophost::history();
  }

  std::unique_ptr<xophost::Module> module_;
  std::filesystem::path folder_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static OpenStrCheck check;
  check.run(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}

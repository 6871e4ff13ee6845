// Fuzz target for XMLopenStr, driving the loaded module through the stand-in
// host: the input is the string. Reading text from a string follows the rule
// of opening a file, so the same bytes in a file must open with XMLopenFile
// exactly when they open from the string, into a document that prints the
// same. Every call leaves no argument Handle, and closing gives every file
// ID back.
#include <string>
#include <vector>

#include "module_check.h"

namespace {

using xophost::Value;

class OpenStrCheck : fuzz::ModuleCheck {
 public:
  OpenStrCheck() : ModuleCheck("vardex-fuzz-open-str") {}

  void run(const std::string& text) {
    const std::string path = fresh_file("text.xml", text);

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
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static OpenStrCheck check;
  check.run(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}

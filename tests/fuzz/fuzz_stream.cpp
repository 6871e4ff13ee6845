// Fuzz target for the streaming functions, driving the loaded module through
// the stand-in host: the input is a document in a file. Read as a stream it
// must give what the tree gives for the same bytes: XMLstreamElemlist the
// W_ElementList of XMLopenFile + XMLelemlist, XMLstreamWaveFmXPath the waves
// of XMLWaveFmXPath, or, where the tree does not open, the same refusal.
#include <string>
#include <vector>

#include "module_check.h"

namespace {

using xophost::Value;

std::vector<std::string> cells_of(const char* name) {
  const xophost::Wave* wave = xophost::find_wave(name);
  if (wave == nullptr) return {"(none)"};
  std::vector<std::string> cells = wave->cells_column_major();
  for (const CountInt size : wave->dimensions()) cells.push_back(std::to_string(size));
  return cells;
}

class StreamCheck : fuzz::ModuleCheck {
 public:
  StreamCheck() : ModuleCheck("vardex-fuzz-stream") {}

  void run(const std::string& text) {
    const std::string path = fresh_file("doc.xml", text);

    const double id = number(call("XMLopenFile", {path}));
    if (id < 0) {
      fuzz::require(number(call("XMLstreamElemlist", {path})) == -1,
                    "the stream read what the tree refused");
      return;
    }
    call("XMLelemlist", {id});
    const std::vector<std::string> tree = cells_of("W_ElementList");
    fuzz::require(number(call("XMLstreamElemlist", {path})) >= 0, "the stream refused the tree's");
    fuzz::require(cells_of("W_ElementList") == tree, "the element listings differ");
    for (const char* expression : {"//*", "//@*", "/*/*"}) {
      call("XMLWaveFmXPath", {id, std::string(expression), std::string(""), std::string("")});
      const std::vector<std::string> nodes = cells_of("W_xmlcontentnodes");
      const std::vector<std::string> content = cells_of("M_xmlcontent");
      call("XMLstreamWaveFmXPath",
           {path, std::string(expression), std::string(""), std::string("")});
      fuzz::require(cells_of("W_xmlcontentnodes") == nodes, "the node paths differ");
      fuzz::require(cells_of("M_xmlcontent") == content, "the contents differ");
    }
    call("XMLcloseFile", {id, 0.0});
  }

 private:
  xophost::CallOutcome call(const char* name, const std::vector<Value>& args) {
    xophost::CallOutcome outcome = ModuleCheck::call(name, args);
    if (outcome.code != 0) fuzz::broken(std::string(name) + " gave a code");
    return outcome;
  }

  static double number(const xophost::CallOutcome& outcome) {
    return std::get<double>(outcome.result);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static StreamCheck check;
  check.run(std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}

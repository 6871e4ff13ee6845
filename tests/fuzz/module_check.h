// What the fuzz targets that drive the loaded module share: the module in the
// stand-in host, a folder for the documents an input becomes, and calls that
// must leave no Handle behind.
#pragma once

#include <libxml/xmlerror.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "support/temporary_folder.h"
#include "xophost/host.h"

namespace fuzz {

class ModuleCheck {
 public:
  explicit ModuleCheck(const char* folderPrefix)
      : module_(xophost::Module::load(VARDEX_MODULE_PATH)),
        folder_(vardex_test::make_temporary_folder(folderPrefix)) {
    xmlSetGenericErrorFunc(nullptr, quiet);
  }
  ~ModuleCheck() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  ModuleCheck(const ModuleCheck&) = delete;
  ModuleCheck& operator=(const ModuleCheck&) = delete;

 protected:
  // Starts an input afresh (no documents, waves or history) with `text` as
  // the file `name` in the folder; answers its path.
  std::string fresh_file(const char* name, const std::string& text) {
    module_->new_experiment();
    xophost::reset();
    const std::string path = (folder_ / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
  }

  xophost::CallOutcome call(const char* name, const std::vector<xophost::Value>& args) {
    const size_t before = xophost::live_handle_count();
    xophost::CallOutcome outcome = module_->call(name, args);
    if (xophost::live_handle_count() != before) broken(std::string(name) + " left a Handle behind");
    return outcome;
  }

 private:
  static void quiet(void*, const char*, ...) {}

  std::unique_ptr<xophost::Module> module_;
  std::filesystem::path folder_;
};

}  // namespace fuzz

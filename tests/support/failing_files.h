// The module's file-system calls made to fail, as the host's fault injection
// makes host operations fail: while a FailingFiles lives, every call of the
// module's file layer in this program (the module linked into it, see
// ModuleTest::link_module, and the layer's own tests) goes through a table
// that counts the calls of each operation and can fail the k-th one. A failed
// call answers as the system's refusal does, and the system's message for it
// is the text the fault was armed with. So every refusal of the system is
// reached on any system, for root as for anyone. One lives at a time, on the
// thread that calls the module.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/files.h"

namespace vardex_test {

// Every operation of the file layer that can fail, with the system's message
// of a refusal it may meet.
inline const std::vector<std::pair<std::string, std::string>> kFailingFileOperations = {
    {"facts_of", "Permission denied"},
    {"real_path", "Too many levels of symbolic links"},
    {"link_target", "Permission denied"},
    {"same_file", "Permission denied"},
    {"open_for_reading", "Permission denied"},
    {"new_file_beside", "Permission denied"},
    {"open_for_writing", "Permission denied"},
    {"move_over", "Device or resource busy"},
    {"hold_number", "Too many open files"},
    {"write_all", "No space left on device"},
    {"read_some", "Input/output error"},
    {"rewind", "Illegal seek"},
    {"sync", "Input/output error"},
    {"reserve", "File too large"},
    {"truncate", "Operation not permitted"},
    {"take_owner", "Operation not permitted"},
    {"take_mode", "Operation not permitted"},
    {"take_extended_attributes_of", "Operation not supported"},
};

class FailingFiles {
 public:
  FailingFiles();
  ~FailingFiles();
  FailingFiles(const FailingFiles&) = delete;
  FailingFiles& operator=(const FailingFiles&) = delete;

  // Makes call `nth` (counted from 1, from now on) of `operation` fail with
  // the system's message `why`. `forbidden` says that the system refused for
  // want of permission: a new file beside another is then refused by its
  // folder, else it cannot be made for another reason (the folder is gone).
  void fail_call(const std::string& operation, long nth, const std::string& why,
                 bool forbidden = false);
  void clear_faults();
  // How often `operation` was called since this began.
  long call_count(const std::string& operation) const;

 private:
  const vardex::platform::FileOperations& former_;
};

}  // namespace vardex_test

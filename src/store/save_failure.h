// Why a save failed: the step that failed and the system's message for it,
// told to the user after the function's own line, as parse failures tell
// theirs, and kept for XMLlastErrors.
#pragma once

#include <string>

namespace vardex {

enum class SaveStep {
  none,
  follow_links,  // the symbolic links from the document's path to its file
  create_new,    // the new file beside the target
  write_new,
  sync_new,
  read_new,
  mode_new,
  place_new,  // moving the new file over the target
  serialise,  // libxml2 making the text, which says why itself
  open_file,  // the target itself, written in place
  reserve,
  write_file,
  cut_file,
  sync_file,
};

class SaveFailure {
 public:
  // Notes `step` as the cause when `done` is false and no cause is noted yet,
  // with the system's message, which is taken at once since any later call
  // may change it. Answers `done`.
  bool check(bool done, SaveStep step);
  bool noted() const { return step_ != SaveStep::none; }

  // Prints "FUNCTION: The document could not be saved to PATH; ..." (saying
  // whether the file was left as it was) and the reason, "FILE: STEP: WHY",
  // which is kept as a report of the call; `file` is the file the step
  // worked on, named by its whole path (xml/file_reason.h).
  void report(const char* function, const std::string& path, const std::string& file) const;

 private:
  SaveStep step_ = SaveStep::none;
  std::string why_;
};

}  // namespace vardex

/*
 * Keeps the first failed step of a save and turns it into the lines the user sees. check() takes
 * the outcome of a step and freezes the first failure; report() then looks that step up in a table
 * giving its wording, whether the system's message belongs to it and whether the file was already
 * written to. The table has no row for SaveStep::none, so report() needs a noted failure.
 */
#include "store/save_failure.h"

#include "host/XOP.h"
#include "platform/files.h"
#include "xml/file_reason.h"

namespace vardex {

namespace {

struct StepText {
  SaveStep step;
  const char* text;
  bool systemSaysWhy;  // else libxml2 has said why in reports of its own
  bool fileChanged;    // the step failed after the file itself was written to
};

// A new SaveStep needs a row here: text_of() gives a step without one the first row's wording and
// flags.
const StepText kSteps[] = {
    {SaveStep::follow_links, "could not follow its symbolic links to a file: they run in a loop",
     false, false},
    {SaveStep::create_new, "could not create the new file beside it", true, false},
    {SaveStep::write_new, "could not write the new file beside it", true, false},
    {SaveStep::sync_new, "could not put the new file beside it on the disk", true, false},
    {SaveStep::read_new, "could not read the new file beside it back", true, false},
    {SaveStep::mode_new, "could not give the new file beside it the file's permissions", true,
     false},
    {SaveStep::place_new, "could not put the new file in the file's place", true, false},
    {SaveStep::serialise, "could not make the document's text", false, false},
    {SaveStep::open_file, "could not open the file for writing", true, false},
    {SaveStep::reserve, "could not reserve room on the disk for the text", true, false},
    {SaveStep::write_file, "could not write the file", true, true},
    {SaveStep::cut_file, "could not cut the file to the length of the text", true, true},
    {SaveStep::sync_file, "could not put the file on the disk", true, true},
};

const StepText& text_of(SaveStep step) {
  for (const StepText& text : kSteps)
    if (text.step == step) return text;
  return kSteps[0];
}

}  // namespace

bool SaveFailure::check(bool done, SaveStep step) {
  // Once a cause is noted, a further failure still answers false but changes nothing: if write_new
  // fails and then sync_new, the report names write_new.
  if (done || noted()) return done;
  why_ = text_of(step).systemSaysWhy ? platform::failure_text() : std::string();
  step_ = step;
  return false;
}

void SaveFailure::report(const char* function, const std::string& path,
                         const std::string& file) const {
  const StepText& step = text_of(step_);
  // Depends on the step alone: a failed reserve reports the file as left, a failed cut_file as
  // possibly changed.
  const char* left =
      step.fileChanged ? "the file may hold part of the new text" : "the file was left as it was";
  XOPNotice(
      (std::string(function) + ": The document could not be saved to " + path + "; " + left + "\r")
          .c_str());
  report_file_reason(file, why_.empty() ? step.text : std::string(step.text) + ": " + why_);
}

}  // namespace vardex

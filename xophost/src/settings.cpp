/*
 * Holds the process-wide settings, and puts them back to defaults along with the host's other
 * state.
 */
#include "data_folder.h"
#include "faults.h"
#include "xophost/host.h"

namespace xophost {

Settings& settings() {
  static Settings current;
  return current;
}

void reset() {
  clear_history();
  clear_data_folder();
  take_touched_waves();
  detail::reset_faults_and_counts();
  settings() = Settings{};
}

}  // namespace xophost

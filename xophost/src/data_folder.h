// The current data folder: the text waves in the order they were made, found
// by name without regard to case as Igor does, and the record of which waves
// were made or changed since the host last asked.
#pragma once

#include <memory>
#include <string>

#include "text_wave.h"

namespace xophost::detail {

HostWave* find_host_wave(const std::string& name);
// True when `wave` is a wave of the folder (a wave that was replaced or
// killed is not).
bool is_live_wave(const HostWave* wave);
// Puts `wave` in the folder; a wave of the same name is replaced in place.
HostWave* add_wave(std::unique_ptr<HostWave> wave);
void mark_touched(const HostWave& wave);

}  // namespace xophost::detail

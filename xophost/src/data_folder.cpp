/*
 * Keeps the waves in one process-wide vector and finds them by a linear scan with same_name.
 * Beside it runs a log of touched names, which mark_touched fills and take_touched_waves hands out
 * and empties. Two remembered wave pointers spare repeated calls the scan and the key lookup. They
 * are compared by address, so add_wave, kill_wave and clear_data_folder reset them before a wave
 * can be destroyed.
 */
#include "data_folder.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace xophost {
namespace {

struct DataFolder {
  std::vector<std::unique_ptr<HostWave>> waves;  // in the order they were made
  std::vector<std::string> touched;              // names, first-touched order
  std::unordered_set<std::string> touchedKeys;
  // A call writes one wave point by point; its name need not be looked up
  // again for every point. Forgotten whenever a wave comes or goes.
  const HostWave* lastTouched = nullptr;
  // Likewise the wave last found live, asked about on every point.
  const HostWave* lastLive = nullptr;
};

DataFolder& folder() {
  static DataFolder instance;
  return instance;
}

std::vector<std::unique_ptr<HostWave>>::iterator position_of(const std::string& name) {
  auto& waves = folder().waves;
  return std::find_if(waves.begin(), waves.end(), [&](const std::unique_ptr<HostWave>& wave) {
    return same_name(wave->name(), name);
  });
}

}  // namespace

namespace detail {

HostWave* find_host_wave(const std::string& name) {
  const auto found = position_of(name);
  return found == folder().waves.end() ? nullptr : found->get();
}

bool is_live_wave(const HostWave* wave) {
  DataFolder& current = folder();
  if (wave == nullptr) return false;
  if (wave == current.lastLive) return true;
  // Compares addresses without reading through `wave`. A miss is not remembered, so asking about a
  // wave that is gone scans the whole vector each time.
  const bool live =
      std::any_of(current.waves.begin(), current.waves.end(),
                  [wave](const std::unique_ptr<HostWave>& held) { return held.get() == wave; });
  if (live) current.lastLive = wave;
  return live;
}

HostWave* add_wave(std::unique_ptr<HostWave> wave) {
  // Taken before the move below, which leaves `wave` null.
  HostWave* added = wave.get();
  folder().lastTouched = folder().lastLive = nullptr;
  const auto found = position_of(wave->name());
  if (found != folder().waves.end())
    *found = std::move(wave);
  else
    folder().waves.push_back(std::move(wave));
  return added;
}

void mark_touched(const HostWave& wave) {
  DataFolder& current = folder();
  if (current.lastTouched == &wave) return;
  current.lastTouched = &wave;
  // Names with the same key are logged once, in the spelling touched first.
  if (current.touchedKeys.insert(name_key(wave.name())).second)
    current.touched.push_back(wave.name());
}

}  // namespace detail

const Wave* find_wave(const std::string& name) { return detail::find_host_wave(name); }

bool kill_wave(const std::string& name) {
  const auto found = position_of(name);
  if (found == folder().waves.end()) return false;
  folder().lastTouched = folder().lastLive = nullptr;
  // The touched log is left alone, so the name of a killed wave can still come out of the next
  // take_touched_waves.
  folder().waves.erase(found);
  return true;
}

std::vector<std::string> wave_names() {
  std::vector<std::string> names;
  for (const auto& wave : folder().waves) names.push_back(wave->name());
  return names;
}

void clear_data_folder() {
  folder().lastTouched = folder().lastLive = nullptr;
  folder().waves.clear();
}

std::vector<std::string> take_touched_waves() {
  DataFolder& current = folder();
  std::vector<std::string> names;
  names.swap(current.touched);
  current.touchedKeys.clear();
  // Without this, the next write to the same wave would return early from mark_touched and be
  // absent from the next list. lastLive may stay, since no wave goes here.
  current.lastTouched = nullptr;
  return names;
}

}  // namespace xophost

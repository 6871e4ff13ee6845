// Igor's callbacks answered by the stand-in host's own operations, with the
// same waves, history, paths, fault injection and call counts as a module
// built on the host's own record meets.
#include "igor/host_services.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "host/XOP.h"
#include "xophost/host.h"

namespace xophost {

// A host built with the toolkit loads modules as Igor does.
Interface default_interface() { return Interface::igor; }

}  // namespace xophost

namespace xophost::igor {
namespace {

// Bytes enough for every field of a wave header XOPSupport reads before it
// asks by callback (the version sits at byte 34 on 64-bit Igor).
constexpr size_t kHeaderBytes = 128;

// The Handle the module holds for one wave: its first field points at a
// zeroed header, so the Handle is the address of this block.
struct WaveBlock {
  char* header;
  waveHndl wave;
  std::array<char, kHeaderBytes> bytes{};
};

// One block per wave the host ever gave out, found from either side. A wave
// the host frees and another it makes at the same address share a block,
// which then names the new one, as the host's own handle does.
struct WaveBlocks {
  std::unordered_map<waveHndl, std::unique_ptr<WaveBlock>> byWave;
  std::unordered_set<const WaveBlock*> given;
};

// At namespace scope: used only once the program runs, and a function's own
// static would pull a lock from winpthread into the host's DLL, which exports
// every symbol it holds.
WaveBlocks waveBlocks;

IgorWave igor_wave_of(waveHndl wave) {
  std::unique_ptr<WaveBlock>& block = waveBlocks.byWave[wave];
  if (!block) {
    block = std::make_unique<WaveBlock>();
    block->header = block->bytes.data();
    block->wave = wave;
    waveBlocks.given.insert(block.get());
  }
  return &block->header;
}

// The host's wave behind a Handle the module holds; null for one the host
// never gave, which its operations refuse as no wave of theirs.
waveHndl host_wave_of(IgorWave wave) {
  const WaveBlock* block = static_cast<const WaveBlock*>(wave);
  return waveBlocks.given.count(block) != 0 ? block->wave : nullptr;
}

}  // namespace

void notice(const char* text) { XOPNotice(text); }

int make_wave(IgorWave* waveOut, const char* name, void* dataFolder, int64_t* sizes, int type,
              int overwrite) {
  waveHndl wave = nullptr;
  const int code =
      MDMakeWave(&wave, name, static_cast<DataFolderHandle>(dataFolder), sizes, type, overwrite);
  if (waveOut != nullptr) *waveOut = code == 0 ? igor_wave_of(wave) : nullptr;
  return code;
}

int wave_dimensions(IgorWave wave, int* count, int64_t* sizes) {
  return MDGetWaveDimensions(host_wave_of(wave), count, sizes);
}

int change_wave(IgorWave wave, int type, int64_t* sizes) {
  return MDChangeWave(host_wave_of(wave), type, sizes);
}

int set_text_point(IgorWave wave, int64_t* indices, Bytes text) {
  return MDSetTextWavePointValue(host_wave_of(wave), indices, text);
}

int get_text_point(IgorWave wave, int64_t* indices, Bytes text) {
  return MDGetTextWavePointValue(host_wave_of(wave), indices, text);
}

int get_text_data(IgorWave wave, int mode, Bytes* data) {
  return GetTextWaveData(host_wave_of(wave), mode, data);
}

int set_text_data(IgorWave wave, int mode, Bytes data) {
  return SetTextWaveData(host_wave_of(wave), mode, data);
}

int wave_modified(IgorWave wave) {
  WaveHandleModified(host_wave_of(wave));
  return 0;
}

void* wave_data(IgorWave wave) { return WaveData(host_wave_of(wave)); }

int windows_path_in_place(char* path) {
  char native[MAX_PATH_LEN + 1];
  const int code = GetNativePath(path, native);
  if (code == 0) std::memcpy(path, native, std::strlen(native) + 1);
  return code;
}

int host_version() { return settings().version; }

int refused_callback(int message, int parameterCount) {
  std::fprintf(stderr,
               "xophost: the module made callback %d with %d parameters, which this host does not "
               "answer\n",
               message, parameterCount);
  return BAD_HOST_ARGUMENT;
}

}  // namespace xophost::igor

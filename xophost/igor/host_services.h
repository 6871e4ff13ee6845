// What the stand-in host answers Igor's callbacks with: its own host
// operations, behind types that need neither its header nor the toolkit's
// (the callback procedure sees only the toolkit's, the host operations only
// the project's, and the two declare the same names differently).
//
// A wave reaches the module as Igor gives one: a Handle whose block starts
// with a wave header. XOPSupport reads the header's version and, for one it
// does not know, asks Igor by callback; the stand-in's headers are zeroed,
// so every wave access arrives here.
#pragma once

#include <cstdint>

namespace xophost::igor {

using IgorWave = void*;  // a waveHndl as the module holds it
using Bytes = char**;    // a Handle: the same in both headers

void notice(const char* text);
int make_wave(IgorWave* waveOut, const char* name, void* dataFolder, int64_t* sizes, int type,
              int overwrite);
int wave_dimensions(IgorWave wave, int* count, int64_t* sizes);
int change_wave(IgorWave wave, int type, int64_t* sizes);
int set_text_point(IgorWave wave, int64_t* indices, Bytes text);
int get_text_point(IgorWave wave, int64_t* indices, Bytes text);
int get_text_data(IgorWave wave, int mode, Bytes* data);
int set_text_data(IgorWave wave, int mode, Bytes data);
int wave_modified(IgorWave wave);
void* wave_data(IgorWave wave);
// Turns a path into the form Igor for Windows uses, in its buffer of
// MAX_PATH_LEN + 1 bytes, as Igor's MacToWinPath does.
int windows_path_in_place(char* path);
// The host's version as settings() hold it: Igor Pro 9.10 is 910.
int host_version();
// A callback the stand-in does not answer: says so on standard error, naming
// the message and its parameter count, and returns the host's code for it.
int refused_callback(int message, int parameterCount);

}  // namespace xophost::igor

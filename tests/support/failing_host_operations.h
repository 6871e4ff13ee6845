// Every host operation the stand-in host can be made to fail, with the code it
// fails with: the fault sweep fails each call of each, the call sequencer arms
// them at random.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "xophost/host.h"

namespace vardex_test {

inline const std::vector<std::pair<std::string, int>> kFailingHostOperations = {
    {"WMNewHandle", NOMEM},
    {"WMSetHandleSize", NOMEM},
    {"WMPtrAndHand", NOMEM},
    {"GetCStringFromHandle", STR_TOO_LONG},
    {"PutCStringInHandle", NOMEM},
    {"MDMakeWave", NOMEM},
    {"MDGetWaveDimensions", NOMEM},
    {"MDChangeWave", NOMEM},
    {"MDSetTextWavePointValue", NOMEM},
    {"MDGetTextWavePointValue", NOMEM},
    {"GetTextWaveData", NOMEM},
    {"SetTextWaveData", NOMEM},
    {"GetNativePath", PATH_TOO_LONG},
    {"HFSToPosixPath", FILE_OPEN_ERROR},
    {"XOPOpenFile", FILE_OPEN_ERROR},
    {"XOPCloseFile", FILE_CLOSE_ERROR},
};

}  // namespace vardex_test

// The host operations the module calls, by the XOP Toolkit's names and with
// its values, and the few types and codes they share. The module's sources
// compile unchanged against this header or against the toolkit's own
// XOPStandardHeaders.h. Every host operation is a function, so a module links
// them the same way everywhere: left undefined for the loader on Linux and
// macOS, from an import library of the host's DLL on Windows. The module
// imports no variable: the one the toolkit shares, igorVersion, lives in the
// module, as it lives in the toolkit's XOPSupport inside every XOP.
#pragma once

#include <cstdint>
#include <cstdio>

// Marks what the host takes from the module: XOPMain, its one export.
#ifdef _WIN32
#define HOST_IMPORT extern "C" __declspec(dllexport)
#else
#define HOST_IMPORT extern "C" __attribute__((visibility("default")))
#endif

extern "C" {

// A relocatable block of bytes. Its size is the length of what it holds; a
// string in a Handle carries no terminator. A null Handle is Igor's null string.
typedef char** Handle;

typedef int64_t BCInt;     // byte counts
typedef int64_t CountInt;  // wave dimension sizes
typedef int64_t IndexInt;  // wave indices

// Opaque to the module: it passes them back to the host and never looks inside.
typedef struct HostWave* waveHndl;
typedef struct HostDataFolder* DataFolderHandle;
typedef FILE* XOP_FILE_REF;

enum {
  MAX_DIMENSIONS = 10,  // dimension arrays hold MAX_DIMENSIONS + 1 sizes, ended by 0
  MAX_PATH_LEN = 2000,  // path buffers of the host's routines hold MAX_PATH_LEN + 1 bytes
  TEXT_WAVE_TYPE = 0,
  NT_FP64 = 4,  // a numeric wave of double-precision numbers
};

// The messages the host sends to the module's entry point, numbered as the
// toolkit numbers them. The toolkit defines them as macros, so they are
// macros here too: a build against its own headers sees the same names.
#define NEW 4         // a new experiment: every document is closed
#define CLEANUP 12    // sent before the host unloads the module
#define FUNCADDRS 15  // item 0 is a function's index; the answer is its address

// Codes of the host's own numbering that the module relies on.
enum HostCode {
  NOMEM = 1,                // memory ran out
  USING_NULL_STRVAR = 185,  // a string argument is Igor's null string
  FILE_NOT_FOUND = 242,     // a file that is missing or cannot be read
  PATH_TOO_LONG = 248,      // a path longer than the buffer it must go into
  FILE_OPEN_ERROR = 606,
  FILE_CLOSE_ERROR = 607,
  STR_TOO_LONG = 2006,  // a string longer than the caller's buffer
};

// Shared structures are two-byte aligned, as the toolkit lays out its own.
#pragma pack(2)

// The record through which the host talks to the module: the host's version
// for XOPInit, the current message with its items, and the module's answer.
// The 8-byte fields come first, so that two-byte packing moves none of them.
typedef struct XOPRecord {
  int64_t items[8];
  int64_t result;
  void (*entry)(void);
  int32_t hostVersion;  // major * 100 + minor * 10 + patch: Igor Pro 7.00 is 700
  int32_t message;
  int32_t itemCount;
} XOPRecord;

#pragma pack()

typedef XOPRecord** IORecHandle;

// The entry protocol. As in the toolkit, these and igorVersion belong to the
// module (src/host/entry_protocol.cpp; a toolkit build takes XOPSupport's):
// the host fills the record and reads the answer from it.
extern int igorVersion;  // the host's version, as XOPInit read it from the record
void XOPInit(IORecHandle ioRecHandle);
void SetXOPEntry(void (*entryPoint)(void));
int GetXOPMessage(void);
int64_t GetXOPItem(int itemNumber);
void SetXOPResult(int64_t result);

// From here on, what the host defines.

// History.
void XOPNotice(const char* text);

// Handles. WMNewHandle answers null when memory runs out; WMSetHandleSize and
// WMPtrAndHand answer 0 or the host's code.
Handle WMNewHandle(BCInt size);
void WMDisposeHandle(Handle h);
BCInt WMGetHandleSize(Handle h);
int WMSetHandleSize(Handle h, BCInt size);
int WMPtrAndHand(const void* bytes, Handle h, BCInt count);
int GetCStringFromHandle(Handle h, char* buffer, int maxChars);
int PutCStringInHandle(const char* text, Handle h);

// Waves in the current data folder: text waves, and numeric waves of NT_FP64.
int MDMakeWave(waveHndl* waveOut, const char* name, DataFolderHandle dataFolder,
               CountInt dimensionSizes[MAX_DIMENSIONS + 1], int type, int overwrite);
int MDGetWaveDimensions(waveHndl wave, int* numDimensions,
                        CountInt dimensionSizes[MAX_DIMENSIONS + 1]);
int MDChangeWave(waveHndl wave, int dataType, CountInt dimensionSizes[MAX_DIMENSIONS + 1]);
int MDSetTextWavePointValue(waveHndl wave, IndexInt indices[MAX_DIMENSIONS], Handle text);
int MDGetTextWavePointValue(waveHndl wave, IndexInt indices[MAX_DIMENSIONS], Handle text);
int GetTextWaveData(waveHndl wave, int mode, Handle* textData);
int SetTextWaveData(waveHndl wave, int mode, Handle textData);
void WaveHandleModified(waveHndl wave);
// A numeric wave's points, in Igor's order (rows fastest), for reading and
// writing in place until the wave changes; the module calls
// WaveHandleModified once it has written them. Never for a text wave.
void* WaveData(waveHndl wave);

// Paths and files.
int GetNativePath(const char* pathIn, char pathOut[MAX_PATH_LEN + 1]);
#ifndef _WIN32
// Colon paths are Igor for macOS's own form, and the stand-in host's on Linux,
// which behaves as Igor for macOS; Igor for Windows has no such routine.
int HFSToPosixPath(const char* hfsPath, char posixPath[MAX_PATH_LEN + 1], int isDirectory);
#endif
int XOPOpenFile(const char* fullPath, int readOrWrite, XOP_FILE_REF* fileRef);
int XOPCloseFile(XOP_FILE_REF fileRef);

}  // extern "C"

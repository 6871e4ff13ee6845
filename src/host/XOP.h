// The host operations the module calls, by their toolkit names, and the few
// types and codes they share. The module holds no host code: whoever loads it
// (Igor Pro, or the xophost stand-in) defines every function declared here.
#pragma once

#include <cstdint>
#include <cstdio>

extern "C" {

// A relocatable block of bytes. Its size is the length of what it holds; a
// string in a Handle carries no terminator. A null Handle is Igor's null string.
typedef char** Handle;

typedef int64_t BCInt;     // byte counts
typedef int64_t CountInt;  // wave dimension sizes
typedef int64_t IndexInt;  // wave indices

typedef struct HostWave* waveHndl;
typedef struct HostDataFolder* DataFolderHandle;
typedef FILE* XOP_FILE_REF;

enum {
  MAX_DIMENSIONS = 4,
  MAX_PATH_LEN = 511,  // paths travel in buffers of MAX_PATH_LEN + 1 bytes
  TEXT_WAVE_TYPE = 0,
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
  PATH_TOO_LONG = 248,      // a path of MAX_PATH_LEN + 1 bytes or more
  FILE_OPEN_ERROR = 606,
  FILE_CLOSE_ERROR = 607,
  STR_TOO_LONG = 2006,  // a string longer than the caller's buffer
};

// The record through which the host talks to the module: the host's version
// for XOPInit, the current message with its items, and the module's answer.
typedef struct XOPRecord {
  int32_t hostVersion;  // major * 100 + minor * 10 + patch: Igor Pro 7.00 is 700
  int32_t message;
  int32_t itemCount;
  int64_t items[8];
  int64_t result;
  void (*entry)(void);
} XOPRecord;
typedef XOPRecord** IORecHandle;

// The host's version as XOPInit read it from the record.
extern int igorVersion;

// Entry protocol.
void XOPInit(IORecHandle ioRecHandle);
void SetXOPEntry(void (*entryPoint)(void));
int GetXOPMessage(void);
int64_t GetXOPItem(int itemNumber);
void SetXOPResult(int64_t result);

// History.
void XOPNotice(const char* text);

// Handles.
Handle NewHandle(BCInt size);
void DisposeHandle(Handle h);
BCInt GetHandleSize(Handle h);
void SetHandleSize(Handle h, BCInt size);
int PtrAndHand(const void* bytes, Handle h, BCInt count);
int MemError(void);
int GetCStringFromHandle(Handle h, char* buffer, int maxChars);
int PutCStringInHandle(const char* text, Handle h);

// Text waves in the current data folder.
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

// Paths and files.
int GetNativePath(const char* pathIn, char pathOut[MAX_PATH_LEN + 1]);
int HFSToPosixPath(const char* hfsPath, char posixPath[MAX_PATH_LEN + 1], int isDirectory);
int XOPOpenFile(const char* fullPath, int readOrWrite, XOP_FILE_REF* fileRef);
int XOPCloseFile(XOP_FILE_REF fileRef);

}  // extern "C"

# Cross-building for Windows x64 with Debian's MinGW-w64 in its POSIX-threads
# flavour (g++-mingw-w64-x86-64-posix), whose libstdc++ has std::thread and
# std::mutex. Libraries built for Windows (libxml2, GoogleTest) are found in
# VARDEX_WINDOWS_PREFIX, which scripts/build-windows-deps.sh fills.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(VARDEX_MINGW_TARGET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VARDEX_MINGW_TARGET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VARDEX_MINGW_TARGET}-g++-posix)
set(CMAKE_RC_COMPILER ${VARDEX_MINGW_TARGET}-windres)

# Libraries and headers come from the MinGW sysroot and the prefix of the
# Windows builds only, never from the Linux system; programs (windres, code
# generators) run on the build machine.
set(VARDEX_WINDOWS_PREFIX "" CACHE PATH "Where the Windows builds of libxml2 and GoogleTest are installed")
set(CMAKE_FIND_ROOT_PATH /usr/${VARDEX_MINGW_TARGET} ${VARDEX_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# MinGW's own runtime (libgcc, libstdc++, winpthread) is linked in, so what the
# build makes runs without MinGW's DLLs beside it: in Igor's folder as in a
# fresh Wine prefix.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)

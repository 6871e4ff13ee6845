#!/usr/bin/env bash
# Installs the cross toolchain of the Windows build where it is missing: MinGW-w64
# for x86-64 in its POSIX-threads flavour (whose libstdc++ has std::thread and
# std::mutex; the win32 flavour lacks them), windres, wine64 to run what it
# makes, and dpkg-dev, which unpacks the libxml2 source package.
set -euo pipefail
exec bash "$(dirname "$0")/install-deps.sh" \
  gcc-mingw-w64-x86-64-posix g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine64 dpkg-dev

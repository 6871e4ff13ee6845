#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine, only where it
# is missing, and the Debian packages named as arguments. Needs root (or sudo)
# when something has to be installed.
set -euo pipefail

missing=()
need() { # need PACKAGE TEST...
  local package=$1; shift
  "$@" >/dev/null 2>&1 || missing+=("$package")
}
need cmake command -v cmake
need g++ command -v g++
need make command -v make
need pkg-config command -v pkg-config
need libxml2-dev pkg-config --exists libxml-2.0
need libgtest-dev test -f /usr/include/gtest/gtest.h
need libgtest-dev test -d /usr/lib/x86_64-linux-gnu/cmake/GTest -o -d /usr/lib/cmake/GTest \
  -o -d /usr/lib/aarch64-linux-gnu/cmake/GTest
need libedit-dev pkg-config --exists libedit
# The plain build's suite also runs under valgrind's memcheck.
need valgrind command -v valgrind
# The module's Windows resources are compiled with windres into a DLL that a
# test reads back.
extras=(binutils-mingw-w64-x86-64 "$@")
for extra in "${extras[@]}"; do
  # dpkg -s also answers for a package removed with its configuration kept.
  [ "$(dpkg-query -W -f='${db:Status-Status}' "$extra" 2>/dev/null)" = installed ] ||
    missing+=("$extra")
done

if [ ${#missing[@]} -eq 0 ]; then exit 0; fi
readarray -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Run as root to install ${missing[*]}" >&2; exit 1; }
  sudo=sudo
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
# Another apt run on the machine holds the lock for a while at most.
$sudo apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"

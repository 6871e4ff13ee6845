#!/usr/bin/env bash
# Installs what the build and the tests need on a Debian machine, only where it
# is missing, and the Debian packages named as arguments (bench/run.sh names
# its peer tools). Needs root (or sudo) when something has to be installed.
set -euo pipefail

packages=(cmake g++ make pkg-config libgtest-dev libedit-dev
  dpkg-dev xz-utils  # apt-get source unpacks libxml2's source package (scripts/build-libxml2.sh)
  valgrind  # the plain build's suite also runs under valgrind's memcheck
  # The module's Windows resources are compiled with windres into a DLL that a
  # test reads back.
  binutils-mingw-w64-x86-64
  "$@")

# dpkg knows what is installed, whatever the architecture's library paths
# (one line per installed architecture of a package).
installed() {
  dpkg-query -W -f='${db:Status-Status}\n' "$1" 2>/dev/null | grep -qx installed
}

missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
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

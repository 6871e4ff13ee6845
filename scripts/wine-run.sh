#!/usr/bin/env bash
# Runs a Windows program under Debian's wine64 in the Wine prefix $WINEPREFIX
# (an absolute path in the build folder), making the prefix first when it is
# new. Wine's own messages stay out of the output: its debug channels are off,
# and what making a prefix prints goes to $WINEPREFIX.log. Mono and Gecko are
# never offered for installation. Wine reads \\SERVER\SHARE as the folder
# $WINEPREFIX/dosdevices/unc/SERVER/SHARE: the prefix gets the administrative
# shares \\localhost\C$ and \\localhost\Z$ that Windows has, and the same on
# the loopback address (\\127.0.0.1\C$), so that tests can reach a local file
# through a share path.
#   WINEPREFIX=/abs/build-windows/wine scripts/wine-run.sh PROGRAM.exe [ARG...]
set -euo pipefail
: "${WINEPREFIX:?set WINEPREFIX to the Wine prefix in the build folder}"
export WINEPREFIX WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINELOADER=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
mkdir -p "$(dirname "$WINEPREFIX")"
# Programs started at once (ctest -j) make the prefix only once.
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$WINELOADER" wineboot --init >"$WINEPREFIX.log" 2>&1
    "$wineserver" --wait
  fi
  for server in localhost 127.0.0.1; do
    mkdir -p "$WINEPREFIX/dosdevices/unc/$server"
    ln -sfn "$WINEPREFIX/drive_c" "$WINEPREFIX/dosdevices/unc/$server/C\$"
    ln -sfn / "$WINEPREFIX/dosdevices/unc/$server/Z\$"
  done
) 9>"$WINEPREFIX.lock"
exec "$WINELOADER" "$@"

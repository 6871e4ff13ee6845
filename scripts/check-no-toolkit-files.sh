#!/usr/bin/env bash
# Fails when the repository holds a file of WaveMetrics' XOP Toolkit, which is
# licensed to Igor users and never redistributed:
#   - always, by name: the toolkit's own file names (its headers, sources,
#     libraries and project files);
#   - given the toolkit's XOPSupport folder, also by every name in it and by
#     the content of every file in it (SHA-256 against every tracked file).
# The project's own host header is named XOP.h, as the toolkit's is; it is
# the project's (the content check tells them apart).
#
#   bash scripts/check-no-toolkit-files.sh [XOPSUPPORT_DIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
toolkit=${1:-}
cd "$root"
tracked=$(mktemp)
trap 'rm -f "$tracked"' EXIT
git ls-files -z --cached --others --exclude-standard | tr '\0' '\n' | while read -r f; do [ -f "$f" ] && echo "$f"; done >"$tracked"
allowed_same_name='^src/host/XOP\.h$'
found=0

known='^(XOPSupport.*|XOPStandardHeaders\.[hr]|XOPTypes\.r|XOPResources\.h|XOPContainers\.[ch]|XOPWinMacSupport\.h|XOPWindows\.[ch]|XOPFiles(Mac|Win)?\.c|XOPFileNavigation(Mac|Win)\.c|XOPMemory\.c|XOPMenus\.c|XOPDialogs(Mac|Win)\.c|XOPDataFolderAccess\.c|XOPNumericConversion\.c|XOPTextUtilityWindows\.c|XOPWaveAccess\.c|IgorXOP\.h|IgorErrors\.h|WMTypes\.h|NamedFIFO\.h|IGOR(64)?\.lib|libXOPSupport64\.a|.*\.vcxproj|.*\.xcodeproj)$'
while read -r f; do
  if basename "$f" | grep -Eq "$known"; then echo "a file by the toolkit's name: $f" >&2; found=1; fi
done <"$tracked"

if [ -n "$toolkit" ]; then
  [ -d "$toolkit" ] || { echo "no folder $toolkit" >&2; exit 2; }
  names=$(find "$toolkit" -type f -printf '%f\n' | sort -u)
  hashes=$(find "$toolkit" -type f -print0 | xargs -0 sha256sum | cut -d' ' -f1 | sort -u)
  while read -r f; do
    if grep -qxF "$(basename "$f")" <<<"$names" && ! grep -Eq "$allowed_same_name" <<<"$f"; then
      echo "a file named as one of the toolkit's: $f" >&2; found=1
    fi
    if grep -qxF "$(sha256sum "$f" | cut -d' ' -f1)" <<<"$hashes"; then
      echo "a copy of a toolkit file: $f" >&2; found=1
    fi
  done <"$tracked"
  echo "checked $(wc -l <"$tracked") files against the names and contents of $(wc -l <<<"$hashes") toolkit files"
fi
[ "$found" -eq 0 ] && echo "the repository holds no file of the XOP Toolkit"
exit "$found"

#!/usr/bin/env bash
# Says in one line what is wrong with the folder given as the XOP Toolkit's
# XOPSupport folder, before anything is built with it, and fails; says
# nothing and succeeds for a folder that holds what the build reads.
#   bash scripts/check-xop-toolkit.sh XOPSUPPORT_DIR
dir=${1:-}
usage="give the XOP Toolkit's XOPSupport folder as XOP_TOOLKIT=/path/to/XOPSupport"
if [ -z "$dir" ]; then
  echo "No XOP Toolkit given: $usage" >&2
  exit 1
fi
if [ ! -d "$dir" ]; then
  echo "XOP_TOOLKIT=$dir is no folder: $usage" >&2
  exit 1
fi
for needed in XOPStandardHeaders.h XOPSupport.h IGOR64.lib VC/XOPSupport.vcxproj; do
  if [ ! -f "$dir/$needed" ]; then
    echo "XOP_TOOLKIT=$dir holds no $needed, so it is not the toolkit's XOPSupport folder: $usage" >&2
    exit 1
  fi
done

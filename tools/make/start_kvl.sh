#!/usr/bin/env bash
# Starts the KVL.exe of a dist folder under Wine (the caller's WINEPREFIX
# and DISPLAY; the loader KVL_WINE names, else `wine`), as `make run` does:
#   start_kvl.sh DIST [SWITCH...]
# When DIST/Demo/Demo.zpl exists, it becomes the last playlist in
# DIST/KVL.ini unless the user has one of their own, and KVL starts in the
# Demo folder, since the demo's items are named relative to it. KVL finds
# its INI file and plug-ins beside itself. Switches go to the program (the
# release build ignores them). Wine's drive Z: is the Linux root.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dist=$(cd "$1" && pwd)
shift
if [ -f "$dist/Demo/Demo.zpl" ]; then
  python3 "$here/demo_playlist.py" "$dist/KVL.ini" "Z:${dist//\//\\}\\Demo\\Demo.zpl"
  cd "$dist/Demo"
else
  cd "$dist"
fi
exec "${KVL_WINE:-wine}" "$dist/KVL.exe" "$@"

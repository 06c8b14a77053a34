#!/usr/bin/env bash
# Builds the win64 flavour and starts the player under Wine with the user's display.
set -euo pipefail
cd "$(dirname "$0")/../.."
bash tools/make/deps.sh
bash tools/make/build.sh win64
export WINEPREFIX=${WINEPREFIX:-$HOME/.local/share/kavrel/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
mkdir -p "$WINEPREFIX"
if [ -z "${DISPLAY:-}" ]; then
  echo "No display: set DISPLAY, or run under xvfb-run." >&2
  exit 1
fi
cd dist/win64
if [ -f KVL.exe ]; then
  exec wine KVL.exe
else
  exec wine kvlcli.exe plugins
fi

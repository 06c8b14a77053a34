#!/usr/bin/env bash
# Builds the win64 flavour and starts the player under Wine with the user's
# display. When the user has no last playlist of their own, KVL starts with
# the demo playlist (dist/win64/Demo/Demo.zpl) loaded (tools/make/start_kvl.sh).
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
if [ -f dist/win64/KVL.exe ]; then
  exec bash tools/make/start_kvl.sh dist/win64
fi
cd dist/win64
exec wine kvlcli.exe plugins

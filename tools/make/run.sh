#!/usr/bin/env bash
# Builds a Windows flavour (win64 unless named: run.sh win32 starts the
# release build) and starts the player under Wine with the user's display,
# through the flavour's loader: wine64 for win64, Wine's 32-bit loader for
# win32. When the user has no last playlist of their own, KVL starts with
# the demo playlist (dist/<flavour>/Demo/Demo.zpl) loaded
# (tools/make/start_kvl.sh).
set -euo pipefail
cd "$(dirname "$0")/../.."
flavour=${1:-win64}
case $flavour in
  win32) export KVL_WINE=/usr/lib/wine/wine ;;
  win64) export KVL_WINE=/usr/lib/wine/wine64 WINELOADER=/usr/lib/wine/wine64 ;;
  *) echo "FLAVOUR is win32 or win64, not $flavour" >&2; exit 2 ;;
esac
bash tools/make/deps.sh
if ! "$KVL_WINE" --version >/dev/null 2>&1; then
  echo "$KVL_WINE cannot run here (for win32: this machine's kernel does not run 32-bit programs)." >&2
  exit 1
fi
bash tools/make/build.sh "$flavour"
export WINEPREFIX=${WINEPREFIX:-$HOME/.local/share/kavrel/wineprefix}
export WINEDEBUG=${WINEDEBUG:--all}
mkdir -p "$WINEPREFIX"
if [ -z "${DISPLAY:-}" ]; then
  echo "No display: set DISPLAY, or run under xvfb-run." >&2
  exit 1
fi
if [ -f "dist/$flavour/KVL.exe" ]; then
  exec bash tools/make/start_kvl.sh "dist/$flavour"
fi
cd "dist/$flavour"
exec "$KVL_WINE" kvlcli.exe plugins

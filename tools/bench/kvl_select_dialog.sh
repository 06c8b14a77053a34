#!/usr/bin/env bash
# What a user of the archive selection dialog waits for, under the tests'
# Wine on its display: kvl_select_dialog_benchmark (win64) times, from the
# ListEntries call, the dialog reading "Ready", its message loop taking a
# Cancel posted the moment the dialog exists, and ListEntries returning;
# beside them, in the same run, a bare list box of as many lines (filled,
# taking a posted message, hidden). With OTHER_DIST (a dist/win64 of
# another build) the plug-ins of that build are timed in the same run.
#   kvl_select_dialog.sh [ROUNDS]   (default 2)
set -euo pipefail
cd "$(dirname "$0")/../.."
rounds=${1:-2}
build=build/win64
bench=$build/plugins/resource/frame/kvl_select_dialog_benchmark.exe
bash tools/wine/wine-env.sh start "$build" >/dev/null
# shellcheck disable=SC1091
. "$build/wine/env.sh"
echo "$(nproc) cores, load: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 1; r <= rounds; r++)); do
  echo "== round $r: this build"
  KVL_DIST="Z:$PWD/dist/win64" wine "$bench" 2> /dev/null
  if [ -n "${OTHER_DIST:-}" ]; then
    echo "== round $r: $OTHER_DIST"
    KVL_DIST="Z:$OTHER_DIST" wine "$bench" 2> /dev/null
  fi
done
bash tools/wine/wine-env.sh stop "$build"

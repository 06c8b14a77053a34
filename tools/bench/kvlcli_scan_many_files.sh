#!/usr/bin/env bash
# Whole-command figure for scanning a folder of many small files: `kvlcli
# scan DIR` under Wine over 10000 files of a few KB (random bytes, every
# 50th with a small WAVE item inside) in ten subfolders. Peers in the same
# run, on the same folder: ripgrep searching the shipped plug-ins' ID
# strings (on all cores, as it runs by default, and on one), `kvlcli --help`
# (starting a Wine process) and open_read_floor.exe (walking the folder and
# opening, reading and closing every file under Wine). Three rounds. With
# OTHER_DIST (a dist/win64 of another build) that build's `kvlcli scan` is
# timed in the same rounds.
#   kvlcli_scan_many_files.sh [FILES] [ROUNDS]   (default 10000, 3)
set -euo pipefail
cd "$(dirname "$0")/../.."
files=${1:-10000}
rounds=${2:-3}
build=build/win64
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

python3 tools/bench/many_files.py "$dir/tree" "$files"
printf 'RIFF\nXAI\0\nXAJ\0\n' > "$dir/ids"
x86_64-w64-mingw32-g++-posix -O2 -static tools/bench/open_read_floor.cpp -o "$dir/floor.exe"

bash tools/wine/wine-env.sh start "$build" >/dev/null
# shellcheck disable=SC1091
. "$build/wine/env.sh"
sync
rg -c -a -F -f "$dir/ids" "$dir/tree" > /dev/null || true
echo "folder: $files files, $(du -sm "$dir/tree" | cut -f1) MB; $(nproc) cores, load: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 1; r <= rounds; r++)); do
  /usr/bin/time -f "rg -c -a -F:      %e s" rg -c -a -F -f "$dir/ids" "$dir/tree" > /dev/null
  /usr/bin/time -f "rg -j1 -c -a -F:  %e s" rg -j1 -c -a -F -f "$dir/ids" "$dir/tree" > /dev/null
  /usr/bin/time -f "kvlcli --help:    %e s" wine dist/win64/kvlcli.exe --help > /dev/null
  /usr/bin/time -f "open+read floor:  %e s" wine "$dir/floor.exe" "$(winepath -w "$dir/tree")" > /dev/null
  /usr/bin/time -f "kvlcli scan:      %e s, peak RSS %M KB" \
    wine dist/win64/kvlcli.exe scan "$dir/tree" | tail -n 1
  if [ -n "${OTHER_DIST:-}" ]; then
    /usr/bin/time -f "other kvlcli scan: %e s, peak RSS %M KB" \
      wine "$OTHER_DIST/kvlcli.exe" scan "$dir/tree" | tail -n 1
  fi
done
bash tools/wine/wine-env.sh stop "$build"

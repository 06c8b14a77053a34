#!/usr/bin/env bash
# `make run` from a fresh state, under the tests' Wine environment (Xvfb):
# a copy of the dist folder with the test build of KVL started through
# tools/make/start_kvl.sh, the script `make run` uses. Checks that
#  - with no settings, KVL comes up with the demo playlist loaded: every
#    line of Demo.zpl a node bound to its plug-ins, the first one current,
#    and a picture of the play window in BUILD/make_run_demo.bmp;
#  - a last playlist of the user's own is kept, and loaded instead;
#  - every demo item converts to a WAVE file (kvlcli convert Demo.zpl);
#  - scanning the data file finds the items embedded in it.
#   make_run_demo_test.sh BUILD DIST
set -uo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
build=$(cd "$1" && pwd)
dist=$(cd "$2" && pwd)
if [ ! -f "$build/wine/env.sh" ]; then
  bash "$root/tools/wine/wine-env.sh" start "$build" >/dev/null || exit 1
fi
# shellcheck disable=SC1091
. "$build/wine/env.sh"

work=$(mktemp -d "$build/make_run_demo.XXXXXX")
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC1091
. "$root/tools/test/checks.sh"
key() {  # report file, key: the value after "key: "
  sed -n "s/^$2: //p" "$1" | tr -d '\r'
}

copy=$work/Kavrel
mkdir -p "$copy"
cp "$dist"/*.exe "$dist"/*.dll "$copy/"
cp "$build/test-programs/KVL_test.exe" "$copy/KVL.exe"
cp -r "$dist/Plugins" "$dist/Demo" "$copy/"
playlist=$copy/Demo/Demo.zpl
lines=$(grep -c . "$playlist")
first_title=$(head -n 1 "$playlist" | sed 's/^<\([^>]*\)>.*/\1/')

start() {  # report file, [more switches]: KVL as make run starts it, ending at idle
  local report=$1
  shift
  timeout 120 bash "$root/tools/make/start_kvl.sh" "$copy" --quit-at-idle --idle-report "$(winpath "$report")" "$@" \
    >"$work/start.out" 2>&1
}

# 1. No settings at all: the demo playlist.
picture=$build/make_run_demo.bmp
rm -f "$picture"
check "KVL starts and ends at idle" start "$work/fresh.txt" --idle-picture "$(winpath "$picture")"
cat "$work/fresh.txt" 2>/dev/null
check "every line of Demo.zpl is a node ($lines)" test "$(key "$work/fresh.txt" Nodes)" = "$lines"
check "every node is bound to its plug-ins" test "$(key "$work/fresh.txt" Bound)" = "$lines"
check "the first node is current" test "$(key "$work/fresh.txt" Current)" = 0
check "the current title is the first line's ($first_title)" test "$(key "$work/fresh.txt" CurrentTitle)" = "$first_title"
check "the play window shows it" grep -qF "TitleField: $first_title" "$work/fresh.txt"
check "the playlist is Demo.zpl" test "$(key "$work/fresh.txt" File)" = "$(winpath "$playlist")"
check "KVL.ini keeps the demo as the last playlist" grep -qF "LastPlaylist=$(winpath "$playlist")" "$copy/KVL.ini"
check "a picture of the play window is in $picture" bash -c "head -c 2 '$picture' | grep -q BM"

# 2. A playlist of the user's own stays the last playlist.
own=$work/Own.zpl
# The folder as sed's replacement text: its backslashes doubled (a folder
# such as \native would otherwise read as a line break).
demo_folder=$(winpath "$copy/Demo" | sed 's/\\/\\\\/g')
head -n 2 "$playlist" | sed "s|<\([A-Za-z0-9_]*\.wav\)> <PLAIN>|<$demo_folder\\\\\1> <PLAIN>|" >"$own"
python3 - "$copy/KVL.ini" "$(winpath "$own")" <<'PY'
import sys
ini, own = sys.argv[1:3]
text = open(ini, encoding="latin-1").read()
start = text.index("LastPlaylist=")
end = text.index("\n", start)
open(ini, "w", encoding="latin-1", newline="").write(text[:start] + "LastPlaylist=" + own + "\r" + text[end:])
PY
check "KVL starts with the user's own playlist" start "$work/own.txt"
check "the user's playlist is loaded (2 nodes)" test "$(key "$work/own.txt" Nodes)" = 2
check "KVL.ini keeps the user's playlist" grep -qF "LastPlaylist=$(winpath "$own")" "$copy/KVL.ini"

# 3. Every item of the demo converts, and 4. the data file scans.
(cd "$copy/Demo" && timeout 240 wine "$copy/kvlcli.exe" convert Demo.zpl -o "$(winpath "$work/wav")" --quiet \
  >"$work/convert.out" 2>&1)
check "kvlcli convert Demo.zpl succeeds" test $? -eq 0
tail -n 3 "$work/convert.out"
converted=$(find "$work/wav" -name '*.wav' -size +1k 2>/dev/null | wc -l)
check "every item became a WAVE file ($converted of $lines)" test "$converted" -eq "$lines"
(cd "$copy/Demo" && timeout 240 wine "$copy/kvlcli.exe" scan GameData.dat >"$work/scan.out" 2>&1)
tail -n 1 "$work/scan.out"
found=$(sed -n 's/^Found \([0-9]*\) files\.\r*$/\1/p' "$work/scan.out")
check "scanning GameData.dat finds the 15 embedded items ($found)" test "${found:-0}" -ge 15

checks_summary

#!/usr/bin/env bash
# Whole-program figures for the playlist window: KVL.exe (win64, under
# Wine, with the shipped plug-ins) started with the test switch
# "--playlist-benchmark", which loads a playlist of N nodes with the window
# closed (the peer figure of the same run) and open, then sorts, scrolls,
# selects and clears it in the window; each step's wall time is printed.
#   kvl_playlist_window.sh [NODES] [STYLE]   (default 100000 window; STYLE dialog|window)
set -euo pipefail
cd "$(dirname "$0")/../.."
nodes=${1:-100000}
style=${2:-window}
build=build/win64
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# KVL_EXE: another build of the test program (e.g. a baseline) to time.
cp "${KVL_EXE:-build/win64/test-programs/KVL_test.exe}" "$dir/KVL.exe"
cp -r dist/win64/Plugins "$dir/"
printf '[Playlist]\r\nAutoLoad=off\r\nPlaylistType=%s\r\n' "$style" > "$dir/KVL.ini"
# Nodes of WAV items in archives and plain files, titles and sizes spread
# so that every sort moves rows.
python3 - "$dir/list.zpl" "$nodes" <<'PY'
import random, sys
random.seed(16)
words = ["intro", "battle", "theme", "ambient", "voice", "door", "explosion", "menu", "credits"]
with open(sys.argv[1], "w", newline="\r\n") as f:
    for i in range(int(sys.argv[2])):
        title = f"{random.choice(words)} {random.randrange(100000):05d}"
        archive = f"C:\\GAMES\\GAME{random.randrange(50):02d}\\SOUNDS{random.randrange(8)}.GRP"
        start, length = random.randrange(1 << 30), random.randrange(1, 1 << 20)
        f.write(f"<{title}> <WAV> <> <{archive}> <PLAIN> <> {start:X} {length:X}\n")
PY

bash tools/wine/wine-env.sh start "$build" >/dev/null
# shellcheck disable=SC1091
. "$build/wine/env.sh"
win() { winepath -w "$1"; }
/usr/bin/time -f "whole program: %e s, peak RSS %M KB" \
  wine "$dir/KVL.exe" --playlist-benchmark "$(win "$dir/list.zpl")" "$(win "$dir/report.txt")"
echo "$nodes nodes, $style style:"
cat "$dir/report.txt"

#!/usr/bin/env bash
# Whole-command figure for scanning: `kvlcli scan` under Wine over a large
# file of random bytes with a few embedded WAVE items, wall time and peak
# resident memory of the Wine process. Peers in the same run, on the same
# file: ripgrep searching the shipped plug-ins' ID strings
# (`rg -c -a -F -f ids`), `cat FILE > /dev/null` (reading the file once) and
# `kvlcli --help` (starting a Wine process). ripgrep maps a single file
# into memory by default; it is also timed reading it (--no-mmap), which
# is faster where page faults are dear (virtual machines). Three rounds,
# interleaved.
#   kvlcli_scan_large_file.sh [SIZE_MB] [ROUNDS]   (default 1024, 3)
set -euo pipefail
cd "$(dirname "$0")/../.."
size_mb=${1:-1024}
rounds=${2:-3}
build=build/win64
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
file=$dir/big.bin

# Random bytes with a small PCM WAVE item every 256 MB.
item=$dir/item.wav
python3 - "$item" <<'PY'
import struct, sys
pcm = bytes((i * 37) & 0xFF for i in range(8000))
fmt = struct.pack('<HHIIHH', 1, 1, 8000, 8000, 1, 8)
body = b'WAVE' + b'fmt ' + struct.pack('<I', 16) + fmt + b'data' + struct.pack('<I', len(pcm)) + pcm
open(sys.argv[1], 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)
PY
: > "$file"
for ((mb = 0; mb < size_mb; mb += 256)); do
  head -c $((256 * 1024 * 1024)) /dev/urandom >> "$file"
  cat "$item" >> "$file"
done
# The ID strings of the shipped plug-ins (WAV, XA).
printf 'RIFF\nXAI\0\nXAJ\0\n' > "$dir/ids"

bash tools/wine/wine-env.sh start "$build" >/dev/null
# shellcheck disable=SC1091
. "$build/wine/env.sh"
sync
cat "$file" > /dev/null
echo "file: $size_mb MB plus $((size_mb / 256)) WAVE items; $(nproc) cores, load: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 1; r <= rounds; r++)); do
  /usr/bin/time -f "cat:            %e s, peak RSS %M KB" cat "$file" > /dev/null
  /usr/bin/time -f "rg -c -a -F:    %e s, peak RSS %M KB" rg -c -a -F -f "$dir/ids" "$file" > /dev/null
  /usr/bin/time -f "rg --no-mmap:   %e s, peak RSS %M KB" rg --no-mmap -c -a -F -f "$dir/ids" "$file" > /dev/null
  /usr/bin/time -f "kvlcli --help:  %e s, peak RSS %M KB" wine dist/win64/kvlcli.exe --help > /dev/null
  /usr/bin/time -f "kvlcli scan:    %e s, peak RSS %M KB" \
    wine dist/win64/kvlcli.exe scan "$file" | tail -n 1
done
bash tools/wine/wine-env.sh stop "$build"

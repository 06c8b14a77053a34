#!/usr/bin/env bash
# Whole-command figure for batch conversion: `kvlcli convert` under Wine of a
# directory of mixed items (PCM WAVE files of several layouts, Maxis XA
# files, data files with WAVE items inside, found with --all), wall time and
# peak resident memory. Peer in the same run: a shell loop that has ffmpeg
# convert each file it can read (the WAVE and XA files) to a PCM WAVE file.
#   kvlcli_convert_mixed.sh [SIZE_MB]   (default 1024; needs the native build's kvl-testgen)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
size_mb=${1:-1024}
build=build/win64
testgen=build/native/tools/testgen/kvl-testgen
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/in/wav" "$dir/in/xa" "$dir/in/data" "$dir/kvl" "$dir/ffmpeg"

# Seed items: 60 s of 44100 Hz stereo 16-bit, 60 s of 22050 Hz mono 8-bit,
# 60 s of XA; copies fill the directory to SIZE_MB.
"$testgen" wav "$dir/seed16.wav" --rate 44100 --channels 2 --bits 16 --seconds 60
"$testgen" wav "$dir/seed8.wav" --rate 22050 --channels 1 --bits 8 --seconds 60
"$testgen" xa "$dir/seed.xa" --rate 22050 --channels 2 --seconds 60
head -c $((3 * 1024 * 1024)) /dev/urandom | tr -d 'RW' > "$dir/filler.bin"
total=0 n=0
while ((total < size_mb * 1024 * 1024)); do
  cp "$dir/seed16.wav" "$dir/in/wav/s16_$n.wav"
  cp "$dir/seed8.wav" "$dir/in/wav/m8_$n.wav"
  cp "$dir/seed.xa" "$dir/in/xa/x_$n.xa"
  cat "$dir/filler.bin" "$dir/seed8.wav" "$dir/filler.bin" > "$dir/in/data/d_$n.dat"
  total=$(du -sb "$dir/in" | cut -f1)
  n=$((n + 1))
done
files=$(find "$dir/in" -type f | wc -l)
echo "input: $files files, $((total / 1048576)) MB"

plugins="Z:$root/dist/win64/Plugins"
printf '[PluginDirectories]\r\nAFPlugins=%s\r\nRFPlugins=%s\r\n' "$plugins" "$plugins" > "$dir/kvl.ini"
bash tools/wine/wine-env.sh start "$build" >/dev/null
# shellcheck disable=SC1091
. "$build/wine/env.sh"
sync
/usr/bin/time -f "kvlcli convert --all: %e s, peak RSS %M KB" \
  wine dist/win64/kvlcli.exe --ini "Z:$dir/kvl.ini" convert "Z:$dir/in" -o "Z:$dir/kvl" --all --quiet | tail -n 1
echo "kvlcli output: $(find "$dir/kvl" -type f | wc -l) files, $(($(du -sb "$dir/kvl" | cut -f1) / 1048576)) MB"
rm -rf "$dir/kvl"
sync
/usr/bin/time -f "ffmpeg loop (wav and xa files): %e s, peak RSS %M KB" bash -c '
  for f in "$1"/in/wav/*.wav "$1"/in/xa/*.xa; do
    ffmpeg -nostdin -v error -y -i "$f" -c:a pcm_s16le "$1/ffmpeg/$(basename "$f").wav" || exit 1
  done' _ "$dir"
echo "ffmpeg output: $(find "$dir/ffmpeg" -type f | wc -l) files, $(($(du -sb "$dir/ffmpeg" | cut -f1) / 1048576)) MB"

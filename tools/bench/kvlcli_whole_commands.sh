#!/usr/bin/env bash
# Whole-command figures under Wine, each beside its peer measured in the
# same run: decoding (to a WAVE file) of every format ffmpeg reads beside
# ffmpeg writing the same WAVE file, the raw copy of an item beside `cat`,
# `info`, and the archive commands (list-members, probe of every member by
# both name forms) on large and hostile archives. `kvlcli --help` gives
# Wine's start-up. With OTHER_DIST (a dist/win64 of another build, e.g. of
# main) every kvlcli command is also timed with that build, for a before
# and after in one run. Inputs are made at run time: a 10-minute tune from
# kvl-testgen written as VOC by ffmpeg (4096-byte blocks), 10-minute MVE
# (DPCM), XA, APC, IMA/MS ADPCM WAVE and ACM files from kvl-testgen and
# acm-encode, GRP/WAD archives of many members, a 16 MB GRP whose header
# claims 1,000,000 entries, and 16 MB of zero bytes with and without a movie
# header before them (scanned). Last, the selection dialog benchmark.
#   kvlcli_whole_commands.sh [ROUNDS]   (default 3; needs the native build's tools)
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
rounds=${1:-3}
build=build/win64
testgen=build/native/tools/testgen/kvl-testgen
acmenc=build/native/tools/acm/acm-encode
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Inputs.
"$testgen" wav "$dir/tune.wav" --rate 44100 --channels 2 --bits 16 --seconds 600 --tune
ffmpeg -nostdin -v error -i "$dir/tune.wav" -c:a pcm_s16le -f voc "$dir/ffmpeg.voc"
"$testgen" mve "$dir/dpcm.mve" --rate 22050 --channels 2 --frames $((22050 * 600)) --compressed
"$testgen" xa "$dir/music.xa" --rate 22050 --channels 2 --seconds 600 --music
"$testgen" apc "$dir/music.apc" --rate 22050 --channels 2 --seconds 600
"$testgen" wav "$dir/ima.wav" --rate 22050 --channels 2 --seconds 600 --codec ima --tune
"$testgen" wav "$dir/msadpcm.wav" --rate 22050 --channels 2 --seconds 600 --codec msadpcm --tune
"$testgen" wav "$dir/short.wav" --rate 22050 --channels 2 --bits 16 --seconds 60 --tune
"$acmenc" "$dir/short.wav" "$dir/music.acm"
"$testgen" archive grp "$dir/40k.grp" --numbered 40000 64
"$testgen" archive wad "$dir/16k.wad" --numbered 16000 64
python3 - "$dir/hostile.grp" "$dir/zeros.bin" "$dir/mve-zeros.bin" <<'PY'
import struct, sys
with open(sys.argv[1], 'wb') as f:
    f.write(b'Quillowmarsh' + struct.pack('<I', 1000000))
    f.write(bytes(16 * 1024 * 1024 - 16))
# 16 MB of zero bytes, and the same after a movie header: a chain of four
# million empty chunks for the scan to walk.
zeros = bytes(16 * 1024 * 1024)
open(sys.argv[2], 'wb').write(zeros)
header = b'Interplay MVE File\x1a\x00' + struct.pack('<HHH', 0x1A, 0x100, 0x1133)
open(sys.argv[3], 'wb').write(header + zeros)
PY

# Settings: no selection dialog; member names with and without the index.
plugins="Z:$root/dist/win64/Plugins"
ini() {
  printf '[PluginDirectories]\r\nAFPlugins=%s\r\nRFPlugins=%s\r\n' "$1" "$1"
  for s in GRP WAD; do printf '[OWZ %s Resource File Plug-In]\r\nAskSelect=off\r\nAddIndex=%s\r\n' "$s" "$2"; done
}
bash tools/wine/wine-env.sh start "$build" >/dev/null
# shellcheck disable=SC1091
. "$build/wine/env.sh"

# time LABEL COMMAND...: wall time and peak RSS of one command. Its output
# goes to a file: to /dev/null, a character device, the C library would
# write every line on its own, and those writes would be what is timed.
time_it() {
  local label=$1
  shift
  /usr/bin/time -f "$(printf '%-44s' "$label") %e s  peak RSS %M KB" "$@" > "$dir/out.txt" 2> "$dir/err" || {
    echo "$label: failed"
    tail -n 3 "$dir/err"
    return 0
  }
  tail -n 1 "$dir/err"
}

# kvlcli of one build: kvl DIST LABEL ARGS...
kvl_runs() {
  local dist=$1 tag=$2
  local p="Z:$dist/Plugins"
  ini "$p" on > "$dir/index-$tag.ini"
  ini "$p" off > "$dir/bare-$tag.ini"
  local k=(wine "$dist/kvlcli.exe" --ini "Z:$dir/index-$tag.ini")
  local b=(wine "$dist/kvlcli.exe" --ini "Z:$dir/bare-$tag.ini")
  time_it "[$tag] kvlcli --help (Wine start-up)" "${k[@]}" --help
  time_it "[$tag] decode ffmpeg VOC (106 MB)" "${k[@]}" decode "Z:$dir/ffmpeg.voc" -o "Z:$dir/out.wav"
  time_it "[$tag] info ffmpeg VOC" "${k[@]}" info "Z:$dir/ffmpeg.voc"
  rm -rf "$dir/raw" && mkdir -p "$dir/raw"
  time_it "[$tag] convert --raw ffmpeg VOC" "${k[@]}" convert "Z:$dir/ffmpeg.voc" --raw -o "Z:$dir/raw" --quiet
  time_it "[$tag] decode MVE DPCM (10 min)" "${k[@]}" decode "Z:$dir/dpcm.mve" -o "Z:$dir/out.wav"
  time_it "[$tag] decode XA (10 min)" "${k[@]}" decode "Z:$dir/music.xa" -o "Z:$dir/out.wav"
  time_it "[$tag] decode APC (10 min)" "${k[@]}" decode "Z:$dir/music.apc" -o "Z:$dir/out.wav"
  time_it "[$tag] decode WAV IMA ADPCM (10 min)" "${k[@]}" decode "Z:$dir/ima.wav" -o "Z:$dir/out.wav"
  time_it "[$tag] decode WAV MS ADPCM (10 min)" "${k[@]}" decode "Z:$dir/msadpcm.wav" -o "Z:$dir/out.wav"
  time_it "[$tag] acm2wav ACM (1 min)" "${k[@]}" acm2wav "Z:$dir/music.acm" "Z:$dir/out.wav"
  time_it "[$tag] list-members GRP 40000" "${k[@]}" list-members "Z:$dir/40k.grp"
  time_it "[$tag] probe GRP 40000, index names" "${k[@]}" probe "Z:$dir/40k.grp"
  time_it "[$tag] probe GRP 40000, bare names" "${b[@]}" probe "Z:$dir/40k.grp"
  time_it "[$tag] probe WAD 16000, bare names" "${b[@]}" probe "Z:$dir/16k.wad"
  time_it "[$tag] scan 16 MB of zero bytes" "${k[@]}" scan "Z:$dir/zeros.bin"
  time_it "[$tag] scan MVE header + 16 MB of zero bytes" "${k[@]}" scan "Z:$dir/mve-zeros.bin"
  time_it "[$tag] list-members hostile GRP (1,000,000)" timeout "${HOSTILE_LIMIT:-600}" "${k[@]}" list-members "Z:$dir/hostile.grp"
}

sync
echo "$(nproc) cores, load: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 1; r <= rounds; r++)); do
  echo "== round $r"
  time_it "cat ffmpeg VOC > copy" bash -c 'cat "$1" > "$2"' _ "$dir/ffmpeg.voc" "$dir/copy"
  for f in ffmpeg.voc dpcm.mve music.xa music.apc ima.wav msadpcm.wav music.acm; do
    time_it "ffmpeg $f -> WAVE" ffmpeg -nostdin -v error -y -i "$dir/$f" -c:a pcm_s16le "$dir/peer.wav"
  done
  kvl_runs "$root/dist/win64" now
  if [ -n "${OTHER_DIST:-}" ]; then kvl_runs "$OTHER_DIST" other; fi
done
# The selection dialog of large archives, beside a bare list box.
KVL_DIST="Z:$root/dist/win64" wine "$build/plugins/resource/frame/kvl_select_dialog_benchmark.exe" 2> /dev/null
bash tools/wine/wine-env.sh stop "$build"

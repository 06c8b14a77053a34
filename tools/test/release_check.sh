#!/usr/bin/env bash
# The release check of one Windows flavour: its release archive, packed from
# dist/<flavour> by the packer `make dist` uses and unpacked as a user would,
# run under the flavour's Wine environment.
#  - KVL.exe starts with the demo playlist, reaches its idle play window
#    (driven from outside by release_driver.exe), plays the first item into
#    the captured ALSA device byte for byte, and closes with exit code 0;
#  - kvlcli runs every command over the demo folder;
#  - the outputs (WAVE files, raw saves, extracted members, JSON, listings
#    with the unpacked folder's path replaced) are kept in
#    BUILD/release-check/out and must equal those of every other flavour
#    checked before in this tree of builds.
#   release_check.sh BUILD DIST
set -uo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
dist=$(cd "$2" && pwd)
flavour=$(basename "$build")
if [ ! -f "$build/wine/env.sh" ]; then
  bash "$root/tools/wine/wine-env.sh" start "$build" >/dev/null || exit 1
fi
# shellcheck disable=SC1091
. "$build/wine/env.sh"

work=$build/release-check
rm -rf "$work"
mkdir -p "$work/out"
out=$work/out
failures=0
checks=0
check() {  # description, then the command that must succeed
  local what=$1
  shift
  checks=$((checks + 1))
  if "$@"; then
    echo "ok   $what"
  else
    echo "FAIL $what"
    failures=$((failures + 1))
  fi
}
winpath() { echo "Z:${1//\//\\}"; }

python3 "$root/tools/make/pack_release.py" "$dist" "$root/docs/ReadMe.txt" "$work/Kavrel-$flavour.zip" >/dev/null ||
  { echo "FAIL packing $dist"; exit 1; }
python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' \
  "$work/Kavrel-$flavour.zip" "$work/unpacked"
kavrel=$work/unpacked/Kavrel
demo=$kavrel/Demo
kavrel_win=$(winpath "$kavrel")

# kvlcli NAME ARGS...: runs in the demo folder, standard output to out/NAME.txt
# with the unpacked folder's path made neutral; true when it exits 0.
kvlcli() {
  local name=$1
  shift
  (cd "$demo" && timeout 300 wine "$kavrel/kvlcli.exe" "$@") >"$work/$name.raw" 2>"$work/$name.err"
  local status=$?
  python3 - "$work/$name.raw" "$out/$name.txt" "$kavrel_win" <<'PY'
import sys
raw, neutral, folder = sys.argv[1:4]
text = open(raw, "rb").read()
for form in (folder, folder.replace("\\", "\\\\")):
    text = text.replace(form.encode("latin-1"), b"<KAVREL>")
open(neutral, "wb").write(text)
PY
  [ $status -eq 0 ] || { echo "     exit $status: $(head -c 300 "$work/$name.err")"; return 1; }
}

check "kvlcli plugins" kvlcli plugins plugins
check "kvlcli list Demo.zpl" kvlcli list list Demo.zpl
check "kvlcli probe Demo.grp" kvlcli probe-grp probe Demo.grp
check "kvlcli scan GameData.dat" kvlcli scan-data scan GameData.dat
check "kvlcli scan of the demo folder, its playlist saved" \
  kvlcli scan-folder scan . --save-playlist "$(winpath "$out/scan-folder.zpl")"
for archive in Demo.grp Demo.wad Demo.pig Demo.clu; do
  check "kvlcli list-members $archive" kvlcli "members-$archive" list-members "$archive"
  check "kvlcli extract $archive" kvlcli "extract-$archive" extract "$archive" -o "$(winpath "$out/extract-$archive")"
done
# Every demo file that is an item as a whole (the others hold items only
# found by scanning).
mapfile -t files < <(cd "$demo" && ls | grep -v -x -e '.*\.zpl' -e Banks.viv -e GameData.dat -e Sounds.bnk | sort)
check "kvlcli info --json" kvlcli info-json info "${files[@]}" --json
check "kvlcli decode of the first item" kvlcli decode decode Demo.zpl --item 1 -o "$(winpath "$out/first.wav")"
check "kvlcli convert Demo.zpl" kvlcli convert convert Demo.zpl -o "$(winpath "$out/convert")" --quiet
check "kvlcli convert Demo.zpl --raw" kvlcli convert-raw convert Demo.zpl -o "$(winpath "$out/raw")" --raw --quiet
check "kvlcli convert to IMA ADPCM (--tag 17)" \
  kvlcli convert-ima convert PCM16_Stereo.wav -o "$(winpath "$out/ima")" --tag 17 --quiet
ima=$(find "$out/ima" -name '*.wav' | head -n 1)
ffmpeg_reads() {  # WAV: ffmpeg decodes it without error to some samples
  [ -n "$1" ] && [ "$(ffmpeg -v error -xerror -i "$1" -f s16le - | wc -c)" -gt 0 ]
}
check "ffmpeg reads the IMA ADPCM file" ffmpeg_reads "$ima"
check "kvlcli dcl c" kvlcli dcl-c dcl c GameData.dat "$(winpath "$out/GameData.dcl")"
check "kvlcli dcl d" kvlcli dcl-d dcl d "$(winpath "$out/GameData.dcl")" "$(winpath "$work/GameData.back")"
check "dcl d gives back the file" cmp -s "$demo/GameData.dat" "$work/GameData.back"
if [ -x "$root/build/native/tools/acm/acm-encode" ]; then
  "$root/build/native/tools/acm/acm-encode" "$demo/PCM16_Stereo.wav" "$work/demo.acm" >/dev/null
  check "kvlcli acm2wav" kvlcli acm2wav acm2wav "$(winpath "$work/demo.acm")" "$(winpath "$out/acm.wav")"
fi

# pcm_of WAV: the sample data of a PCM WAVE file.
pcm_of() {
  python3 -c 'import sys, wave; w = wave.open(sys.argv[1]); sys.stdout.buffer.write(w.readframes(w.getnframes()))' "$1"
}
# starts_with CAPTURE PCM: the capture begins with the item's samples; what
# follows is the device's silence.
starts_with() {
  python3 - "$1" "$2" <<'PY'
import sys
capture, pcm = (open(p, "rb").read() for p in sys.argv[1:3])
sys.exit(0 if len(pcm) > 0 and capture[:len(pcm)] == pcm else 1)
PY
}

pcm_of "$demo/PCM8_Mono.wav" >"$work/pcm8.pcm"
export KVL_ALSA_CAPTURE=$work/play-cli.raw
check "kvlcli play PCM8_Mono.wav" kvlcli play play PCM8_Mono.wav
check "the captured device got its samples byte for byte" starts_with "$work/play-cli.raw" "$work/pcm8.pcm"

# KVL as a user starts it: the demo playlist is the last one (make run
# sets it the same way), the program is started from outside.
pcm_of "$out/first.wav" >"$work/first.pcm"
python3 "$root/tools/make/demo_playlist.py" "$kavrel/KVL.ini" "$(winpath "$demo/Demo.zpl")"
export KVL_ALSA_CAPTURE=$work/play-kvl.raw
check "KVL.exe starts, plays the first item and closes" \
  timeout 600 wine "$build/test-programs/release_driver.exe" "$(winpath "$kavrel/KVL.exe")" "$(winpath "$demo")"
check "KVL's first item reached the captured device byte for byte" \
  starts_with "$work/play-kvl.raw" "$work/first.pcm"
unset KVL_ALSA_CAPTURE

# The same outputs as every other flavour checked in this tree of builds.
for other in "$build"/../*/release-check/out; do
  [ -d "$other" ] || continue
  other_flavour=$(basename "$(dirname "$(dirname "$other")")")
  [ "$other_flavour" = "$flavour" ] && continue
  check "every output equals $other_flavour's" diff -r "$other" "$out"
done

echo "$((checks - failures)) of $checks checks passed"
[ "$failures" -eq 0 ]

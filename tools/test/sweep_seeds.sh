#!/usr/bin/env bash
# Writes the robustness sweep's seed folder: one or more small files per
# format made by kvl-testgen, archives holding some of them, and a data
# file with items embedded for scanning.
# usage: sweep_seeds.sh OUT_DIR KVL_TESTGEN
set -euo pipefail
out=$1
gen=$(realpath "$2")
rm -rf "$out" && mkdir -p "$out"
cd "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$gen" wav pcm16.wav --rate 22050 --channels 2 --bits 16 --frames 1500
"$gen" wav pcm8.wav --rate 11025 --channels 1 --bits 8 --frames 1200 --chunk-before-data LIST:10
"$gen" wav ima.wav --rate 22050 --channels 2 --frames 1500 --codec ima
"$gen" wav msadpcm.wav --rate 22050 --channels 1 --frames 1500 --codec msadpcm
# Samples the WAV plug-in converts itself: 24-bit PCM behind
# WAVE_FORMAT_EXTENSIBLE and 32-bit float with a LIST chunk after the data.
python3 - <<'PY'
import math, struct
def wave(path, fmt, data, after=b""):
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data + after
    open(path, "wb").write(b"RIFF" + struct.pack("<I", len(body)) + body)
tone = [math.sin(i * 0.07) * 0.6 for i in range(1500)]
guid_tail = bytes([0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71])
ext = struct.pack("<HHIIHHHHII", 0xFFFE, 2, 22050, 22050 * 6, 6, 24, 22, 24, 3, 1) + guid_tail
wave("pcm24.wav", ext, b"".join(struct.pack("<i", int(v * 8388607))[:3] * 2 for v in tone))
wave("float32.wav", struct.pack("<HHIIHHH", 3, 1, 11025, 11025 * 4, 4, 32, 0),
     b"".join(struct.pack("<f", v) for v in tone), b"LIST" + struct.pack("<I", 10) + bytes(10))
PY
"$gen" xa sound.xa --rate 22050 --channels 1 --frames 1400
"$gen" xa music.xa --rate 22050 --channels 2 --frames 1400 --music
"$gen" mgi sections.mgi --frames 23000
"$gen" eas sound.eas --rate 22050 --channels 1 --frames 1400
"$gen" bnk bank.bnk --rate 22050 --channels 2 --frames 1500
"$gen" viv banks.viv --rate 22050 --channels 1 --frames 1500
"$gen" cmp sound.cmp --rate 22050 --bits 16 --frames 1400
"$gen" apc sound.apc --rate 22050 --channels 2 --frames 1400
"$gen" voc blocks.voc --rate 11025 --channels 1 --bits 8 --frames 1200 --every-block
"$gen" mve stored.mve --rate 22050 --channels 2 --bits 16 --frames 1500
"$gen" mve packed.mve --rate 22050 --channels 1 --frames 1500 --compressed
"$gen" fst video.fst --rate 22050 --bits 16 --frames 1500

# Members: a WAD sound lump (format 3, rate, count, 0, 8-bit samples) and
# CLU ADPCM data (a predictor, then one code byte per sample).
python3 - "$work" <<'PY'
import struct, sys
work = sys.argv[1]
samples = bytes((128 + (i * 37) % 90) & 0xFF for i in range(900))
open(f"{work}/DSPISTOL", "wb").write(struct.pack("<HHHH", 3, 11025, len(samples), 0) + samples)
open(f"{work}/clu_sound", "wb").write(struct.pack("<h", 100) + bytes((i * 29) & 0xFF for i in range(700)))
PY
"$gen" wav "$work/member.wav" --rate 11025 --channels 1 --bits 8 --frames 600
"$gen" voc "$work/member.voc" --rate 11025 --channels 1 --bits 8 --frames 600
"$gen" archive wad lumps.wad --member "DSPISTOL=$work/DSPISTOL" --member "DSWAVE=$work/member.wav"
"$gen" archive grp files.grp --member "SOUND.WAV=$work/member.wav" --member "VOICE.VOC=$work/member.voc" \
  --member "BANK.XA=sound.xa"
"$gen" archive dsnd sounds.dsnd --member "pistol=$work/DSPISTOL" --member "voice=$work/member.voc"
"$gen" archive pig bitmaps.pig --member "click=$work/member.wav" --numbered 1 64
"$gen" archive clu cluster.clu --member "a=$work/clu_sound" --member "b=$work/clu_sound"

# A data file with items embedded between filler bytes, for scanning.
python3 - <<'PY'
import struct
parts = [open(name, "rb").read() for name in ("sound.xa", "blocks.voc", "sound.cmp", "sound.apc", "bank.bnk",
                                               "pcm8.wav", "stored.mve")]
filler = lambda n, k: bytes(((i * 131 + k * 17) >> 3) & 0xFF for i in range(n))
data = filler(300, 0)
for k, part in enumerate(parts, 1):
    data += part + filler(97 + 40 * k, k)
open("embedded.dat", "wb").write(data)
PY

#!/usr/bin/env python3
"""kvlcli convert under Wine, its WAVE files read back by ffmpeg and sox.

A directory tree of mixed items (PCM WAVE files of several layouts, a Maxis
XA file when kvl-testgen is built, a data file with a WAVE item inside it and
a file with no item) is converted in one run with the shipped plug-ins.
Each output must hold exactly the source's PCM as ffmpeg and sox decode it;
the compressed wave formats the installed codecs offer must state every
frame in their "fact" chunk and decode in ffmpeg and sox to at least that
many frames, the last partial codec block included. A conversion whose
WAVE file would pass 4 GB fails and leaves nothing.

With --large only the 4 GB case runs (it writes 4 GB before it fails, so it
has a test and a time limit of its own).

usage: convert_peer_test.py --dist DIST --wine-run WINE_RUN [--testgen EXE] [--large]
"""
import argparse
import math
import os
import shutil
import struct
import subprocess
import sys
import tempfile

from cli_test_checks import check, finish


def wave_file(path, rate, channels, bits, pcm):
    fmt = struct.pack("<HHIIHH", 1, channels, rate, rate * channels * bits // 8, channels * bits // 8, bits)
    body = b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(pcm)) + pcm
    if len(pcm) & 1:
        body += b"\0"
    data = b"RIFF" + struct.pack("<I", len(body)) + body
    with open(path, "wb") as f:
        f.write(data)
    return data


def signal16(frames, channels, step):
    return b"".join(
        struct.pack("<h", int(12000 * math.sin(i * step * (c + 1)))) for i in range(frames) for c in range(channels))


def chunks(data):
    """The RIFF WAVE chunks as {id: (offset, bytes)}; the first of each id."""
    found = {}
    at = 12
    while at + 8 <= len(data):
        cid, size = data[at:at + 4], struct.unpack("<I", data[at + 4:at + 8])[0]
        found.setdefault(cid, (at, data[at + 8:at + 8 + size]))
        at += 8 + size + (size & 1)
    return found


def ffmpeg_pcm(path, sample_format):
    return subprocess.run(["ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", sample_format, "-"],
                          check=True, capture_output=True).stdout


def sox_pcm(path, bits, encoding):
    return subprocess.run(["sox", path, "-t", "raw", "-b", str(bits), "-e", encoding, "-"],
                          check=True, capture_output=True).stdout


def kvlcli(args, work):
    cmd = ["bash", ARGS.wine_run, os.path.join(ARGS.dist, "kvlcli.exe"), "--ini", "kvl.ini"] + args
    result = subprocess.run(cmd, cwd=work, capture_output=True, text=True, errors="replace")
    return result.returncode, result.stdout.replace("\r\n", "\n"), result.stderr.replace("\r\n", "\n")


def make_tree(work):
    tree = os.path.join(work, "tree")
    os.makedirs(os.path.join(tree, "sub", "deeper"))
    sources = {}  # output title -> (PCM, ffmpeg format, sox bits, sox encoding)
    pcm8 = bytes((i * 7 + i // 300) & 0xFF for i in range(30001))
    wave_file(os.path.join(tree, "mono8.wav"), 11025, 1, 8, pcm8)
    sources["mono8"] = (pcm8, "u8", 8, "unsigned-integer")
    stereo = signal16(50000, 2, 0.01)
    wave_file(os.path.join(tree, "sub", "stereo16.wav"), 44100, 2, 16, stereo)
    sources["stereo16"] = (stereo, "s16le", 16, "signed-integer")
    mono = signal16(16001, 1, 0.07)
    wave_file(os.path.join(tree, "sub", "deeper", "mono16.wav"), 22050, 1, 16, mono)
    sources["mono16"] = (mono, "s16le", 16, "signed-integer")
    # A data file with a WAVE item after 5000 bytes of other data.
    inner = bytes((i * 13) & 0xFF for i in range(4000))
    item = wave_file(os.path.join(work, "inner.wav"), 8000, 1, 8, inner)
    with open(os.path.join(tree, "sub", "game.dat"), "wb") as f:
        f.write(bytes((i * 31 + 5) & 0x7F for i in range(5000)) + item + b"\x11" * 777)
    sources["game.dat"] = (inner, "u8", 8, "unsigned-integer")
    with open(os.path.join(tree, "readme.txt"), "w") as f:
        f.write("no audio here\n")
    if ARGS.testgen:
        xa = os.path.join(tree, "music.xa")
        subprocess.run([ARGS.testgen, "xa", xa, "--rate", "22050", "--channels", "2", "--seconds", "1.5"], check=True)
        sources["music"] = (ffmpeg_pcm(xa, "s16le"), "s16le", 16, "signed-integer")
    return tree, sources


def test_tree_batch(work):
    tree, sources = make_tree(work)
    code, out, err = kvlcli(["convert", "tree", "-o", "out", "--all", "--quiet"], work)
    check(code == 0, "batch exit status %d: %s" % (code, err))
    written = sorted(os.listdir(os.path.join(work, "out")))
    expected = sorted(t + ".wav" if not t.endswith(".dat") else t.split(".")[0] + ".wav" for t in sources)
    check(written == expected, "batch outputs %s, expected %s" % (written, expected))
    check(out.endswith("Converted %d, skipped 0, failed 0, damaged 0.\n" % len(sources)), "batch summary: " + out)
    for title, (pcm, fmt, bits, encoding) in sources.items():
        path = os.path.join(work, "out", title.split(".")[0] + ".wav")
        if not os.path.exists(path):
            continue
        data = open(path, "rb").read()
        check(struct.unpack("<I", data[16:20])[0] == 18 and data[36:38] == b"\0\0", title + ": fmt chunk of 18 bytes")
        check(data[38:42] == b"data" and struct.unpack("<I", data[42:46])[0] == len(pcm), title + ": data size")
        check(struct.unpack("<I", data[4:8])[0] == len(data) - 8, title + ": RIFF size")
        check(len(data) == 46 + len(pcm) + (len(pcm) & 1), title + ": file size with pad byte")
        check(ffmpeg_pcm(path, fmt) == pcm, title + ": ffmpeg reads different PCM")
        check(sox_pcm(path, bits, encoding) == pcm, title + ": sox reads different PCM")
    # The same run again numbers the names instead of replacing the files.
    code, out, _ = kvlcli(["convert", "tree/mono8.wav", "-o", "out", "--quiet"], work)
    check(code == 0 and out.strip().endswith("Converted 1, skipped 0, failed 0, damaged 0."), "second run: " + out)
    check(os.path.exists(os.path.join(work, "out", "mono80001.wav")), "second run numbers the name")


def test_compressed(work):
    frames = 30000
    pcm = signal16(frames, 1, 0.02)
    wave_file(os.path.join(work, "c.wav"), 22050, 1, 16, pcm)
    samples = struct.unpack("<%dh" % frames, pcm)
    decoded_any = False
    for tag, name, sox_encoding in [(0x11, "ima", "signed-integer"), (6, "alaw", "signed-integer"),
                                    (7, "mulaw", "signed-integer"), (2, "msadpcm", "signed-integer"),
                                    (0x31, "gsm", "signed-integer")]:
        out = os.path.join(work, name + ".wav")
        code, stdout, err = kvlcli(["convert", "c.wav", "-o", name + ".wav", "--tag", hex(tag), "--quiet"], work)
        if code != 0:
            print("wave format 0x%X not encoded here: %s" % (tag, err.strip().splitlines()[:1]))
            check(not os.path.exists(out), "0x%X: a failed conversion left a file" % tag)
            continue
        data = open(out, "rb").read()
        found = chunks(data)
        check(b"fmt " in found and b"fact" in found and b"data" in found, "0x%X: fmt, fact and data chunks" % tag)
        check(struct.unpack("<H", found[b"fmt "][1][:2])[0] == tag, "0x%X: format tag" % tag)
        fact = struct.unpack("<I", found[b"fact"][1])[0]
        check(fact == frames, "0x%X: fact %d of %d frames" % (tag, fact, frames))
        check(struct.unpack("<I", data[4:8])[0] == len(data) - 8, "0x%X: RIFF size" % tag)
        for reader, got in (("ffmpeg", ffmpeg_pcm(out, "s16le")), ("sox", sox_pcm(out, 16, sox_encoding))):
            count = len(got) // 2
            check(fact <= count < fact + 1100, "0x%X: %s decodes %d frames, fact says %d" % (tag, reader, count, fact))
            if tag in (6, 7) and count == frames:
                back = struct.unpack("<%dh" % count, got)
                worst = max(abs(a - b) - abs(a) // 16 for a, b in zip(samples, back))
                check(worst <= 16, "0x%X: %s samples differ by more than the law's step" % (tag, reader))
        decoded_any = True
    check(decoded_any, "no compressed wave format could be written")


def snr_db(wanted, got):
    signal = sum(a * a for a in wanted)
    noise = sum((a - b) * (a - b) for a, b in zip(wanted, got))
    return 10 * math.log10(signal / max(noise, 1))


def test_ima_tail(work):
    """IMA ADPCM codes whole blocks: a tail shorter than one block (and a
    sound shorter than one block) is padded for the codec, the fact chunk
    keeps the real frame count, and the tail's audio is in the file."""
    folder = os.path.join(work, "ima")
    os.makedirs(folder)
    cases = {}
    for frames in (1000, 10001):
        for rate, channels in ((22050, 1), (44100, 2)):
            name = "t%d_%d_%d" % (frames, rate, channels)
            pcm = signal16(frames, channels, 0.03)
            wave_file(os.path.join(folder, name + ".wav"), rate, channels, 16, pcm)
            cases[name] = (frames, channels, struct.unpack("<%dh" % (frames * channels), pcm))
    code, out, err = kvlcli(["convert", "ima", "-o", "ima_out", "--tag", "0x11", "--quiet"], work)
    if code != 0 and "No installed codec" in err:
        print("IMA ADPCM is not encoded here: " + err.strip())
        return
    check(code == 0 and "Converted %d, skipped 0, failed 0, damaged 0." % len(cases) in out,
          "IMA batch: status %d: %s %s" % (code, out, err))
    for name, (frames, channels, samples) in sorted(cases.items()):
        path = os.path.join(work, "ima_out", name + ".wav")
        if not check(os.path.exists(path), name + ": no output"):
            continue
        found = chunks(open(path, "rb").read())
        fact = struct.unpack("<I", found[b"fact"][1])[0] if b"fact" in found else -1
        check(fact == frames, "%s: fact %d, %d frames went in" % (name, fact, frames))
        check(len(found.get(b"data", (0, b""))[1]) > 0, name + ": empty data chunk")
        for reader, got in (("ffmpeg", ffmpeg_pcm(path, "s16le")), ("sox", sox_pcm(path, 16, "signed-integer"))):
            count = len(got) // 2 // channels
            check(count >= frames, "%s: %s decodes %d frames of %d" % (name, reader, count, frames))
            decoded = struct.unpack("<%dh" % (min(count, frames) * channels), got[:min(count, frames) * channels * 2])
            tail = 800 * channels  # within the last, padded block
            check(snr_db(samples[-tail:], decoded[-tail:]) > 10, "%s: %s decodes another tail" % (name, reader))


def voc_of_silence(path, blocks):
    """A VOC file of one short 48000 Hz 16-bit stereo sound block, then
    `blocks` silence blocks of 65536 frames at the slowest rate: each
    expands to about 3.2 MB of PCM at the sound's rate."""
    header = b"Creative Voice File\x1a" + struct.pack("<HHH", 26, 0x010A, 0x1129)
    sound = struct.pack("<IBBHI", 48000, 16, 2, 4, 0) + b"\0" * 400
    body = bytes([9]) + struct.pack("<I", len(sound))[:3] + sound
    body += (bytes([3]) + struct.pack("<I", 3)[:3] + struct.pack("<HB", 0xFFFF, 0)) * blocks
    with open(path, "wb") as f:
        f.write(header + body + b"\0")


def test_too_large(work):
    """A WAVE file cannot describe more than 4 GB: the conversion stops
    before a size field would wrap, says so, and leaves no file."""
    voc_of_silence(os.path.join(work, "silence.voc"), 2000)
    out_dir = os.path.join(work, "large")
    code, out, err = kvlcli(["convert", "silence.voc", "-o", "large", "--quiet"], work)
    check(code == 1, "4 GB: exit status %d" % code)
    check("would be larger than 4 GB" in err and "silence.wav" in err, "4 GB: message: " + err.strip()[-300:])
    check("Converted 0, skipped 0, failed 1, damaged 0." in out, "4 GB: summary: " + out)
    left = os.listdir(out_dir) if os.path.isdir(out_dir) else []
    check(left == [], "4 GB: files left behind: %s" % left)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", required=True)
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--testgen")
    parser.add_argument("--large", action="store_true", help="only the conversion that would pass 4 GB")
    ARGS = parser.parse_args()
    if ARGS.testgen and not os.path.exists(ARGS.testgen):
        print("kvl-testgen not built; no XA item in the tree")
        ARGS.testgen = None
    for tool in ("ffmpeg", "sox"):
        if shutil.which(tool) is None:
            print(tool + " is not installed (tools/make/deps.sh installs it)")
            return 1
    work = tempfile.mkdtemp(prefix="kvl_convert_peer_")
    try:
        plugins = os.path.join(ARGS.dist, "Plugins")
        with open(os.path.join(work, "kvl.ini"), "w", newline="\r\n") as f:
            f.write("[PluginDirectories]\nAFPlugins=Z:%s\nRFPlugins=Z:%s\n" % (plugins, plugins))
        if ARGS.large:
            test_too_large(work)
        else:
            test_tree_batch(work)
            test_compressed(work)
            test_ima_tail(work)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())

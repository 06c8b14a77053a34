#!/usr/bin/env python3
"""Whole-command figures of the native kvlcli beside its peers, in one run.

  decode    kvlcli decode F -o out.wav  against  ffmpeg -i F out.wav, for
            long items of every format both read (kvl-testgen writes them)
  scan      kvlcli scan of a folder of 10000 small files (every 50th with a
            WAVE item inside) against ripgrep on one core and on all,
            searching the ID strings RIFF, XAI\\0 and XAJ\\0
  scan 1 GB kvlcli scan of one 1 GB file of random bytes with items inside
            against ripgrep (all cores, its default)
  extract   kvlcli extract freedm.wad (Debian package freedm) against
            deutex -extract, which also converts the graphics and sounds
  convert   kvlcli convert of a folder of WAVE and XA files against a shell
            loop running ffmpeg once per file

Wall time, best of ROUNDS, every command writing into a fresh folder.

  native_peers.py [--rounds N] [--dist dist/linux] [--testgen EXE]
"""
import argparse
import os
import random
import shutil
import struct
import subprocess
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
FREEDM = "/usr/share/games/doom/freedm.wad"
# The WAVE item inside the big file.
PCM = bytes((i * 37) & 0xFF for i in range(800))
ITEM_BODY = (b"WAVE" + b"fmt " + struct.pack("<I", 16) + struct.pack("<HHIIHH", 1, 1, 8000, 8000, 1, 8) + b"data" +
             struct.pack("<I", len(PCM)) + PCM)
ITEM = b"RIFF" + struct.pack("<I", len(ITEM_BODY)) + ITEM_BODY
DEUTEX = shutil.which("deutex") or "/usr/games/deutex"


def best(command, rounds, cwd, prepare=None, shell=False):
    times = []
    for _ in range(rounds):
        if prepare:
            prepare()
        start = time.perf_counter()
        subprocess.run(command, cwd=cwd, shell=shell, check=False, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL)
        times.append(time.perf_counter() - start)
    return min(times)


def fresh(path):
    def make():
        shutil.rmtree(path, ignore_errors=True)
        os.makedirs(path)
    return make


def row(what, ours, peer, peer_name):
    print("%-34s kvlcli %7.3f s   %-18s %7.3f s   ratio %.2f" % (what, ours, peer_name, peer, ours / peer))


def decode(work, args):
    items = {
        "WAVE PCM 16-bit stereo, 10 min": ["wav", "long.wav", "--rate", "44100", "--channels", "2", "--bits",
                                           "16", "--seconds", "600"],
        "WAVE PCM 8-bit mono, 10 min": ["wav", "long8.wav", "--rate", "22050", "--channels", "1", "--bits", "8",
                                        "--seconds", "600"],
        "Maxis XA stereo, 10 min": ["xa", "long.xa", "--rate", "22050", "--channels", "2", "--seconds", "600"],
        "EA ADPCM (EAS) stereo, 10 min": ["eas", "long.eas", "--rate", "22050", "--channels", "2", "--seconds",
                                          "600"],
    }
    for what, gen in items.items():
        subprocess.run([args.testgen] + gen, cwd=work, check=True, stdout=subprocess.DEVNULL)
        name = gen[1]
        ours = best([args.kvlcli, "decode", name, "-o", "k.wav"], args.rounds, work)
        peer = best(["ffmpeg", "-v", "error", "-y", "-i", name, "-f", "wav", "f.wav"], args.rounds, work)
        row("decode " + what, ours, peer, "ffmpeg")


def scans(work, args):
    ids = os.path.join(work, "ids")
    with open(ids, "wb") as f:
        f.write(b"RIFF\nXAI\0\nXAJ\0\n")
    tree = os.path.join(work, "tree")
    subprocess.run(["python3", os.path.join(HERE, "many_files.py"), tree, "10000"], check=True)
    rg = ["rg", "-c", "-a", "-F", "-f", ids]
    subprocess.run(rg + [tree], stdout=subprocess.DEVNULL)  # the folder in the page cache
    ours = best([args.kvlcli, "scan", tree], args.rounds, work)
    row("scan 10000 files", ours, best(rg[:1] + ["-j1"] + rg[1:] + [tree], args.rounds, work), "rg -j1")
    row("scan 10000 files", ours, best(rg + [tree], args.rounds, work), "rg (all cores)")
    big = os.path.join(work, "big.bin")
    rng = random.Random(7)
    with open(big, "wb") as f:
        for _ in range(1024):
            block = bytearray(rng.randbytes(1 << 20).replace(b"RIFF", b"riff").replace(b"XA", b"xa"))
            block[4096:4096] = ITEM
            f.write(block[: 1 << 20])
    subprocess.run(["cat", big], stdout=subprocess.DEVNULL)
    row("scan 1 GB file", best([args.kvlcli, "scan", big], args.rounds, work), best(rg + [big], args.rounds, work),
        "rg (all cores)")


def extract(work, args):
    if not os.path.exists(FREEDM) or not os.path.exists(DEUTEX):
        print("extract: freedm.wad or deutex missing (Debian packages freedm and deutex)")
        return
    ours = best([args.kvlcli, "extract", FREEDM, "-o", "k"], args.rounds, work, fresh(os.path.join(work, "k")))
    peer = best([DEUTEX, "-doom2", os.path.dirname(FREEDM), "-dir", "d", "-extract", FREEDM], args.rounds, work,
                fresh(os.path.join(work, "d")))
    row("extract freedm.wad (3655 lumps)", ours, peer, "deutex")


def convert(work, args):
    folder = os.path.join(work, "in")
    os.makedirs(folder)
    subprocess.run([args.testgen, "wav", "seed16.wav", "--rate", "44100", "--channels", "2", "--bits", "16",
                    "--seconds", "60"], cwd=work, check=True, stdout=subprocess.DEVNULL)
    subprocess.run([args.testgen, "xa", "seed.xa", "--rate", "22050", "--channels", "2", "--seconds", "60"],
                   cwd=work, check=True, stdout=subprocess.DEVNULL)
    for n in range(20):
        shutil.copy(os.path.join(work, "seed16.wav"), os.path.join(folder, "s%02d.wav" % n))
        shutil.copy(os.path.join(work, "seed.xa"), os.path.join(folder, "x%02d.xa" % n))
    ours = best([args.kvlcli, "convert", "in", "-o", "k", "--overwrite", "--quiet"], args.rounds, work,
                fresh(os.path.join(work, "k")))
    loop = 'for f in in/*; do b=${f##*/}; ffmpeg -v error -y -i "$f" "f/${b%.*}.wav"; done'
    peer = best(["bash", "-c", loop], args.rounds, work, fresh(os.path.join(work, "f")))
    row("convert 40 files (20 WAVE, 20 XA)", ours, peer, "ffmpeg loop")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--dist", default="dist/linux")
    parser.add_argument("--testgen", default="build/native/tools/testgen/kvl-testgen")
    args = parser.parse_args()
    args.kvlcli = os.path.abspath(os.path.join(args.dist, "kvlcli"))
    args.testgen = os.path.abspath(args.testgen)
    load = open("/proc/loadavg").read().split()[:3]
    print("%d cores, load %s; best of %d rounds" % (os.cpu_count(), " ".join(load), args.rounds))
    with tempfile.TemporaryDirectory(prefix="kvl-bench-") as work:
        for step in (decode, scans, extract, convert):
            folder = os.path.join(work, step.__name__)
            os.makedirs(folder)
            step(folder, args)
            shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()

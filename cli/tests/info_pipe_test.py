#!/usr/bin/env python3
"""kvlcli info --json and decode -o - under Wine, with the shipped plug-ins.

Without --inputs, a folder of items of every format kvl-testgen writes (and
archives of each kind holding some) is made; "info --json" runs once over
all of them, its document is parsed by Python's json module and every item's
plug-ins, rate, channels, bits, byte length, member name and time are checked
against what the generator was told to write. A missing file and a file with
no item must be reported as errors while the others still are. Then
"decode -o -" is read from the pipe by sox and by Python's wave module and
must give the same samples as "decode -o file.wav".

The settings file names only the plug-in directories: archive plug-ins keep
their shipped AskSelect setting (on), and kvlcli must list every member all
the same. A GRP whose member is cut short reports the bytes it lacks.

With --inputs DIR (for example dist/win64/Demo), every file in DIR goes
through one "info --json" run instead: the document must parse and have the
documented shape, every item must open, each archive's members must be
those "list-members" lists, and files without items are listed
(a data file whose items are found only by scanning has none; a playlist in
DIR gives all of its items). --expect FILE.json also checks the items:
{"name relative to DIR": [{"audio": type, "resource": type, "rate": Hz,
"channels": n, "bits": n, "length": bytes, "time_ms": [lowest, highest] or
null, "member": name or null}, ...], ...}, one object per item in order.

usage: info_pipe_test.py --dist DIST --wine-run WINE_RUN [--testgen EXE]
                         [--inputs DIR [--expect FILE.json]]
Exit status 77 (skipped) when --inputs names a folder that does not exist.
"""
import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

from cli_test_checks import check, finish

SKIPPED = 77
ITEM_KEYS = {"index", "title", "audio_plugin", "resource_plugin", "resource_path", "member", "data_string",
             "start", "length", "missing_bytes", "time_ms", "format"}


def windows_path(path):
    return "Z:" + os.path.abspath(path)


def write_ini(path):
    """The shipped settings (archive plug-ins' AskSelect on): only the plug-in
    directories are named. kvlcli lists every member all the same."""
    plugins = windows_path(os.path.join(ARGS.dist, "Plugins"))
    lines = ["[PluginDirectories]", "AFPlugins=" + plugins, "RFPlugins=" + plugins]
    with open(path, "w", newline="\r\n") as f:
        f.write("\n".join(lines) + "\n")


def kvlcli(args, cwd, ini, **kwargs):
    cmd = ["bash", ARGS.wine_run, os.path.join(ARGS.dist, "kvlcli.exe"), "--ini", windows_path(ini)] + args
    return subprocess.run(cmd, cwd=cwd, capture_output=True, **kwargs)


# ---- the generated folder and what each item must report ----

def millis(frames, rate):
    """Frames as milliseconds, rounded to nearest as a multiply-divide does."""
    return (frames * 1000 + rate // 2) // rate


def item(audio, resource, rate, channels, bits, length, frames=None, time=None, member=None, slack=0, missing=0):
    """One expected item. `frames` gives the time; `slack` frames of codec block padding are allowed;
    `missing` bytes of the item lie beyond the end of its file."""
    if frames is not None:
        time = [millis(frames, rate), millis(frames + slack, rate) + 1]
    return {"audio": audio, "resource": resource, "rate": rate, "channels": channels, "bits": bits,
            "length": length, "time_ms": time, "member": member, "missing": missing}


def wadsfx_lump(rate, samples):
    """A WAD sound lump: format 3, rate, 32-bit count, 8-bit unsigned samples."""
    return struct.pack("<HHI", 3, rate, len(samples)) + samples


def make_folder(work):
    """Writes the items; returns [(file name, [expected item] or "error")]."""
    folder = os.path.join(work, "items")
    os.makedirs(folder)
    size = lambda name: os.path.getsize(os.path.join(folder, name))
    gen = lambda *args: subprocess.run([ARGS.testgen] + [str(a) for a in args], cwd=folder, check=True)
    plain = []

    def whole(name, audio, rate, channels, bits, frames=None, slack=0, args=()):
        gen(*args)
        plain.append((name, [item(audio, "PLAIN", rate, channels, bits, size(name), frames, slack=slack)]))

    whole("w8.wav", "WAV", 11025, 2, 8, 5001, args=("wav", "w8.wav", "--rate", 11025, "--channels", 2, "--bits", 8,
                                                    "--frames", 5001))
    whole("w16.wav", "WAV", 44100, 1, 16, 30000, args=("wav", "w16.wav", "--rate", 44100, "--channels", 1,
                                                      "--frames", 30000))
    # XA codes 28 frames per block; the last block is padded.
    whole("x.xa", "XA", 22050, 2, 16, 22050, 28, args=("xa", "x.xa", "--rate", 22050, "--channels", 2,
                                                       "--frames", 22050))
    whole("xm.xa", "XA", 11025, 1, 16, 11111, 28, args=("xa", "xm.xa", "--rate", 11025, "--channels", 1,
                                                        "--frames", 11111, "--music"))
    whole("e.eas", "BNK", 22050, 1, 16, 20000, args=("eas", "e.eas", "--rate", 22050, "--channels", 1,
                                                     "--frames", 20000))
    whole("m.mgi", "MGI", 22050, 2, 16, 33075, args=("mgi", "m.mgi", "--frames", 33075))
    # CMP and APC code IMA ADPCM in blocks; the last one is padded.
    whole("c.cmp", "CMP", 22050, 1, 16, 20000, 64, args=("cmp", "c.cmp", "--rate", 22050, "--bits", 16,
                                                         "--frames", 20000))
    whole("c8.cmp", "CMP", 11025, 1, 8, 9000, 64, args=("cmp", "c8.cmp", "--rate", 11025, "--bits", 8,
                                                        "--frames", 9000))
    whole("a.apc", "APC", 22050, 2, 16, 20000, 64, args=("apc", "a.apc", "--rate", 22050, "--channels", 2,
                                                         "--frames", 20000))
    # 8000 Hz is exact in a VOC time constant (256 - 1000000 / 8000 = 131).
    whole("v.voc", "VOC", 8000, 1, 8, 8000, args=("voc", "v.voc", "--rate", 8000, "--channels", 1, "--bits", 8,
                                                  "--frames", 8000))
    whole("v16.voc", "VOC", 22050, 2, 16, 8000, args=("voc", "v16.voc", "--rate", 22050, "--channels", 2,
                                                      "--bits", 16, "--frames", 8000))
    # Without the optional walk through the movie an MVE soundtrack has no time.
    whole("mv.mve", "MVE", 22050, 2, 16, args=("mve", "mv.mve", "--rate", 22050, "--channels", 2, "--bits", 16,
                                               "--frames", 22050, "--compressed"))
    whole("mv8.mve", "MVE", 11025, 1, 8, args=("mve", "mv8.mve", "--rate", 11025, "--channels", 1, "--bits", 8,
                                               "--frames", 11025))
    whole("f.fst", "FST", 22050, 1, 16, 22050, args=("fst", "f.fst", "--rate", 22050, "--bits", 16,
                                                     "--frames", 22050))
    whole("f8.fst", "FST", 11025, 1, 8, 11025, args=("fst", "f8.fst", "--rate", 11025, "--bits", 8,
                                                     "--frames", 11025))
    expected = list(plain)

    lump = wadsfx_lump(11025, bytes((i * 5) & 0xFF for i in range(3001)))
    with open(os.path.join(folder, "lump.raw"), "wb") as f:
        f.write(lump)
    odd_name = b'Q\x01"\\\xe9.WAV'  # control character, quote, backslash, a byte that is no UTF-8
    w8, xa = (size("w8.wav"), "WAV", 11025, 2, 8, 5001), (size("x.xa"), "XA", 22050, 2, 16, 22050)

    def member_item(resource, member, form, slack=0):
        length, audio, rate, channels, bits, frames = form
        return item(audio, resource, rate, channels, bits, length, frames, member=member, slack=slack)

    archives = [
        ("arc.grp", "GRP", ["0/S1.WAV", "1/S2.XA"]),
        ("arc.wad", "WAD", ["0/S1.WAV", "1/S2.XA"]),
        ("arc.dsnd", "DSND", ["0/S1.WAV.raw", "1/S2.XA.raw"]),
        ("arc.pig", "DSND", ["0/S1.WAV.raw", "1/S2.XA.raw"]),
    ]
    for name, resource, members in archives:
        gen("archive", name.split(".")[1], name, "--member", "S1.WAV=w8.wav", "--member", "S2.XA=x.xa")
        expected.append((name, [member_item(resource, members[0], w8), member_item(resource, members[1], xa, 28)]))
    # A GRP whose last member is cut 1000 bytes short.
    gen("archive", "grp", "cut.grp", "--member", "S1.WAV=w8.wav", "--member", "S2.WAV=w16.wav")
    with open(os.path.join(folder, "cut.grp"), "r+b") as f:
        f.truncate(size("cut.grp") - 1000)
    expected.append(("cut.grp", [member_item("GRP", "0/S1.WAV", w8),
                                 item("WAV", "GRP", 44100, 1, 16, size("w16.wav"), 30000, member="1/S2.WAV",
                                      missing=1000)]))
    gen("archive", "wad", "sfx.wad", "--member", "DSPISTOL=lump.raw")
    expected.append(("sfx.wad", [item("WADSFX", "WAD", 11025, 1, 8, len(lump), 3001, member="0/DSPISTOL")]))
    # CLU members are CLU ADPCM sounds: a 2-byte predictor, then one byte per 22050 Hz sample.
    gen("archive", "clu", "arc.clu", "--member", "S1=w8.wav", "--member", "S2=lump.raw")
    expected.append(("arc.clu", [item("CLUSFX", "CLU", 22050, 1, 16, size("w8.wav"), size("w8.wav") - 2,
                                      member="00000000.CLUSFX"),
                                 item("CLUSFX", "CLU", 22050, 1, 16, len(lump), len(lump) - 2,
                                      member="00000001.CLUSFX")]))
    subprocess.run([ARGS.testgen, "archive", "grp", "odd.grp", b"--member", odd_name + b"=w8.wav"], cwd=folder,
                   check=True)
    expected.append(("odd.grp", [member_item("GRP", "ODD-NAME", w8)]))
    with open(os.path.join(folder, "readme.txt"), "w") as f:
        f.write("no audio here\n")
    expected += [("readme.txt", "error"), ("missing.wav", "error")]
    return folder, expected


# ---- checking the document ----

def check_shape(doc):
    """The documented shape; returns the file entries."""
    if not check(isinstance(doc, dict) and doc.get("version") == 1 and isinstance(doc.get("files"), list),
                 "document: version 1 and a files array"):
        return []
    for entry in doc["files"]:
        path = entry.get("path")
        check(isinstance(path, str) and isinstance(entry.get("items"), list), "file entry: path and items")
        check(set(entry) <= {"path", "items", "error"}, "%s: unknown keys %s" % (path, set(entry)))
        check("error" not in entry or isinstance(entry["error"], str), "%s: error is a string" % path)
        for it in entry.get("items", []):
            where = "%s item %s" % (path, it.get("index"))
            check(set(it) - {"error"} == ITEM_KEYS, "%s: keys %s" % (where, sorted(it)))
            check(all(isinstance(it.get(k), str) for k in ("title", "resource_path", "data_string")), where + ": texts")
            check(it.get("member") is None or isinstance(it.get("member"), str), where + ": member")
            for key in ("audio_plugin", "resource_plugin"):
                plugin = it.get(key) or {}
                check(isinstance(plugin.get("type"), str) and "description" in plugin, "%s: %s" % (where, key))
            check(isinstance((it.get("resource_plugin") or {}).get("archive"), bool), where + ": archive flag")
            check(all(isinstance(it.get(k), int) and it[k] >= 0 for k in ("start", "length", "missing_bytes")),
                  where + ": range")
            check(it.get("time_ms") is None or (isinstance(it["time_ms"], int) and it["time_ms"] >= 0),
                  where + ": time_ms")
            fmt = it.get("format")
            if fmt is None:
                check(isinstance(it.get("error"), str), where + ": no format without an error")
            else:
                check("error" not in it and fmt.get("rate", 0) > 0 and fmt.get("channels", 0) > 0 and
                      fmt.get("bits") in (8, 16), where + ": format %s" % fmt)
    return doc["files"]


def check_item(name, got, want):
    where = "%s item %d" % (name, got["index"])
    check(got["audio_plugin"]["type"] == want["audio"], "%s: audio plug-in %s" % (where, got["audio_plugin"]))
    check(got["resource_plugin"]["type"] == want["resource"], "%s: resource plug-in %s" % (where,
                                                                                          got["resource_plugin"]))
    check(got["audio_plugin"]["description"] is not None, where + ": audio plug-in loaded")
    check(got["resource_plugin"]["archive"] == (want["member"] is not None), where + ": archive flag")
    fmt = got["format"] or {}
    check((fmt.get("rate"), fmt.get("channels"), fmt.get("bits")) == (want["rate"], want["channels"], want["bits"]),
          "%s: format %s, generator wrote %d Hz, %d ch, %d bits" % (where, fmt, want["rate"], want["channels"],
                                                                     want["bits"]))
    check(got["start"] == 0 and got["length"] == want["length"],
          "%s: start %d length %d, expected 0 and %d" % (where, got["start"], got["length"], want["length"]))
    time = want["time_ms"]
    if time is None:
        check(got["time_ms"] is None, "%s: time %s, expected null" % (where, got["time_ms"]))
    else:
        check(got["time_ms"] is not None and time[0] <= got["time_ms"] <= time[1],
              "%s: time %s ms, expected %d..%d" % (where, got["time_ms"], time[0], time[1]))
    check(got["missing_bytes"] == want.get("missing", 0),
          "%s: %d bytes missing, expected %d" % (where, got["missing_bytes"], want.get("missing", 0)))
    if want["member"] == "ODD-NAME":
        member = got["member"] or ""
        check(member.startswith('0/Q\x01"\\') and member.endswith(".WAV"), "%s: member %r" % (where, member))
    else:
        check(got["member"] == want["member"], "%s: member %r, expected %r" % (where, got["member"], want["member"]))


def run_info(folder, names, ini):
    result = kvlcli(["info", "--json"] + names, folder, ini)
    try:
        doc = json.loads(result.stdout.decode("utf-8"))
    except (UnicodeDecodeError, json.JSONDecodeError) as e:
        check(False, "info --json is no UTF-8 JSON document: %s\n%r" % (e, result.stdout[:400]))
        return result.returncode, []
    files = check_shape(doc)
    check(len(files) == len(names), "info reported %d files for %d names" % (len(files), len(names)))
    return result.returncode, files


def test_generated_info(work, ini):
    folder, expected = make_folder(work)
    code, files = run_info(folder, [name for name, _ in expected], ini)
    check(code == 1, "exit status %d with a missing file and one without items" % code)
    for (name, want), entry in zip(expected, files):
        if want == "error":
            check("error" in entry and entry["items"] == [], "%s: reported as an error: %s" % (name, entry))
            continue
        if not check("error" not in entry and len(entry["items"]) == len(want),
                     "%s: %d items, expected %d (%s)" % (name, len(entry["items"]), len(want), entry.get("error"))):
            continue
        for got, item_want in zip(entry["items"], want):
            check_item(name, got, item_want)
    print("info --json: %d files, %d items checked" % (len(files), sum(len(w) for _, w in expected if w != "error")))
    # Plain text: one block per item, the other files still reported.
    result = kvlcli(["info", "x.xa", "missing.wav", "arc.grp"], folder, ini, text=True, errors="replace")
    blocks = [b for b in result.stdout.replace("\r\n", "\n").split("\n\n") if b.strip()]
    check(result.returncode == 1 and len(blocks) == 3, "plain info: status %d, %d blocks" % (result.returncode,
                                                                                           len(blocks)))
    check(all("format:           " in b and "audio plug-in:" in b for b in blocks), "plain info blocks: " +
          result.stdout)
    check("missing.wav" in result.stderr, "plain info names the missing file on standard error")
    return folder


# ---- decode -o - ----

def sox_samples(source, data=None):
    """Raw samples as sox reads a WAVE file or, with `data`, a WAVE stream on its standard input."""
    return subprocess.run(["sox", "-t", "wav", source, "-t", "raw", "-"], input=data, check=True,
                          capture_output=True).stdout


def test_decode_pipe(folder, ini):
    cases = [("w8.wav", []), ("x.xa", []), ("c8.cmp", []), ("mv.mve", []), ("arc.grp", ["--item", "2"])]
    for name, extra in cases:
        out = "piped_%s.wav" % name.replace(".", "_")
        check(kvlcli(["decode", name, "-o", out] + extra, folder, ini).returncode == 0, name + ": decode to a file")
        reference = os.path.join(folder, out)
        if not os.path.exists(reference):
            continue
        cmd = ["bash", ARGS.wine_run, os.path.join(ARGS.dist, "kvlcli.exe"), "--ini", windows_path(ini),
               "decode", name, "-o", "-"] + extra
        # sox and Python's wave module each read the stream straight from the pipe.
        shell = " ".join("'%s'" % a for a in cmd) + " | sox -t wav - -t raw -"
        piped = subprocess.run(["bash", "-o", "pipefail", "-c", shell], cwd=folder, capture_output=True)
        check(piped.returncode == 0, "%s: kvlcli | sox failed: %s" % (name, piped.stderr[-300:]))
        check(piped.stdout == sox_samples(reference), name + ": sox reads other samples from the pipe")
        proc = subprocess.Popen(cmd, cwd=folder, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        with wave.open(proc.stdout, "rb") as w:
            params, frames = w.getparams(), w.readframes(w.getnframes())
        rest = proc.stdout.read()
        proc.wait()
        with wave.open(reference, "rb") as w:
            check((params, frames) == (w.getparams(), w.readframes(w.getnframes())),
                  name + ": wave module reads another stream from the pipe")
        check(proc.returncode == 0 and len(rest) <= 1, "%s: %d bytes after the data (pad byte at most)" % (name,
                                                                                                          len(rest)))
    print("decode -o -: %d items read from the pipe by sox and wave" % len(cases))
    # A failure writes nothing at all to standard output.
    result = kvlcli(["decode", "readme.txt", "-o", "-"], folder, ini)
    check(result.returncode == 1 and result.stdout == b"" and b"No playable item" in result.stderr,
          "decode -o - of a file without items: status %d, %d bytes out" % (result.returncode, len(result.stdout)))


# ---- a folder given by the caller ----

def test_folder(folder, ini, expect_path):
    names = sorted(os.path.relpath(os.path.join(d, f), folder) for d, _, fs in os.walk(folder) for f in fs)
    code, files = run_info(folder, names, ini)
    expected = json.load(open(expect_path)) if expect_path else {}
    empty, items = [], 0
    for name, entry in zip(names, files):
        if "error" in entry:
            empty.append(name)
            check("No playable item found" in entry["error"], "%s: %s" % (name, entry["error"]))
        for got in entry["items"]:
            items += 1
            check(got["format"] is not None, "%s item %d cannot be opened: %s" % (name, got["index"], got.get("error")))
        for got, want in zip(entry["items"], expected.get(name, [])):
            check_item(name, got, want)
        if name in expected:
            check(len(entry["items"]) == len(expected[name]), "%s: %d items" % (name, len(entry["items"])))
    check(code == (1 if empty else 0), "exit status %d with %d files without items" % (code, len(empty)))
    check(items > 0, "no item in " + folder)
    # Every archive lists every member, under the shipped settings too.
    for name, entry in zip(names, files):
        members = [got["member"] for got in entry["items"] if got["resource_plugin"]["archive"]]
        if not members or name.lower().endswith(".zpl"):
            continue
        result = kvlcli(["list-members", name], folder, ini, text=True, errors="replace")
        listed = [line.split("\t")[1] for line in result.stdout.replace("\r\n", "\n").splitlines() if line]
        check(result.returncode == 0 and sorted(listed) == sorted(members),
              "%s: list-members gives %s, info %s (%s)" % (name, listed, members, result.stderr.strip()))
    print("%d files, %d items; without items (found only by scanning, or no audio): %s" %
          (len(names), items, ", ".join(empty) or "none"))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", required=True)
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--testgen")
    parser.add_argument("--inputs")
    parser.add_argument("--expect")
    ARGS = parser.parse_args()
    if ARGS.inputs and not os.path.isdir(ARGS.inputs):
        print("no folder %s: skipped" % ARGS.inputs)
        return SKIPPED
    ARGS.dist = os.path.abspath(ARGS.dist)
    ARGS.wine_run = os.path.abspath(ARGS.wine_run)
    ARGS.testgen = ARGS.testgen and os.path.abspath(ARGS.testgen)
    if not ARGS.inputs and not (ARGS.testgen and os.path.exists(ARGS.testgen)):
        print("kvl-testgen is not built (build the native flavour)")
        return 1
    if shutil.which("sox") is None:
        print("sox is not installed (tools/make/deps.sh installs it)")
        return 1
    work = tempfile.mkdtemp(prefix="kvl_info_pipe_")
    try:
        ini = os.path.join(work, "kvl.ini")
        write_ini(ini)
        if ARGS.inputs:
            test_folder(os.path.abspath(ARGS.inputs), ini, ARGS.expect)
        else:
            folder = test_generated_info(work, ini)
            test_decode_pipe(folder, ini)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""kvlcli writing to a disk that takes no more bytes, under Wine.

The output file may not grow past 100 KB (the file size limit of the
process, which the system enforces as a full disk would: the write fails).
A 200 KB item is still gathered in memory when its file is finished, so the
system refuses it at that last write. Each command must say that writing
failed (and why: not an error code left from an earlier call), exit 1 and
leave nothing in the output directory: raw saving, conversion to WAVE and
extraction from an archive.

usage: write_failure_test.py --dist DIST --wine-run WINE_RUN
"""
import argparse
import os
import resource
import shutil
import signal
import struct
import subprocess
import sys
import tempfile

from cli_test_checks import check, finish

LIMIT = 100000
ITEM = bytes((i * 7 + i // 251) & 0xFF for i in range(200000))


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def wave_file(path, pcm):
    fmt = struct.pack("<HHIIHH", 1, 1, 22050, 22050, 1, 8)
    body = b"WAVE" + b"fmt " + struct.pack("<I", 16) + fmt + b"data" + struct.pack("<I", len(pcm)) + pcm
    with open(path, "wb") as f:
        f.write(b"RIFF" + struct.pack("<I", len(body)) + body)


def grp_file(path, name, data):
    with open(path, "wb") as f:
        f.write(b"Quillowmarsh" + struct.pack("<I", 1) + name.ljust(12, b"\0") + struct.pack("<I", len(data)) + data)


def limited():
    """In the child: writes past LIMIT fail (instead of ending the process)."""
    signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
    resource.setrlimit(resource.RLIMIT_FSIZE, (LIMIT, LIMIT))


def kvlcli(args, work, limit):
    cmd = ["bash", ARGS.wine_run, os.path.join(ARGS.dist, "kvlcli.exe"), "--ini", windows_path(
        os.path.join(work, "kvl.ini"))] + args
    result = subprocess.run(cmd, cwd=work, capture_output=True, text=True, errors="replace",
                            preexec_fn=limited if limit else None)
    return result.returncode, result.stdout.replace("\r\n", "\n"), result.stderr.replace("\r\n", "\n")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", required=True)
    parser.add_argument("--wine-run", required=True)
    ARGS = parser.parse_args()
    work = tempfile.mkdtemp(prefix="kvl_write_failure_")
    try:
        plugins = windows_path(os.path.join(ARGS.dist, "Plugins"))
        with open(os.path.join(work, "kvl.ini"), "w", newline="\r\n") as f:
            f.write("[PluginDirectories]\nAFPlugins=%s\nRFPlugins=%s\n" % (plugins, plugins))
        song = os.path.join(work, "song.wav")
        wave_file(song, ITEM)
        grp = os.path.join(work, "pack.grp")
        grp_file(grp, b"SONG.RAW", ITEM)
        # Started once without the limit, so that nothing of Wine's own is
        # first written under it.
        kvlcli(["plugins"], work, False)
        cases = [
            ("raw", ["convert", windows_path(song), "--raw", "--quiet", "-o"], "Failure writing file."),
            ("wav", ["convert", windows_path(song), "--quiet", "-o"], "Failure writing WAV file."),
            ("extract", ["extract", windows_path(grp), "-o"], "Cannot write "),
        ]
        for name, args, message in cases:
            out = os.path.join(work, name)
            os.mkdir(out)
            code, stdout, stderr = kvlcli(args + [windows_path(out)], work, True)
            check(code == 1, "%s: exit code %d" % (name, code))
            check(message in stdout + stderr, "%s: no %r in\n%s%s" % (name, message, stdout, stderr))
            # Neither the create failure's words nor the error code of an
            # earlier call (a temporary file that "already exists").
            for wrong in ("Cannot create/open file", "exists"):
                check(wrong not in stdout + stderr, "%s: %r in\n%s%s" % (name, wrong, stdout, stderr))
            check(os.listdir(out) == [], "%s: left %s" % (name, os.listdir(out)))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())

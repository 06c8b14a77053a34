#!/usr/bin/env python3
"""An interrupted kvlcli run leaves no file behind.

kvlcli decodes a slow item (the test plug-in fake_audio takes 20 ms per
Decode) with its temporary folder set to a folder of the test's own; once
its files are there (the settings copy, the item's temporary file and, for
"-o -", the file staged for standard output), the test sends it SIGINT,
which Wine turns into the console's Ctrl+C event. kvlcli must say
"Interrupted." on standard error, end with a failure, and leave both the
temporary folder and the output folder empty.

usage: interrupt_test.py --dist DIST --wine-run WINE_RUN  (KVL_BUILD names the build tree)
"""
import argparse
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_test_checks import check, finish  # noqa: E402

WAIT_LIMIT = 60.0


def windows(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def slow_fake_item(pcm_bytes):
    """A fake audio item (tests/fakes/fake_format.h) in the slow decode mode."""
    return b"FAKEAUD1" + struct.pack("<IHHII", 8000, 1, 8, 4, pcm_bytes) + bytes([0x40]) * pcm_bytes


def kvlcli_pid(marker):
    """The process of the Wine program whose command line holds the marker."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/cmdline" % entry, "rb") as f:
                line = f.read().decode("utf-8", "replace")
        except OSError:
            continue
        if marker in line and "kvlcli.exe" in line and "cmd" not in line.split("\0")[0]:
            return int(entry)
    return None


def wait_for(condition):
    end = time.monotonic() + WAIT_LIMIT
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(0.01)
    return False


def interrupted_decode(args, work, output, decoding_in, files_then):
    temp = os.path.join(work, "temp")
    out = os.path.join(work, "out")
    for folder in (temp, out):
        shutil.rmtree(folder, ignore_errors=True)
        os.makedirs(folder)
    item = os.path.join(work, "slow.fak")
    # No quotes: Wine would escape them on the way to cmd (the paths hold no spaces).
    line = "set TEMP=%s&& set TMP=%s&& %s --ini %s decode %s -o %s" % (
        windows(temp), windows(temp), windows(os.path.join(args.dist, "kvlcli.exe")),
        windows(os.path.join(work, "KVL.ini")), windows(item), output(out))
    child = subprocess.Popen([args.wine_run, "cmd", "/c", line], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    watched = temp if decoding_in == "temp" else out
    started = wait_for(lambda: len(os.listdir(watched)) == files_then)
    pid = kvlcli_pid("slow.fak")
    check(started and pid is not None, "%s: kvlcli did not start decoding (files: %s)" % (output(out), os.listdir(watched)))
    if pid is not None:
        os.kill(pid, signal.SIGINT)
    stdout, stderr = child.communicate(timeout=WAIT_LIMIT)
    err = stderr.decode("utf-8", "replace").replace("\r\n", "\n")
    name = output(out)
    check(child.returncode != 0, "%s: exit status %d" % (name, child.returncode))
    check(err == "Interrupted.\n", "%s: standard error %r" % (name, err))
    check(os.listdir(temp) == [], "%s: left in the temporary folder: %s" % (name, os.listdir(temp)))
    check(os.listdir(out) == [], "%s: left in the output folder: %s" % (name, os.listdir(out)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", required=True)
    parser.add_argument("--wine-run", required=True)
    args = parser.parse_args()
    build = os.environ["KVL_BUILD"]
    work = tempfile.mkdtemp(prefix="kvl-interrupt-")
    try:
        plugins = os.path.join(work, "Plugins")
        os.makedirs(plugins)
        shutil.copy(os.path.join(args.dist, "Plugins", "rawfile.dll"), plugins)
        shutil.copy(os.path.join(build, "test-plugins", "fake_audio.dll"), plugins)
        with open(os.path.join(work, "KVL.ini"), "w") as f:
            f.write("[PluginDirectories]\r\nAFPlugins=%s\\\r\nRFPlugins=%s\\\r\n" % (windows(plugins), windows(plugins)))
        with open(os.path.join(work, "slow.fak"), "wb") as f:
            f.write(slow_fake_item(8 << 20))
        # "-o -": the settings copy, the staged file and its temporary file.
        interrupted_decode(args, work, lambda out: "-", "temp", 3)
        # A WAVE file: its temporary file beside it.
        interrupted_decode(args, work, lambda out: windows(os.path.join(out, "slow.wav")), "out", 1)
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""kvlcli writes standard output in blocks, whatever it is.

"list-members" of a GRP whose header claims 20000 entries prints 20000
lines; strace counts the system's writes that reach standard output when
it is /dev/null (a character device, which the C library treats as a
terminal), a pipe and a file. Each must take far fewer writes than there
are lines. Skipped (77) when strace is missing or not allowed.

usage: output_writes_test.py --dist DIST --wine-run WINE_RUN
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_test_checks import check, finish  # noqa: E402

LINES = 20000


def windows(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def writes_to(log, target):
    """The write calls in the strace log whose descriptor is `target`."""
    with open(log, errors="replace") as f:
        return sum(1 for line in f if ("write(" in line and "<%s>" % target in line))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", required=True)
    parser.add_argument("--wine-run", required=True)
    args = parser.parse_args()
    strace = shutil.which("strace")
    if strace is None or subprocess.run([strace, "-o", os.devnull, "true"]).returncode != 0:
        print("strace is missing or not allowed")
        return 77
    work = tempfile.mkdtemp(prefix="kvl-writes-")
    try:
        plugins = windows(os.path.join(args.dist, "Plugins"))
        ini = os.path.join(work, "KVL.ini")
        with open(ini, "w") as f:
            f.write("[PluginDirectories]\r\nAFPlugins=%s\\\r\nRFPlugins=%s\\\r\n" % (plugins, plugins))
        grp = os.path.join(work, "claims.grp")
        with open(grp, "wb") as f:
            f.write(b"Quillowmarsh" + struct.pack("<I", LINES) + bytes(16 * LINES))
        command = [args.wine_run, windows(os.path.join(args.dist, "kvlcli.exe")), "--ini", windows(ini),
                   "list-members", windows(grp)]
        log = os.path.join(work, "strace.txt")
        out_file = os.path.join(work, "out.txt")
        strace_command = [strace, "-f", "-y", "-e", "trace=write,writev", "-o", log] + command
        for name in ("/dev/null", "pipe", "file"):
            sink = None if name == "pipe" else open(os.devnull if name == "/dev/null" else out_file, "wb")
            child = subprocess.Popen(strace_command, stdout=sink if sink else subprocess.PIPE, stderr=subprocess.PIPE)
            # How strace -y names the descriptor of standard output.
            target = ("pipe:[%d]" % os.fstat(child.stdout.fileno()).st_ino if sink is None
                      else "/dev/null" if name == "/dev/null" else out_file)
            out, err = child.communicate()
            if sink is not None:
                sink.close()
            check(child.returncode == 0, "%s: exit status %d: %s" % (name, child.returncode, err))
            if sink is None:
                check(out.count(b"\n") == LINES, "pipe: %d lines" % out.count(b"\n"))
            count = writes_to(log, target)
            check(0 < count <= LINES // 20, "%s: %d writes for %d lines" % (name, count, LINES))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The native kvlcli and its plug-ins over the demo folder, in the native
tree (built with the sanitizers, so every command also runs the host core,
the platform layer and the plug-ins under them).

Each command's exit status, output and files are checked: the plug-ins
load from Plugins/ beside the program, playlists, probing, scanning,
listing and extracting members, converting (PCM, compressed WAVE items
through the native codecs; other targets refused by tag), decoding to a
pipe, an interrupted run leaving no temporary file, and the settings rule
in the help text.

usage: native_kvlcli_test.py --dist DIST --demo-tool KVL_DEMO
"""
import argparse
import os
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_test_checks import check, finish  # noqa: E402

DEMO_ITEMS = 36


def kvlcli(args, cwd, env=None):
    return subprocess.run([os.path.join(ARGS.dist, "kvlcli")] + args, cwd=cwd, capture_output=True, env=env)


def lines(result):
    return result.stdout.decode().splitlines()


def test_listings(demo):
    plugins = kvlcli(["plugins"], demo)
    check(plugins.returncode == 0 and len(lines(plugins)) == 17, "plugins lists 17: %r" % lines(plugins))
    check(all(line.endswith(".SO") for line in lines(plugins)), "plugins names the .so files")
    playlist = kvlcli(["list", "Demo.zpl"], demo)
    check(playlist.returncode == 0 and len(lines(playlist)) == 36, "list Demo.zpl: %d lines" % len(lines(playlist)))
    scan = kvlcli(["scan", "GameData.dat"], demo)
    check(scan.returncode == 0 and lines(scan)[-1:] == ["Found 15 files."], "scan finds 15: %r" % lines(scan)[-1:])
    probe = kvlcli(["probe", "Maxis.xa"], demo)
    check(probe.returncode == 0 and lines(probe)[0].startswith("XA\tPLAIN\t"), "probe Maxis.xa: %r" % lines(probe))
    missing = kvlcli(["probe", "missing.wav"], demo)
    check(missing.returncode == 1 and b"Cannot open file:" in missing.stderr and b"No such file" in missing.stderr,
          "a missing file is named with the system's reason: %r" % missing.stderr)


def test_members(demo, work):
    members = kvlcli(["list-members", "Demo.wad"], demo)
    listed = [line.split("\t") for line in lines(members)]
    check(members.returncode == 0 and len(listed) == 3, "list-members Demo.wad: %r" % listed)
    out = os.path.join(work, "members")
    extract = kvlcli(["extract", "Demo.wad", "-o", out], demo)
    check(extract.returncode == 0, "extract Demo.wad: %r" % extract.stderr)
    sizes = sorted(os.path.getsize(os.path.join(out, name)) for name in os.listdir(out)) if os.path.isdir(out) else []
    check(sizes == sorted(int(m[2]) for m in listed), "extracted sizes %r match the listing" % sizes)


def test_convert(demo, work):
    out = os.path.join(work, "wav")
    convert = kvlcli(["convert", "Demo.zpl", "-o", out, "--quiet"], demo)
    summary = [line for line in lines(convert) if line.startswith("Converted")]
    # The compressed WAVE items decode through the native codecs like the rest.
    check(convert.returncode == 0 and summary == ["Converted %d, skipped 0, failed 0, damaged 0." % DEMO_ITEMS],
          "convert Demo.zpl: %r" % summary)
    refused = [line for line in lines(convert) if "Compression of this WAV is not supported." in line]
    check(not refused, "no compressed item of the demo is refused: %r" % refused)
    names = os.listdir(out) if os.path.isdir(out) else []
    check(len(names) == DEMO_ITEMS and all(n.endswith(".wav") for n in names),
          "one WAVE file per converted item and nothing else: %r" % sorted(names)[:5])
    for name in ("IMA_ADPCM.wav", "MS_ADPCM.wav", "ALaw.wav", "MuLaw.wav"):
        decoded = kvlcli(["decode", name, "-o", os.path.join(work, "decoded-" + name)], demo)
        path = os.path.join(work, "decoded-" + name)
        check(decoded.returncode == 0 and os.path.exists(path) and os.path.getsize(path) > 44,
              "decode %s through the native codec: %r" % (name, decoded.stderr[-200:]))
    tagged = kvlcli(["convert", "Maxis.xa", "--tag", "2", "-o", os.path.join(work, "tagged")], demo)
    check(tagged.returncode == 2 and b"wave format 2" in tagged.stderr, "--tag 2 is refused by tag: %r" % tagged.stderr)
    check(not os.path.exists(os.path.join(work, "tagged")), "a refused target leaves nothing")


def test_decode_pipe(demo, work):
    piped = kvlcli(["decode", "PCM16_Stereo.wav", "-o", "-"], demo)
    written = kvlcli(["decode", "PCM16_Stereo.wav", "-o", os.path.join(work, "file.wav")], demo)
    with open(os.path.join(work, "file.wav"), "rb") as f:
        data = f.read()
    check(piped.returncode == 0 and written.returncode == 0, "decode exits 0")
    check(piped.stdout[:4] == b"RIFF" and piped.stdout == data, "decode -o - gives the file's bytes")


def test_interrupt(demo, work):
    """SIGINT while decode -o - waits on a full pipe: the settings copy and the
    decoded file in the temporary folder are deleted and the run says so."""
    temporary = os.path.join(work, "interrupt-tmp")
    os.mkdir(temporary)
    env = dict(os.environ, TMPDIR=temporary)
    run = subprocess.Popen([os.path.join(ARGS.dist, "kvlcli"), "decode", "PCM16_Stereo.wav", "-o", "-"], cwd=demo,
                           env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    deadline = time.monotonic() + 30
    # The copy first, then the decoded file; nobody reads the pipe, so the
    # copy to standard output stops once the pipe is full.
    while len(os.listdir(temporary)) < 2 and run.poll() is None and time.monotonic() < deadline:
        time.sleep(0.05)
    time.sleep(1)
    made = sorted(os.listdir(temporary))
    run.send_signal(signal.SIGINT)
    try:
        _, err = run.communicate(timeout=30)
    except subprocess.TimeoutExpired:
        run.kill()
        _, err = run.communicate()
    check(len(made) == 2, "the settings copy and the decoded file were made: %r" % made)
    check(run.returncode == 128 + signal.SIGINT and b"Interrupted." in err,
          "an interrupted run ends as interrupted: %r %r" % (run.returncode, err[-200:]))
    check(os.listdir(temporary) == [], "an interrupted run leaves nothing: %r" % os.listdir(temporary))


def test_help(demo, work):
    env = dict(os.environ, XDG_CONFIG_HOME=os.path.join(work, "config"))
    usage = kvlcli(["--help"], demo, env)
    text = usage.stdout.decode()
    check(usage.returncode == 0 and os.path.join(work, "config", "kavrel", "KVL.ini") in text,
          "help names the user's settings file: %r" % text[:400])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dist", required=True)
    parser.add_argument("--demo-tool", required=True)
    global ARGS
    ARGS = parser.parse_args()
    ARGS.dist = os.path.abspath(ARGS.dist)
    with tempfile.TemporaryDirectory(prefix="kvl-native-") as work:
        demo = os.path.join(work, "Demo")
        subprocess.run([ARGS.demo_tool, demo], check=True, capture_output=True)
        test_listings(demo)
        test_members(demo, work)
        test_convert(demo, work)
        test_decode_pipe(demo, work)
        test_interrupt(demo, work)
        test_help(demo, work)
    return finish()


if __name__ == "__main__":
    sys.exit(main())

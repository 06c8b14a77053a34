#!/usr/bin/env python3
"""The native kvlcli gives what the win64 kvlcli gives, byte for byte.

Both programs run over copies of the same inputs: the demo folder, and the
folder of every format kvl-testgen writes (the one info_pipe_test.py checks
in detail). Compared for every input: the listings (plugins, list, probe,
scan, list-members), "info --json" with the input folder's path and the path
separators made alike, the WAVE files "convert" writes, the raw files of
"convert --raw", the members "extract" writes and the bytes of "decode -o -".

Items of compressed WAVE files (IMA and Microsoft ADPCM, A-law, mu-law, GSM)
are compared like the rest: the native build decodes them with its own
codecs, which deliver the PCM the Windows codecs deliver.

usage: native_match_test.py --native DIST --dist DIST --wine-run WINE_RUN
                            --demo DIR [--testgen EXE]
Exit status 77 (skipped) when the native kvlcli is not built.
"""
import argparse
import difflib
import filecmp
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cli_test_checks import check, finish  # noqa: E402

SKIPPED = 77
# The systems' own words for the same error: ERROR_HANDLE_EOF as Windows and
# as Wine say it, ENODATA as the C library says it.
SYSTEM_TEXTS = {"Reached the end of the file.": "<end of file>", "End of file.": "<end of file>",
                "No data available": "<end of file>"}


class Program:
    """One kvlcli build, run in a folder of its own with its own settings file;
    its texts are in `encoding` (the ANSI code page on Windows)."""

    def __init__(self, name, command, folder, ini, encoding):
        self.name, self.command, self.folder, self.ini, self.encoding = name, command, folder, ini, encoding

    def run(self, args, **kwargs):
        return subprocess.run(self.command + ["--ini", self.ini] + args, cwd=self.folder, capture_output=True,
                              **kwargs)


def windows_program(folder):
    ini = os.path.join(folder, "kvl.ini")
    plugins = "Z:" + os.path.join(os.path.abspath(ARGS.dist), "Plugins")
    with open(ini, "w", newline="\r\n") as f:
        f.write("[PluginDirectories]\nAFPlugins=%s\nRFPlugins=%s\n" % (plugins, plugins))
    command = ["bash", ARGS.wine_run, os.path.join(ARGS.dist, "kvlcli.exe")]
    return Program("win64", command, folder, "Z:" + ini, "cp1252")


def native_program(folder):
    # No settings file: the plug-ins beside the program, every setting at its default.
    return Program("native", [os.path.join(ARGS.native, "kvlcli")], folder, os.path.join(folder, "none.ini"),
                   "utf-8")


def normalized(text, program):
    """A text with the program's folder and path separators made alike."""
    if isinstance(text, bytes):
        text = text.decode(program.encoding, "replace")
    for prefix in ("Z:" + program.folder.replace("/", "\\"), program.folder):
        text = text.replace(prefix, "<DIR>")
    for words, meaning in SYSTEM_TEXTS.items():
        text = text.replace(words, meaning)
    return text.replace("\\", "/").replace("\r\n", "\n")


def normalized_json(value, program):
    """A parsed document with every text normalised."""
    if isinstance(value, str):
        return normalized(value, program)
    if isinstance(value, list):
        return [normalized_json(v, program) for v in value]
    if isinstance(value, dict):
        return {k: normalized_json(v, program) for k, v in value.items()}
    return value


def compare_output(programs, args, where):
    """Runs both; their exit codes and normalised standard output must agree."""
    results = [p.run(args) for p in programs]
    outs = [normalized(r.stdout, p).splitlines() for r, p in zip(results, programs)]
    # Folders are listed in the file system's order on Windows, in byte
    # order of the names elsewhere.
    if args == ["plugins"]:
        outs = [sorted(line.replace(".SO", ".DLL") for line in out) for out in outs]
    elif args[0] == "scan" and os.path.isdir(os.path.join(programs[0].folder, args[1])):
        outs = [sorted(out) for out in outs]
    diff = list(difflib.unified_diff(outs[0], outs[1], "win64", "native", lineterm="", n=0))
    check(not diff, "%s: %s output differs:\n%s" % (where, " ".join(args)[:200], "\n".join(diff[:12])))
    codes = [r.returncode for r in results]
    check(codes[0] == codes[1], "%s: %s exit codes %s" % (where, " ".join(args), codes))
    return results


def same_tree(left, right, where, skip=lambda name: False):
    """Every file of both folders has the same name and bytes."""
    names = [sorted(n for n in os.listdir(d) if not skip(n)) if os.path.isdir(d) else [] for d in (left, right)]
    check(names[0] == names[1], "%s: files differ: %s against %s" % (where, names[0], names[1]))
    for name in set(names[0]) & set(names[1]):
        check(filecmp.cmp(os.path.join(left, name), os.path.join(right, name), shallow=False),
              "%s: %s differs" % (where, name))
    return names[0]


def compare_folder(source, where):
    work = tempfile.mkdtemp(prefix="kvl-match-")
    try:
        programs = []
        for name, make in (("win64", windows_program), ("native", native_program)):
            folder = os.path.join(work, name)
            shutil.copytree(source, folder)
            programs.append(make(folder))
        files = sorted(n for n in os.listdir(source) if os.path.isfile(os.path.join(source, n)))
        compare_output(programs, ["plugins"], where)
        for name in files:
            if name.endswith(".zpl"):
                compare_output(programs, ["list", name], where)
            compare_output(programs, ["probe", name], where)
            compare_output(programs, ["list-members", name], where)
            compare_output(programs, ["scan", name], where)
        compare_output(programs, ["scan", "."], where)
        compare_info(programs, files, where)
        compare_conversions(programs, files, where)
        compare_extracts(programs, files, where)
    finally:
        shutil.rmtree(work, ignore_errors=True)


def compare_info(programs, inputs, where):
    results = [p.run(["info", "--json"] + inputs) for p in programs]
    check(results[0].returncode == results[1].returncode, "%s: info --json exit codes differ" % where)
    docs = []
    for result, program in zip(results, programs):
        try:
            docs.append(normalized_json(json.loads(result.stdout), program))
        except ValueError as error:
            check(False, "%s: %s info --json does not parse: %s" % (where, program.name, error))
    if len(docs) == 2:
        check(docs[0] == docs[1], "%s: info --json differs" % where)


def compare_conversions(programs, inputs, where):
    for options, out in (([], "out"), (["--raw"], "raw")):
        args = ["convert"] + inputs + ["-o", out, "--quiet"] + options
        compare_output(programs, args, where)
        same_tree(*(os.path.join(p.folder, out) for p in programs), where + " " + " ".join(args))


def compare_extracts(programs, files, where):
    for name in files:
        listing = programs[0].run(["list-members", name])
        if listing.returncode != 0 or not listing.stdout.strip():
            continue
        out = "members-" + name
        compare_output(programs, ["extract", name, "-o", out], where)
        same_tree(*(os.path.join(p.folder, out) for p in programs), "%s: extract %s" % (where, name))
    for name in files:
        if name.endswith(".wav"):
            pipes = [p.run(["decode", name, "-o", "-"]).stdout for p in programs]
            check(pipes[0] == pipes[1] and len(pipes[0]) > 44, "%s: decode %s -o - differs" % (where, name))


def generated_folder(work):
    """The folder of every format kvl-testgen writes, as info_pipe_test.py makes it."""
    import info_pipe_test
    info_pipe_test.ARGS = argparse.Namespace(testgen=ARGS.testgen, dist=ARGS.dist, wine_run=ARGS.wine_run)
    folder, _ = info_pipe_test.make_folder(work)
    return folder


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--native", required=True)
    parser.add_argument("--dist", required=True)
    parser.add_argument("--wine-run", required=True)
    parser.add_argument("--demo", required=True)
    parser.add_argument("--testgen")
    global ARGS
    ARGS = parser.parse_args()
    for name in ("native", "dist", "wine_run", "demo", "testgen"):
        if getattr(ARGS, name):
            setattr(ARGS, name, os.path.abspath(getattr(ARGS, name)))
    if not os.path.exists(os.path.join(ARGS.native, "kvlcli")):
        print("the native kvlcli is not built (build the native flavour)")
        return SKIPPED
    compare_folder(ARGS.demo, "demo")
    if ARGS.testgen and os.path.exists(ARGS.testgen):
        work = tempfile.mkdtemp(prefix="kvl-gen-")
        try:
            compare_folder(generated_folder(work), "generated")
        finally:
            shutil.rmtree(work, ignore_errors=True)
    return finish()


if __name__ == "__main__":
    sys.exit(main())

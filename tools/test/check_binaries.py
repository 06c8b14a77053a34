#!/usr/bin/env python3
"""Checks the Windows deliverables of one flavour from their files.

- every DLL and EXE imports only Windows system DLLs;
- every audio plug-in exports exactly _GetAudioFilePlugin@0, every resource
  plug-in exactly _GetResourceFilePlugin@0;
- the libraries export exactly their documented names;
- the file format is the flavour's (pei-i386 for win32, pei-x86-64 for win64);
- win32 files have no delay-load imports: the i686 delay-load import
  libraries of this toolchain leave their import slots empty, so the release
  imports every DLL the ordinary way.
Writes a JUnit report with one test case per check.
"""
import argparse
import os
import re
import subprocess
import sys
from xml.sax.saxutils import escape

SYSTEM_DLLS = {
    "kernel32.dll", "user32.dll", "gdi32.dll", "comctl32.dll", "comdlg32.dll",
    "shell32.dll", "advapi32.dll", "winmm.dll", "msacm32.dll", "ole32.dll",
    "oleaut32.dll", "shlwapi.dll", "msvcrt.dll", "uxtheme.dll", "version.dll",
}
LIBRARY_EXPORTS = {
    "Rivulet.dll": {"_RivuletGetInfo@24", "_RivuletInit@8",
                    "_RivuletReadAndDecompress@12", "_RivuletShutdown@4"},
    "dclpack.dll": {"Compress", "Uncompress", "GetKey"},
}
PLUGIN_EXPORTS = {"_GetAudioFilePlugin@0", "_GetResourceFilePlugin@0"}


def objdump(flavour, path):
    tool = {"win32": "i686-w64-mingw32-objdump", "win64": "x86_64-w64-mingw32-objdump"}[flavour]
    return subprocess.run([tool, "-p", path], capture_output=True, text=True, check=True).stdout


def imports(dump):
    return {m.group(1).lower() for m in re.finditer(r"DLL Name: (\S+)", dump)}


def loads_at_first_call(flavour, path):
    """True when the file links the delay-load helper (dist files keep their symbols)."""
    tool = {"win32": "i686-w64-mingw32-objdump", "win64": "x86_64-w64-mingw32-objdump"}[flavour]
    table = subprocess.run([tool, "-t", path], capture_output=True, text=True, check=True).stdout
    return "delayLoadHelper2" in table


def exports(dump):
    names = set()
    section = dump.split("[Ordinal/Name Pointer] Table", 1)
    if len(section) == 2:
        for line in section[1].splitlines()[1:]:
            m = re.match(r"\s+\[\s*\d+\]\s+(\S+)", line)
            if not m:
                break
            names.add(m.group(1))
    return names


def check_file(flavour, path, dist):
    problems = []
    dump = objdump(flavour, path)
    bad = sorted(imports(dump) - SYSTEM_DLLS)
    if bad:
        problems.append("imports non-system DLLs: " + ", ".join(bad))
    fmt = re.search(r"file format (\S+)", dump)
    want = "pei-i386" if flavour == "win32" else "pei-x86-64"
    if not fmt or fmt.group(1) != want:
        problems.append(f"file format {fmt.group(1) if fmt else '?'}, expected {want}")
    if flavour == "win32" and loads_at_first_call(flavour, path):
        problems.append("has delay-load imports (their slots are empty in i686 builds)")
    name = os.path.basename(path)
    rel = os.path.relpath(path, dist)
    if rel.lower().startswith("plugins" + os.sep) and name.lower().endswith(".dll"):
        ex = exports(dump)
        if len(ex) != 1 or not ex <= PLUGIN_EXPORTS:
            problems.append(f"plug-in exports {sorted(ex)}, expected exactly one of {sorted(PLUGIN_EXPORTS)}")
    elif name in LIBRARY_EXPORTS:
        ex = exports(dump)
        if ex != LIBRARY_EXPORTS[name]:
            problems.append(f"exports {sorted(ex)}, expected {sorted(LIBRARY_EXPORTS[name])}")
    return problems


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--flavour", required=True, choices=["win32", "win64"])
    ap.add_argument("--dist", required=True)
    ap.add_argument("--junit")
    args = ap.parse_args()
    files = []
    for base, _, names in os.walk(args.dist):
        files += [os.path.join(base, n) for n in names if n.lower().endswith((".dll", ".exe"))]
    files.sort()
    cases, failures = [], 0
    if not files:
        failures = 1
        cases.append(("deliverables present", ["no DLL or EXE in " + args.dist]))
    for f in files:
        problems = check_file(args.flavour, f, args.dist)
        cases.append((os.path.relpath(f, args.dist), problems))
        failures += bool(problems)
        for p in problems:
            print(f"{f}: {p}")
    print(f"checked {len(files)} {args.flavour} binaries, {failures} with problems")
    if args.junit:
        body = "".join(
            f'<testcase name="{escape(n)}" status="{"fail" if p else "run"}">'
            + (f'<failure message="{escape("; ".join(p))}"/>' if p else "") + "</testcase>"
            for n, p in cases)
        with open(args.junit, "w") as fh:
            fh.write(f'<testsuite tests="{len(cases)}" failures="{failures}">{body}</testsuite>')
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())

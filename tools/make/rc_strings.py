#!/usr/bin/env python3
"""Writes a native plug-in's message table from its Windows resource script.

usage: rc_strings.py OUT.cpp [PLUGIN.rc]

The STRINGTABLE blocks of the .rc file (and of the .rc.inc files it
includes) become the exported array KvlStringTable of plugin/kvl_errors.h,
so that the host shows a native plug-in's error codes with the same texts
as on Windows. The resource headers the script includes give the ids their
values.
"""
import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
ENTRY = re.compile(r'^\s*(\w+)\s*,?\s*((?:"(?:[^"]|"")*"\s*)+)$')


def script_lines(path):
    """The lines of the script with its included .rc.inc files in place."""
    for line in path.read_text(encoding="latin-1").splitlines():
        m = INCLUDE.match(line)
        if m and m.group(1).endswith(".rc.inc"):
            yield from script_lines(ROOT / m.group(1))
        else:
            yield line


def c_literal(rc_text):
    """An RC string ("" for a quote) as a C++ literal."""
    parts = re.findall(r'"((?:[^"]|"")*)"', rc_text)
    return '"' + "".join(p.replace('""', '\\"') for p in parts) + '"'


def read_script(path):
    headers, entries, in_table = [], [], False
    for line in script_lines(path):
        m = INCLUDE.match(line)
        if m and m.group(1).endswith(".h"):
            headers.append(m.group(1))
        stripped = line.strip()
        if stripped == "STRINGTABLE":
            in_table = True
        elif in_table and stripped in ("END", "}"):
            in_table = False
        elif in_table and stripped not in ("BEGIN", "{", ""):
            e = ENTRY.match(line)
            if not e:
                sys.exit(f"{path}: cannot read string table line: {line!r}")
            entries.append((e.group(1), c_literal(e.group(2))))
    return headers, entries


def main():
    out = Path(sys.argv[1])
    headers, entries = read_script(Path(sys.argv[2])) if len(sys.argv) > 2 and sys.argv[2] else ([], [])
    lines = ["// Made by tools/make/rc_strings.py from the plug-in's resource script.",
             '#include "plugin/kvl_errors.h"']
    lines += [f'#include "{h}"' for h in dict.fromkeys(headers)]
    lines.append('extern "C" __attribute__((visibility("default"))) const KvlString KvlStringTable[] = {')
    lines += [f"    {{{ident}, {text}}}," for ident, text in entries]
    lines += ["    {0, nullptr},", "};", ""]
    text = "\n".join(lines)
    if not out.exists() or out.read_text() != text:
        out.write_text(text)


if __name__ == "__main__":
    main()

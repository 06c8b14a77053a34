#!/usr/bin/env python3
"""Writes a JUnit report that lists a build tree's tests as not run.

not_run_report.py BUILD [CTEST_SELECTION...] --why TEXT --junit OUT.xml

For a flavour whose programs this machine cannot run: every test that
`ctest -N` lists with the given selection becomes a "notrun" case, so the
summary counts it as skipped and says why, instead of leaving it out.
"""
import argparse
import os
import re
import subprocess
import sys
from xml.sax.saxutils import escape, quoteattr


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("--why", required=True)
    ap.add_argument("--junit", required=True)
    args, selection = ap.parse_known_args()
    listing = subprocess.run(["ctest", "--test-dir", args.build, "-N", *selection],
                             capture_output=True, text=True, check=True).stdout
    names = re.findall(r"Test\s+#\d+: (\S+)", listing)
    os.makedirs(os.path.dirname(args.junit), exist_ok=True)
    with open(args.junit, "w", encoding="utf-8") as f:
        f.write(f'<?xml version="1.0" encoding="UTF-8"?>\n<testsuite tests="{len(names)}">\n')
        for name in names:
            f.write(f'  <testcase name={quoteattr(name)} status="notrun">'
                    f'<skipped message={quoteattr(args.why)}/></testcase>\n')
        f.write("</testsuite>\n")
    print(f"{args.build}: {len(names)} tests not run: {escape(args.why)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Prints a Markdown table of a `make fuzz` run and exits 1 on any finding.

Reads BUILD/logs/NAME.log (libFuzzer's output with -print_final_stats=1),
NAME.status and BUILD/findings/NAME/.
"""
import os
import re
import sys


def final_stat(log, key):
    match = re.search(rf"stat::{key}:\s+(\d+)", log)
    return int(match.group(1)) if match else 0


def main():
    build, seconds = sys.argv[1], int(sys.argv[2])
    logs = os.path.join(build, "logs")
    names = sorted(n[:-4] for n in os.listdir(logs) if n.endswith(".log"))
    print(f"| target | seconds | executions | per second | corpus | findings |")
    print("|---|---:|---:|---:|---:|---:|")
    total_findings = 0
    for name in names:
        with open(os.path.join(logs, name + ".log"), errors="replace") as f:
            log = f.read()
        runs = final_stat(log, "number_of_executed_units")
        per_second = final_stat(log, "average_exec_per_sec")
        corpus_dir = os.path.join(build, "corpus", name)
        corpus = len(os.listdir(corpus_dir)) if os.path.isdir(corpus_dir) else 0
        findings_dir = os.path.join(build, "findings", name)
        findings = len(os.listdir(findings_dir)) if os.path.isdir(findings_dir) else 0
        with open(os.path.join(logs, name + ".status")) as f:
            failed = f.read().strip() != "0"
        findings = max(findings, 1 if failed else 0)
        total_findings += findings
        print(f"| {name} | {seconds} | {runs} | {per_second} | {corpus} | {findings} |")
    print(f"\n{len(names)} targets, {total_findings} findings")
    return 1 if total_findings else 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Adds up the results of every test run and prints "N passed, N failed".

Each argument is a results directory holding ctest.xml (CTest's JUnit
report). A CTest test that wrote a GoogleTest report NAME.xml beside it
counts as the test cases in that report; any other CTest test counts once.
"""
import os
import sys
import xml.etree.ElementTree as ET


def gtest_counts(path):
    root = ET.parse(path).getroot()
    passed = failed = skipped = 0
    for case in root.iter("testcase"):
        if case.find("failure") is not None or case.find("error") is not None:
            failed += 1
        elif case.get("result") == "skipped" or case.find("skipped") is not None:
            skipped += 1
        else:
            passed += 1
    return passed, failed, skipped


def ctest_counts(results_dir):
    path = os.path.join(results_dir, "ctest.xml")
    if not os.path.exists(path):
        return 0, 1, 0, [f"{results_dir}: no results"]
    passed = failed = skipped = 0
    failures = []
    for case in ET.parse(path).getroot().iter("testcase"):
        name = case.get("name")
        status = case.get("status", "run")
        bad = case.find("failure") is not None or status == "fail"
        report = os.path.join(results_dir, f"{name}.xml")
        if status in ("disabled", "notrun") and not bad:
            skipped += 1
            continue
        if os.path.exists(report) and not bad:
            p, f, s = gtest_counts(report)
            passed, failed, skipped = passed + p, failed + f, skipped + s
            continue
        if bad:
            failed += 1
            failures.append(f"{results_dir}: {name}")
            if os.path.exists(report):
                p, f, s = gtest_counts(report)
                passed, skipped = passed + p, skipped + s
        else:
            passed += 1
    return passed, failed, skipped, failures


def main(dirs):
    total_p = total_f = total_s = 0
    all_failures = []
    for d in dirs:
        p, f, s, failures = ctest_counts(d)
        print(f"{d}: {p} passed, {f} failed, {s} skipped")
        total_p, total_f, total_s = total_p + p, total_f + f, total_s + s
        all_failures += failures
    for f in all_failures:
        print(f"FAILED {f}")
    line = f"{total_p} passed, {total_f} failed"
    if total_s:
        line += f", {total_s} skipped"
    print(line)
    return 0 if total_f == 0 and total_p > 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

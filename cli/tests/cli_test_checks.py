"""Failure bookkeeping shared by the kvlcli test scripts: each check that
fails is printed at once, and the run ends with the count and its status."""

FAILURES = []


def check(condition, text):
    if not condition:
        FAILURES.append(text)
        print("FAIL:", text)
    return condition


def finish():
    """Prints the number of failures; returns the exit status."""
    print("%d failure(s)" % len(FAILURES))
    return 1 if FAILURES else 0

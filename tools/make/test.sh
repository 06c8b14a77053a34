#!/usr/bin/env bash
# Installs what is missing, builds every flavour, runs every test and ends
# with one line "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)

bash tools/make/deps.sh || exit 1
bash tools/make/build.sh native win32 win64 fuzz || { echo "0 passed, 1 failed"; exit 1; }

status=0
results=()

run_ctest() {  # flavour [extra ctest options]
  local dir=build/$1
  shift
  rm -rf "$dir/test-results" && mkdir -p "$dir/test-results"
  echo "== test $(basename "$dir")"
  ctest --test-dir "$dir" -j "$(nproc)" --output-on-failure --timeout 300 "$@" \
    --output-junit "$root/$dir/test-results/ctest.xml" || status=1
  results+=("$dir/test-results")
}

run_ctest native

# The Windows flavours under Wine, each in its own environment: win64 with
# wine64, then win32 (the release) with Wine's 32-bit loader. win32's
# release check compares its outputs with win64's.
run_windows_tests() {  # flavour
  local dir=build/$1 why
  if why=$(bash tools/wine/wine-env.sh check "$dir" 2>&1); then
    bash tools/wine/wine-env.sh start "$dir" || { status=1; return; }
    run_ctest "$1"
    bash tools/wine/wine-env.sh stop "$dir"
    # The robustness sweep's counts, whether it passed or not.
    grep -h "^sweep: [0-9]* cases" "$dir"/Testing/Temporary/LastTest*.log 2>/dev/null | tail -1
  else
    # Only the checks that read the files run; the rest count as skipped.
    echo "== $1: its programs cannot run on this machine ($why)"
    run_ctest "$1" -L static
    python3 tools/test/not_run_report.py "$dir" -LE static --why "$why" \
      --junit "$root/$dir/test-results-not-run/ctest.xml"
    results+=("$dir/test-results-not-run")
  fi
}
run_windows_tests win64
run_windows_tests win32

echo "== fuzz (short runs)"
mkdir -p build/fuzz/test-results
bash tools/test/run_fuzzers.sh build/fuzz 10 build/fuzz/test-results/ctest.xml || status=1
results+=(build/fuzz/test-results)

python3 tools/test/summarize.py "${results[@]}"
summary=$?
[ $status -eq 0 ] && [ $summary -eq 0 ]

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

bash tools/wine/wine-env.sh start build/win64 || { echo "0 passed, 1 failed"; exit 1; }
run_ctest win64
bash tools/wine/wine-env.sh stop build/win64
# The robustness sweep's counts, whether it passed or not.
grep -h "^sweep: [0-9]* cases" build/win64/Testing/Temporary/LastTest*.log 2>/dev/null | tail -1

# The win32 build cannot run here: its contract is checked from its files.
echo "== check win32"
mkdir -p build/win32/test-results
python3 tools/test/check_binaries.py --flavour win32 --dist dist/win32 \
  --junit build/win32/test-results/ctest.xml || status=1
results+=(build/win32/test-results)

echo "== fuzz (short runs)"
mkdir -p build/fuzz/test-results
bash tools/test/run_fuzzers.sh build/fuzz 10 build/fuzz/test-results/ctest.xml || status=1
results+=(build/fuzz/test-results)

python3 tools/test/summarize.py "${results[@]}"
summary=$?
[ $status -eq 0 ] && [ $summary -eq 0 ]

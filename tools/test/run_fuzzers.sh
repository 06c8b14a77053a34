#!/usr/bin/env bash
# Runs every libFuzzer target of the fuzz build for a few seconds each and
# writes a JUnit report. Longer runs: see docs/testing.md.
#   run_fuzzers.sh BUILD_DIR SECONDS JUNIT_OUT
set -uo pipefail
build=${1:?build dir}
seconds=${2:-10}
out=${3:?junit path}
mapfile -t targets < <(find "$build/fuzzers" -maxdepth 1 -type f -executable 2>/dev/null | sort)
cases=""
failed=0
for t in "${targets[@]}"; do
  name=$(basename "$t")
  log=$(mktemp)
  corpus=$build/corpus/$name
  mkdir -p "$corpus"
  if "$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "$corpus" >"$log" 2>&1; then
    cases+="<testcase name=\"$name\" status=\"run\"/>"
    echo "fuzz $name: no finding"
  else
    failed=$((failed + 1))
    cases+="<testcase name=\"$name\" status=\"fail\"><failure/></testcase>"
    echo "fuzz $name: FINDING"; tail -n 40 "$log"
  fi
  rm -f "$log"
done
echo "<testsuite tests=\"${#targets[@]}\" failures=\"$failed\">$cases</testsuite>" > "$out"
[ $failed -eq 0 ]

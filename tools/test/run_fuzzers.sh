#!/usr/bin/env bash
# Runs every libFuzzer target of the fuzz build for a few seconds each, as
# many at once as there are cores, and writes a JUnit report. Longer runs:
# see docs/testing.md.
#   run_fuzzers.sh BUILD_DIR SECONDS JUNIT_OUT
set -uo pipefail
build=${1:?build dir}
seconds=${2:-10}
out=${3:?junit path}
jobs=$(nproc)
mapfile -t targets < <(find "$build/fuzzers" -maxdepth 1 -type f -executable 2>/dev/null | sort)
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT

run_one() {
  local t=$1 name
  name=$(basename "$t")
  mkdir -p "$build/corpus/$name"
  "$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 "$build/corpus/$name" >"$logs/$name.log" 2>&1
  echo $? >"$logs/$name.status"
}

running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

cases=""
failed=0
for t in "${targets[@]}"; do
  name=$(basename "$t")
  if [ "$(cat "$logs/$name.status" 2>/dev/null)" = "0" ]; then
    cases+="<testcase name=\"$name\" status=\"run\"/>"
    echo "fuzz $name: no finding"
  else
    failed=$((failed + 1))
    cases+="<testcase name=\"$name\" status=\"fail\"><failure/></testcase>"
    echo "fuzz $name: FINDING"; tail -n 40 "$logs/$name.log"
  fi
done
echo "<testsuite tests=\"${#targets[@]}\" failures=\"$failed\">$cases</testsuite>" > "$out"
[ $failed -eq 0 ]

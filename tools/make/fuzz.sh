#!/usr/bin/env bash
# Runs every libFuzzer target for a while and reports what each did.
#   make fuzz                      10 minutes per target
#   FUZZ_SECONDS=60 make fuzz      another time per target
#   FUZZ_JOBS=2 make fuzz          how many targets run at once (default: cores)
# Corpora grow in build/fuzz/corpus/NAME and are kept between runs; inputs
# that make a target fail land in build/fuzz/findings/NAME. The table of
# executions and findings is printed and written to build/fuzz/fuzz-report.md.
set -uo pipefail
cd "$(dirname "$0")/../.."
seconds=${FUZZ_SECONDS:-600}
jobs=${FUZZ_JOBS:-$(nproc)}

bash tools/make/deps.sh || exit 1
bash tools/make/build.sh fuzz || exit 1

build=build/fuzz
mapfile -t targets < <(find "$build/fuzzers" -maxdepth 1 -type f -executable | sort)
[ ${#targets[@]} -gt 0 ] || { echo "no fuzz targets built" >&2; exit 1; }
mkdir -p "$build/logs"

run_target() {
  local t=$1 name
  name=$(basename "$t")
  mkdir -p "$build/corpus/$name" "$build/findings/$name"
  "$t" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$build/findings/$name/" "$build/corpus/$name" \
    >"$build/logs/$name.log" 2>&1
  echo $? >"$build/logs/$name.status"
}

echo "== fuzz: ${#targets[@]} targets, ${seconds} s each, ${jobs} at a time"
running=0
for t in "${targets[@]}"; do
  run_target "$t" &
  running=$((running + 1))
  if [ $running -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

python3 tools/test/fuzz_report.py "$build" "$seconds" | tee "$build/fuzz-report.md"

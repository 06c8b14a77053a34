#!/usr/bin/env bash
# Runs the robustness sweep under the tests' Wine environment. Without
# --seed-dir the seeds are made fresh by kvl-testgen into --seeds; with it
# (the demo folder, or any folder of files) that folder is swept as it is.
# Further arguments go to kvl_sweep (--case SEED:KIND:INDEX replays one case).
# usage: run_sweep.sh --exe KVL_SWEEP --dist DIST --testgen KVL_TESTGEN --seeds OUT [--seed-dir DIR] [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe= dist= testgen= seeds= seed_dir=
extra=()
while [ $# -gt 0 ]; do
  case $1 in
    --exe) exe=$2; shift 2 ;;
    --dist) dist=$2; shift 2 ;;
    --testgen) testgen=$2; shift 2 ;;
    --seeds) seeds=$2; shift 2 ;;
    --seed-dir) seed_dir=$2; shift 2 ;;
    *) extra+=("$1"); shift ;;
  esac
done
if [ -z "$seed_dir" ]; then
  bash "$here/sweep_seeds.sh" "$seeds" "$testgen" >/dev/null
  seed_dir=$seeds
fi
exec bash "$here/../wine/wine-run" "$exe" --seeds "Z:$(realpath "$seed_dir")" --dist "Z:$(realpath "$dist")" \
  "${extra[@]+"${extra[@]}"}"

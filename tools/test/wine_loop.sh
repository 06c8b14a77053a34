#!/usr/bin/env bash
# Runs one Windows test program many times in a row under a Wine environment
# of its own (prefix, wineserver, display), to find rare failures and hangs
# on a loaded machine. Several loops can run side by side, each in its own
# LOOP_DIR. The program, the test plug-ins, the test programs and the dist
# folder are copied into LOOP_DIR first, so the build tree can be rebuilt
# while the loop runs.
#   wine_loop.sh BUILD_DIR TEST_EXE RUNS LOOP_DIR [STALL_SECONDS] [GTEST_FILTER]
# A run still going after STALL_SECONDS (default 240) is caught in the act:
# the stacks of every thread of every process in the prefix
# (winedbg "bt all") go to LOOP_DIR/stall-N.txt, then the run is ended and
# the environment restarted. LOOP_DIR/runs.tsv gets one line per run:
# its number, seconds, exit code and the names of failed tests.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:?build directory}" && pwd)
exe=${2:?test program}
runs=${3:?number of runs}
loop=${4:?loop directory}
stall=${5:-240}
filter=${6:-}

mkdir -p "$loop"
loop=$(cd "$loop" && pwd)
name=$(basename "$exe" .exe)
rm -rf "$loop/test-plugins" "$loop/test-programs" "$loop/dist"
cp -r "$build/test-plugins" "$build/test-programs" "$loop/"
cp -r "$root/dist/$(basename "$build")" "$loop/dist"
cp "$exe" "$loop/$name.exe"

export KVL_BUILD="$loop" KVL_DIST="$loop/dist" KVL_ALSA_CAPTURE="$loop/capture.raw"
[ -n "$filter" ] && export GTEST_FILTER="$filter"
env_start() {
  bash "$root/tools/wine/wine-env.sh" start "$loop" >/dev/null
  # shellcheck disable=SC1091
  . "$loop/wine/env.sh"
}
trap 'bash "$root/tools/wine/wine-env.sh" stop "$loop"' EXIT
env_start

printf 'run\tseconds\texit\tfailed\n' > "$loop/runs.tsv"
for i in $(seq "$runs"); do
  start=$(date +%s)
  (cd "$loop" && exec wine "$loop/$name.exe") > "$loop/run-$i.log" 2>&1 &
  pid=$!
  caught=""
  while kill -0 "$pid" 2>/dev/null; do
    sleep 1
    if [ -z "$caught" ] && [ $(( $(date +%s) - start )) -ge "$stall" ]; then
      caught=1
      timeout 300 winedbg --command "bt all" > "$loop/stall-$i.txt" 2>&1
      ps -eo pid,etime,time,stat,args | grep -F "$loop" | grep -v grep >> "$loop/stall-$i.txt"
      wineserver -k >/dev/null 2>&1
    fi
  done
  wait "$pid"
  rc=$?
  seconds=$(( $(date +%s) - start ))
  failed=$(grep -E '^\[  FAILED  \] [A-Za-z]' "$loop/run-$i.log" | grep -v ' listed below' |
           awk '{print $4}' | sort -u | paste -sd, -)
  [ -n "$caught" ] && failed="stalled${failed:+,$failed}"
  printf '%s\t%s\t%s\t%s\n' "$i" "$seconds" "$rc" "$failed" >> "$loop/runs.tsv"
  [ -n "$caught" ] && env_start
done

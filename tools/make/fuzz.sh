#!/usr/bin/env bash
# Runs every libFuzzer target for a while and reports what each did.
#   make fuzz                      10 minutes per target
#   FUZZ_SECONDS=60 make fuzz      another time per target
#   FUZZ_JOBS=2 make fuzz          how many targets run at once (default: cores)
# Corpora grow in build/fuzz/corpus/NAME and are kept between runs; the
# targets that read whole files start from the demo folder's files of their
# format (their first 16 KB) when a Windows build has written it; inputs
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

# Which demo files each file-reading target starts from. Without such seeds
# a target spends its time on inputs its signature check turns away.
declare -A seed_patterns=(
  [kvl_mve_fuzz]="*.mve" [kvl_xa_header_fuzz]="*.xa" [kvl_xa_decoder_fuzz]="*.xa"
  [kvl_wav_header_fuzz]="*.wav" [kvl_voc_fuzz]="*.voc" [kvl_fst_fuzz]="*.fst"
  [kvl_mgi_table_fuzz]="*.mgi" [kvl_bank_probe_fuzz]="*.bnk *.viv" [kvl_pt_header_fuzz]="*.eas"
  [kvl_grp_directory_fuzz]="*.grp" [kvl_wad_directory_fuzz]="*.wad" [kvl_dsnd_directory_fuzz]="*.s22"
  [kvl_clu_directory_fuzz]="*.clu" [kvl_zpl_reader_fuzz]="*.zpl"
)
demo=$(ls -d dist/win64/Demo dist/win32/Demo 2>/dev/null | head -1)
seed_corpus() {  # target name
  local name=$1 pattern file
  [ -n "$demo" ] && [ -n "${seed_patterns[$name]:-}" ] || return 0
  for pattern in ${seed_patterns[$name]}; do
    for file in "$demo"/$pattern; do
      [ -f "$file" ] && head -c 16384 "$file" >"$build/corpus/$name/demo-$(basename "$file")"
    done
  done
}
[ -n "$demo" ] || echo "== fuzz: no demo folder yet (a Windows build writes it); corpora start from what they hold"

run_target() {
  local t=$1 name
  name=$(basename "$t")
  mkdir -p "$build/corpus/$name" "$build/findings/$name"
  seed_corpus "$name"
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

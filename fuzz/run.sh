#!/usr/bin/env bash
# Runs one fuzz target: fuzz/run.sh NAME [SECONDS] [WORKERS]
# NAME is parse_json, template, level_table or stored_values. Inputs go up to 80 KB, past the 64 KB cap
# on outside text, so the cap itself is exercised. Crashes land in build/fuzz/crashes/NAME/.
set -euo pipefail
cd "$(dirname "$0")/.."
name=$1 seconds=${2:-60} workers=${3:-1}
bin=build/fuzz/fuzz/fuzz_$name
[ -x "$bin" ] || { echo "build it first: cmake --build build/fuzz --target fuzz_targets"; exit 1; }
root=$PWD corpus=$PWD/build/fuzz/corpus/$name crashes=$PWD/build/fuzz/crashes/$name
mkdir -p "$corpus" "$crashes" "build/fuzz/logs/$name"
[ -d "fuzz/corpus/$name" ] && cp -n fuzz/corpus/"$name"/* "$corpus"/ 2>/dev/null || true
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cd "build/fuzz/logs/$name"  # libFuzzer writes one log per worker into the current folder
exec "$root/$bin" "$corpus" -max_len=81920 -max_total_time="$seconds" -jobs="$workers" -workers="$workers" \
  -artifact_prefix="$crashes/" -print_final_stats=1

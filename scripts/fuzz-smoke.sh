#!/usr/bin/env bash
# Builds the libFuzzer targets (preset fuzz) and runs each for a few seconds on a copy of its seed
# corpus (tests/fuzz/corpus/<target>/), so a parser change that crashes on old inputs fails CI.
# Usage: scripts/fuzz-smoke.sh [SECONDS_PER_TARGET] [MAX_LEN]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-5}"
max_len="${2:-200000}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${LUMO_JOBS:-$(nproc)}" --target fuzz_all
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
for target in build/fuzz/tests/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="$work/$name"
  mkdir -p "$corpus"
  [ -d "tests/fuzz/corpus/$name" ] && cp -r "tests/fuzz/corpus/$name/." "$corpus/"
  echo "fuzz: $name for ${seconds}s"
  if ! ASAN_OPTIONS=detect_leaks=0 "$target" "$corpus" -max_total_time="$seconds" \
      -max_len="$max_len" -artifact_prefix="$work/$name-" -print_final_stats=0 \
      >"$work/$name.log" 2>&1; then
    echo "fuzz: $name FAILED; its log follows" >&2
    tail -n 60 "$work/$name.log" >&2
    status=1
  fi
done
exit $status

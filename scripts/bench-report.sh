#!/usr/bin/env bash
# Measures the figures the documentation quotes and writes them down, dated and with the commit
# they were measured on: the frame costs of the benchmarks (software renderer), the start-up
# with SDL's offscreen driver, and the proofs of the hard level set. docs/figures.md gets the
# tables; the README's marked lines get the summary. Run it on a machine as quiet as you have;
# it takes a few minutes.
#   scripts/bench-report.sh [--no-write]     (--no-write: print only)
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${LUMO_BUILD_DIR:-build/default}
write=1
[ "${1:-}" = "--no-write" ] && write=0
for tool in jq /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench-report: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done
[ -x "$bin/tests/bench_render" ] || { echo "bench-report: build first ($bin/tests/bench_render)" >&2; exit 1; }

commit=$(git rev-parse --short HEAD 2>/dev/null || echo unknown)
dirty=""
[ -n "$(git status --porcelain 2>/dev/null | grep -v '^?? ' || true)" ] && dirty=" (with uncommitted changes)"
date=$(date -u +%Y-%m-%d)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Frame costs: the median of each benchmark's repetitions, in ms.
frames_md="| benchmark | median |"$'\n'"|---|---|"
for bench in bench_render bench_windows; do
  [ -x "$bin/tests/$bench" ] || continue
  "$bin/tests/$bench" --benchmark_format=json >"$tmp/$bench.json" 2>/dev/null
  rows=$(jq -r '
    .benchmarks[]
    | select((.aggregate_name // "median") == "median")
    | (if .time_unit == "ns" then .real_time / 1e6 elif .time_unit == "us" then .real_time / 1e3
       elif .time_unit == "s" then .real_time * 1e3 else .real_time end) as $ms
    | "| `\(.run_name // .name)` | \($ms * 100 | round / 100) ms |"' "$tmp/$bench.json")
  frames_md+=$'\n'"$rows"
done

# Start-up: a one-frame run with the offscreen driver and no sound card, seven times; the
# median of the whole process (to the first frame and out) and of its peak memory.
starts=()
for _ in 1 2 3 4 5 6 7; do
  rm -rf "$tmp/data"
  SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy /usr/bin/time -f '%e %M' -o "$tmp/time" \
    "$bin/app/lumo" --frames 1 --data-dir "$tmp/data" >/dev/null 2>&1
  starts+=("$(cat "$tmp/time")")
done
start_ms=$(printf '%s\n' "${starts[@]}" | awk '{print $1 * 1000}' | sort -n | sed -n 4p)
start_mib=$(printf '%s\n' "${starts[@]}" | awk '{printf "%.1f\n", $2 / 1024}' | sort -n | sed -n 4p)

# Proofs of the hard set, one child process per board.
proofs=$("$bin/tools/lumo-levels" bench tests/fixtures/solver-hard 2>&1 || true)
proofs_total=$(printf '%s\n' "$proofs" | tail -n 1)
# The same open and extreme boards proven from their dots, beside our single-solution search.
compare=$("$bin/tools/lumo-levels" bench --compare --seconds 20 tests/fixtures/solver-hard/open \
  tests/fixtures/solver-hard/extreme 2>&1 || true)
compare_total=$(printf '%s\n' "$compare" | tail -n 1)

summary="Measured by \`scripts/bench-report.sh\` on $date, commit $commit$dirty: start-up (one frame,
offscreen driver) ${start_ms} ms and ${start_mib} MiB peak; proofs of the hard set: $proofs_total;
beside a single solve: $compare_total.
Every figure: [docs/figures.md](docs/figures.md)."

report="# Measured figures

Written by \`scripts/bench-report.sh\` on $date, commit $commit$dirty, on $(nproc) cores. Medians.

## Frames (software renderer)

$frames_md

## Start-up

A run of one frame with SDL's offscreen driver and the dummy sound driver, seven times; the
median of the whole process (to the first frame and out): **${start_ms} ms**, peak memory
**${start_mib} MiB**.

## Proofs of the hard level set (\`lumo-levels bench tests/fixtures/solver-hard\`)

\`\`\`
$proofs
\`\`\`

## Proofs beside a single solve (\`lumo-levels bench --compare\` on the open and extreme boards)

The proof starts from the dots alone; the single solve is our own plain forced-move search
(\`--method solve-only\`), a stand-in for a solver that only finds one solution. A board whose
single solve hit the time limit counts with its time at the limit.

\`\`\`
$compare
\`\`\`
"

if [ "$write" = 0 ]; then
  printf '%s\n' "$report"
  exit 0
fi
printf '%s\n' "$report" >docs/figures.md
# The README's lines between the two marks.
awk -v summary="$summary" '
  /<!-- figures -->/ { print; print summary; skip = 1; next }
  /<!-- \/figures -->/ { skip = 0 }
  !skip { print }' README.md >"$tmp/README.md"
cp "$tmp/README.md" README.md
echo "bench-report: docs/figures.md and the README's figures written ($date, $commit)"

#!/usr/bin/env bash
# Frame costs for the README: runs bench_render and bench_windows RUNS times (each benchmark
# repeats 5 times a run) and prints one Markdown table row per frame with the median of the
# runs' medians, in ms, at 540 x 960 and 1080 x 1920, and the slowest frame bench_windows saw.
# Usage: scripts/bench-frames.sh [BUILD_DIR] [RUNS] [BENCHMARK ARGUMENTS...] (defaults
# build/default, 4; e.g. --benchmark_min_time=0.1 for a quicker, noisier table).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/default}
runs=${2:-4}
shift $(($# < 2 ? $# : 2))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for bench in bench_render bench_windows; do
    for run in $(seq "$runs"); do
        "$build/tests/$bench" --benchmark_format=json --benchmark_out="$work/$bench-$run.json" \
            --benchmark_out_format=json "$@" > /dev/null 2>&1
    done
done
python3 - "$work" <<'PY'
import glob, json, re, statistics, sys
rows = {}
for path in sorted(glob.glob(sys.argv[1] + "/*.json")):
    for b in json.load(open(path))["benchmarks"]:
        if b.get("aggregate_name") != "median":
            continue
        m = re.match(r"BM_(.*?)/w:(\d+)/h:(\d+)", b["run_name"])
        if not m:
            continue
        name, size = m.group(1), m.group(2) + "x" + m.group(3)
        cell = rows.setdefault(name, {}).setdefault(size, {"t": [], "worst": []})
        cell["t"].append(b["real_time"])
        if "worst" in b:
            cell["worst"].append(b["worst"])
print("| frame | 540 x 960 | 1080 x 1920 |")
print("|---|---|---|")
for name, sizes in rows.items():
    cells = []
    for size in ("540x960", "1080x1920"):
        c = sizes.get(size)
        if not c:
            cells.append("-")
            continue
        text = f"{statistics.median(c['t']):.2f} ms"
        if c["worst"]:
            text += f" (worst {statistics.median(c['worst']):.1f})"
        cells.append(text)
    print(f"| {name} | {cells[0]} | {cells[1]} |")
PY

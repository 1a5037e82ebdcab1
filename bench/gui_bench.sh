#!/usr/bin/env bash
# The desktop program with a 100,000-file list, on a virtual X display (Xvfb): the list on screen
# after the run, the longest stop of the window's event loop during the run, one typed character,
# and memory. The tree (100,000 files in 2,000 folders) is made once under $BENCH_DIR.
# Usage: bench/gui_bench.sh [RUNS]   (default 3; each run prints its figures)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-3}"
work="${BENCH_DIR:-/tmp/tabulo-bench}"
tree="$work/medium"
mkdir -p "$work"
[ -d "$tree" ] || python3 "$top/bench/gen_tree.py" "$tree" --files 100000 --dirs 2000 --fanout 12 --depth 5 --seed 1
cmake --preset release -S "$top" >/dev/null
cmake --build "$top/build/release" --target tabulo_gui_bench >/dev/null
runtime="$(mktemp -d)"
trap 'rm -rf "$runtime"' EXIT
for ((i = 1; i <= runs; i++)); do
    echo "== run $i"
    XDG_RUNTIME_DIR="$runtime" LC_ALL=C.UTF-8 xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$top/build/release/bench/tabulo_gui_bench" "$tree"
done

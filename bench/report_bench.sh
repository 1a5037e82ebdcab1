#!/usr/bin/env bash
# The data formats at 100,000 entries: the report's size and its open and sort times in headless
# Chromium, for the medium tree (100,000 files in 2,000 folders) and for one folder of 100,000
# files; then the peak memory of tabulo-cli writing NDJSON, JSON and the report for lists of
# 20,000 to 200,000 files in folders of 100 (flat: memory does not grow with the list).
#
# Usage: bench/report_bench.sh [RUNS]   (default 5; trees are made once under $BENCH_DIR)
set -euo pipefail
top="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-5}"
work="${BENCH_DIR:-/tmp/tabulo-bench}"
mkdir -p "$work"
cmake --preset release -S "$top" >/dev/null
cmake --build "$top/build/release" --target tabulo-cli >/dev/null
cli="$top/build/release/src/cli/tabulo-cli"

[ -d "$work/medium" ] || python3 "$top/bench/gen_tree.py" "$work/medium" --files 100000 --dirs 2000 --fanout 12 --depth 5 --seed 1
if [ ! -d "$work/flat" ]; then
    mkdir -p "$work/flat"
    python3 -c "import os,sys; [open(os.path.join(sys.argv[1], 'file %06d.txt' % i), 'w').close() or os.truncate(os.path.join(sys.argv[1], 'file %06d.txt' % i), (i * 7919) % 100000) for i in range(100000)]" "$work/flat"
fi
for n in 20000 100000 200000; do
    tree="$work/uniform-$n"
    [ -d "$tree" ] || python3 -c "
import os, sys
root, n = sys.argv[1], int(sys.argv[2])
for d in range(n // 100):
    folder = os.path.join(root, 'folder %04d' % d)
    os.makedirs(folder)
    for i in range(100):
        open(os.path.join(folder, 'file %03d.dat' % i), 'w').close()" "$tree" "$n"
done

for tree in medium flat; do
    "$cli" --no-settings --all-levels --hidden --pattern "%NAME %SIZE %DATE" --output-format report \
        -o "$work/$tree.html" "$work/$tree"
    python3 "$top/bench/report_timing.py" "$work/$tree.html" "$runs" "file"
done

echo "peak memory of tabulo-cli (kB, /usr/bin/time %M):"
printf '  %-8s %10s %10s %10s %10s\n' files text ndjson json report
for n in 20000 100000 200000; do
    line=""
    for format in text ndjson json report; do
        m=$( { /usr/bin/time -f '%M' "$cli" --no-settings --all-levels --pattern "%NAME %SIZE %DATE" \
            --output-format "$format" -o "$work/mem.out" "$work/uniform-$n"; } 2>&1 )
        line+=$(printf ' %10s' "$m")
    done
    printf '  %-8s%s\n' "$n" "$line"
done

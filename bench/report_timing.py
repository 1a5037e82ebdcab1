#!/usr/bin/env python3
"""Times a tabulo report in headless Chromium: opening it (HTML parsed, data read, tree and first
rows shown) and sorting the largest folder, then a search over every entry and sorting its hits.
Prints one line per measurement, in milliseconds, the median of RUNS page loads.

usage: report_timing.py REPORT.html [RUNS] [QUERY]
"""
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "export"))
from headless import Browser  # noqa: E402

report = os.path.abspath(sys.argv[1])
runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
query = sys.argv[3] if len(sys.argv) > 3 else "a"

# Milliseconds a click on column `c` takes: the sort and the rows drawn again.
CLICK = """(() => { const t = performance.now();
  document.querySelectorAll('#list thead th')[%d].click();
  document.body.offsetHeight; return performance.now() - t; })()"""

times = {"open": [], "sort by name": [], "sort by size": [], "search": [], "sort hits by name": []}
rows = hits = 0
with Browser(timeout=120) as b:
    for _ in range(runs):
        b.open("file://" + report + "#")
        b.open("file://" + report)
        times["open"].append(b.evaluate("performance.getEntriesByType('navigation')[0].loadEventEnd"))
        rows = b.evaluate("Number(document.getElementById('where').textContent.match(/([\\d,.]+) entr/)[1]"
                          ".replace(/[,.]/g, ''))")
        times["sort by name"].append(b.evaluate(CLICK % 0))
        times["sort by size"].append(b.evaluate(CLICK % 1))
        times["search"].append(b.evaluate("""(() => { const t = performance.now();
            const s = document.getElementById('search'); s.value = %r;
            s.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter'}));
            document.body.offsetHeight; return performance.now() - t; })()""" % query))
        hits = b.evaluate("document.getElementById('where').textContent")
        times["sort hits by name"].append(b.evaluate(CLICK % 1))
print("report: %s, %.1f MB" % (report, os.path.getsize(report) / 1e6))
print("start folder rows: %d; search '%s': %s" % (rows, query, hits))
for name, values in times.items():
    print("%-18s median %7.0f ms  (min %.0f, max %.0f, %d runs)" % (name, statistics.median(values), min(values),
                                                                   max(values), len(values)))

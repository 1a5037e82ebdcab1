#!/usr/bin/env python3
"""The report of tabulo-cli opened offline in headless Chromium, used as a reader would: the rows
of the start folder, a sort by clicking a column, a search typed into the box that finds a file in
a subfolder, and a click on the hit's folder. Hostile names and a comment that tries to end the
page's script show as text.

usage: report_browser_test.py TABULO_CLI
"""
import csv
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from headless import Browser  # noqa: E402

CLI = sys.argv[1]
ROWS = "[...document.querySelectorAll('#list tbody tr:not(.spacer)')].map(r => [...r.cells].map(c => c.textContent))"
INJECTED = "</script><script>window.injected = true</script>"


class Report(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="tabulo-report-")
        root = cls.root = os.path.join(cls.tmp, "tree")
        files = {"alpha.txt": 300, "beta.txt": 10, "gamma.txt": 2000, 'quote"d & <b>bold<!--.txt': 1,
                 "sub/other.txt": 5, "sub/inner/needle.txt": 42}
        for path, size in files.items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "wb") as f:
                f.write(b"x" * size)
        with open(os.path.join(root, "descript.ion"), "w") as f:
            f.write("alpha.txt " + INJECTED + "\n")
        cls.report = os.path.join(cls.tmp, "report.html")
        args = [CLI, "--no-settings", "--all-levels", "--autocomments", "--set", "cbDescript=on",
                "--pattern", "%NAME %SIZE %DATE %COMM"]
        subprocess.run(args + ["--output-format", "report", "-o", cls.report, root], check=True)
        listed = subprocess.run(args + ["--output-format", "csv", root], check=True, stdout=subprocess.PIPE)
        # The list's own order of the start folder's files, which the report shows first.
        rows = list(csv.reader(io.StringIO(listed.stdout.decode(), newline="")))[1:]
        cls.names = [row[0] for row in rows if "/" not in row[0]]
        cls.sizes = sorted(os.path.getsize(os.path.join(root, name)) for name in cls.names)
        cls.browser = Browser()

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()
        shutil.rmtree(cls.tmp)

    def test_rows_sort_and_search(self):
        b = self.browser
        b.open("file://" + self.report)
        rows = b.evaluate(ROWS)
        self.assertEqual(self.names, [r[0] for r in rows], "the start folder's entries in the list's order")
        self.assertEqual(5, len(rows))
        alpha = next(r for r in rows if r[0] == "alpha.txt")
        self.assertEqual(["300", INJECTED], [alpha[1], alpha[3]], "the comment is text, not markup")
        self.assertIsNone(b.evaluate("window.injected"))
        self.assertEqual("Directory of " + self.root, b.evaluate("document.title"))
        self.assertEqual(0, b.evaluate("performance.getEntriesByType('resource').length"), "nothing is fetched")

        def sizes():
            return [int(re.sub(r"\D", "", r[1])) for r in b.evaluate(ROWS)]
        b.evaluate("document.querySelectorAll('#list thead th')[1].click()")  # Size
        self.assertEqual(self.sizes, sizes())
        b.evaluate("document.querySelectorAll('#list thead th')[1].click()")
        self.assertEqual(self.sizes[::-1], sizes())

        b.evaluate("document.getElementById('search').focus()")
        b.type_text("NEEDLE")
        b.wait_for("document.getElementById('where').textContent.includes('match')")
        self.assertEqual([["sub/inner", "needle.txt", "42"]], [r[:3] for r in b.evaluate(ROWS)])

        b.evaluate("document.querySelector('#list td.folder a').click()")
        self.assertEqual(["needle.txt"], [r[0] for r in b.evaluate(ROWS)])
        self.assertEqual("inner", b.evaluate("document.querySelector('.node.selected .label').textContent"))
        # The tree shows each folder's files with all folders below it.
        sub = b.evaluate("[...document.querySelectorAll('.node')].find(n => n.querySelector('.label')"
                         ".textContent === 'sub').querySelector('.meta').textContent")
        self.assertTrue(sub.startswith("2 "), sub)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)

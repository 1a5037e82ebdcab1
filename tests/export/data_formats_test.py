#!/usr/bin/env python3
"""tabulo-cli's CSV, JSON and NDJSON read back with Python's own readers and checked against the
file system as os.walk and os.stat see it; the JSON validated against docs/json-schema.json.

usage: data_formats_test.py TABULO_CLI JSON_SCHEMA
"""
import base64
import csv
import datetime
import io
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

import jsonschema

CLI, SCHEMA_PATH = sys.argv[1], sys.argv[2]
with open(SCHEMA_PATH, encoding="utf-8") as f:
    SCHEMA = json.load(f)
DOCUMENT = jsonschema.Draft202012Validator(SCHEMA)
LINE = jsonschema.Draft202012Validator(
    {"$schema": SCHEMA["$schema"], "$defs": SCHEMA["$defs"], "$ref": "#/$defs/ndjson_line"})

# Names a listing must carry through every format, as bytes (file names are bytes on Linux).
HOSTILE = [b'quote"d, name.txt', b"semi;colon.txt", b"new\nline.txt", b"tab\tname.txt",
           b"<b>&amp;<!--.txt", b"bad\xffbyte.txt", "\u00fcn\u00ef \u65e5\u672c.txt".encode()]


def run_cli(*args, env_tz="XYZ-2", preexec=None, stdout=subprocess.PIPE):
    env = dict(os.environ, TZ=env_tz, TABULO_SETTINGS="/nonexistent/tabulo-test-settings.reg")
    return subprocess.run([CLI, "--no-settings", *args], stdout=stdout, stderr=subprocess.PIPE, env=env,
                          preexec_fn=preexec, check=False)


def shown(relative: bytes) -> str:
    """How a text list shows a path: bytes that are not UTF-8 as U+FFFD, control characters as "?"."""
    text = relative.decode("utf-8", errors="replace")
    return "".join("?" if ord(c) < 0x20 or ord(c) == 0x7F else c for c in text)


def local_iso(seconds: float) -> str:
    return datetime.datetime.fromtimestamp(int(seconds)).astimezone().isoformat(timespec="seconds")


def walk(root: bytes):
    """{relative folder: {name: os.stat of the file}} as os.walk sees the tree, "." for the root."""
    found = {}
    for folder, _dirs, files in os.walk(root):
        rel = os.path.relpath(folder, root)
        found[rel] = {name: os.stat(os.path.join(folder, name)) for name in files}
    return found


def join(folder: bytes, name: bytes) -> bytes:
    return name if folder == b"." else folder + b"/" + name


class Tree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.environ["TZ"] = "XYZ-2"
        time.tzset()
        cls.tmp = tempfile.mkdtemp(prefix="tabulo-data-")
        cls.root = os.path.join(cls.tmp, "tree").encode()
        root = cls.root
        os.makedirs(root + b"/sub/deeper")
        os.makedirs(root + b"/empty")
        for i, name in enumerate(HOSTILE):
            with open(root + b"/" + name, "wb") as f:
                f.write(b"x" * (i * 7))
        with open(root + b"/sub/b.dat", "wb") as f:
            f.truncate(5_000_000_000)  # sparse; beyond 32 bits
        with open(root + b"/sub/deeper/c.txt", "wb") as f:
            f.write(b"hello")
        with zipfile.ZipFile(os.fsdecode(root + b"/sub/arch.zip"), "w") as z:
            z.writestr("docs/readme.txt", "read me")
            z.writestr("x.bin", b"\0" * 20)
        os.symlink(b"deeper/c.txt", root + b"/sub/link.txt")
        for n, (folder, _dirs, files) in enumerate(os.walk(root)):
            for k, name in enumerate(files):
                t = 1_056_967_200 + n * 86_400 + k * 61  # 2003-06-30 and later
                os.utime(os.path.join(folder, name), (t + 5, t), follow_symlinks=False)
        cls.files = walk(root)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def test_csv_reads_as_a_header_and_one_row_per_file_and_member(self):
        cases = [
            ("comma, LF", [], ",", "\n", "utf-8"),
            ("semicolon, CR LF, BOM", ["--separator", ";", "--crlf", "--bom"], ";", "\r\n", "utf-8-sig"),
            ("tab", ["--separator", "tab"], "\t", "\n", "utf-8"),
        ]
        for name, options, separator, line_end, encoding in cases:
            with self.subTest(name):
                out = os.path.join(self.tmp, "list.csv")
                result = run_cli("--all-levels", "--set", "ZipContent=on", *options, "-o", out, self.root)
                self.assertEqual(0, result.returncode, result.stderr)
                with open(out, "rb") as f:
                    raw = f.read()
                self.assertEqual(line_end.encode(), raw[raw.index(b"\n") - len(line_end) + 1:raw.index(b"\n") + 1])
                rows = list(csv.reader(io.StringIO(raw.decode(encoding), newline=""), delimiter=separator))
                self.assertEqual(["path", "name", "size", "modified"], rows[0])
                by_path = {row[0]: row for row in rows[1:]}
                expected = {}
                for folder, stats in self.files.items():
                    for file_name, st in stats.items():
                        path = shown(join(folder, file_name))
                        expected[path] = [path, shown(file_name), str(st.st_size), local_iso(st.st_mtime)]
                with zipfile.ZipFile(os.fsdecode(self.root + b"/sub/arch.zip")) as z:
                    for info in z.infolist():  # a zip keeps local time, as the tabulo-cli run reads it
                        path = "sub/arch.zip/" + info.filename
                        modified = datetime.datetime(*info.date_time).astimezone().isoformat(timespec="seconds")
                        expected[path] = [path, info.filename.split("/")[-1], str(info.file_size), modified]
                self.assertEqual(len(expected), len(rows) - 1, "one row per file and member")
                self.assertEqual(expected, by_path)

    def test_json_validates_and_matches_the_file_system(self):
        result = run_cli("--all-levels", "--set", "ZipContent=on", "--output-format", "json", self.root)
        self.assertEqual(0, result.returncode, result.stderr)
        doc = json.loads(result.stdout)
        DOCUMENT.validate(doc)
        self.assertEqual(os.fsdecode(self.root), doc["start"])
        self.assertEqual("complete", doc["outcome"]["status"])
        listed = {}
        for folder in doc["folders"]:
            path = folder["path"].encode()
            entries = folder["entries"]
            self.assertEqual(len(entries), folder["files"])
            self.assertEqual(sum(e["size"] for e in entries), folder["size"])
            listed[path] = {}
            for entry in entries:
                raw = base64.b64decode(entry["path_base64"]) if "path_base64" in entry else entry["path"].encode()
                self.assertEqual(join(path, raw.split(b"/")[-1]), raw)
                listed[path][raw.split(b"/")[-1]] = entry
        self.assertEqual(set(self.files), set(listed), "the folders of os.walk")
        for folder, stats in self.files.items():
            with self.subTest(folder=folder):
                self.assertEqual(set(stats), set(listed[folder]), "the files of os.walk")
                for name, st in stats.items():
                    entry = listed[folder][name]
                    self.assertEqual(st.st_size, entry["size"])
                    self.assertEqual(int(st.st_mtime), entry["mtime_epoch"])
                    self.assertEqual(local_iso(st.st_mtime), entry["mtime"])
                    self.assertEqual(int(st.st_ctime), entry["ctime_epoch"])
                    if os.path.islink(os.path.join(self.root, join(folder, name))):
                        self.assertEqual("link", entry["type"])
                        self.assertEqual("deeper/c.txt", entry["link_target"])
        archive = listed[b"sub"][b"arch.zip"]
        self.assertEqual([("docs/readme.txt", 7), ("x.bin", 20)],
                         [(m["path"], m["size"]) for m in archive["members"]])
        self.assertEqual({"folders": len(self.files), "files": sum(len(s) for s in self.files.values()),
                          "size": sum(st.st_size for s in self.files.values() for st in s.values()),
                          "archive_members": 2}, doc["totals"])

    def test_ndjson_lines_validate_and_hold_the_json_document(self):
        args = ("--all-levels", "--set", "ZipContent=on", "--utc", self.root)
        document = json.loads(run_cli("--output-format", "json", *args).stdout)
        lines = run_cli("--output-format", "ndjson", *args).stdout.decode().splitlines()
        rebuilt = None
        for line in lines:
            record = json.loads(line)
            LINE.validate(record)
            kind = record.pop("record")
            if kind == "list":
                rebuilt = dict(record, folders=[])
            elif kind == "folder":
                rebuilt["folders"].append(dict(record, entries=[]))
            elif kind == "entry":
                rebuilt["folders"][-1]["entries"].append(record)
            else:
                rebuilt.update(record)
        for doc in (document, rebuilt):
            doc.pop("created")
            for folder in doc["folders"]:
                for entry in folder["entries"]:  # reading the archive touches its access time
                    entry.pop("atime"), entry.pop("atime_epoch")
        self.assertTrue(rebuilt["folders"][0]["entries"][0]["mtime"].endswith("Z"))
        self.assertEqual(document, rebuilt)

    def test_an_interrupted_run_ends_its_json_with_what_it_found(self):
        root = os.path.join(self.tmp, "big")
        for d in range(12):
            os.makedirs(os.path.join(root, "folder%02d" % d))
            for i in range(800):
                open(os.path.join(root, "folder%02d" % d, "file%04d.txt" % i), "w").close()
        env = dict(os.environ, TABULO_SETTINGS="/nonexistent/tabulo-test-settings.reg")
        # Standard output is a pipe nobody reads yet: once the first block of the list is out, the
        # walk is under way; Ctrl-C then stops it.
        process = subprocess.Popen([CLI, "--no-settings", "--all-levels", "--output-format", "json", root],
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        first = process.stdout.read(4096)
        process.send_signal(signal.SIGINT)
        rest, _ = process.communicate(timeout=60)
        self.assertEqual(130, process.returncode)
        doc = json.loads(first + rest)
        DOCUMENT.validate(doc)
        self.assertEqual("interrupted", doc["outcome"]["status"])
        listed = sum(len(f["entries"]) for f in doc["folders"])
        self.assertLess(listed, 12 * 800)
        self.assertEqual(listed, doc["totals"]["files"])

    def test_unreadable_folders_are_named_in_the_outcome(self):
        root = os.path.join(self.tmp, "locked-tree")
        os.makedirs(os.path.join(root, "locked"))
        os.makedirs(os.path.join(root, "open"))
        open(os.path.join(root, "open", "a.txt"), "w").close()
        os.chmod(self.tmp, 0o755)
        os.chmod(os.path.join(root, "locked"), 0)
        # Permissions do not stop root: the listing runs as nobody.
        drop = None
        if os.geteuid() == 0:
            def drop():
                os.setgroups([])
                os.setresgid(65534, 65534, 65534)
                os.setresuid(65534, 65534, 65534)
        try:
            result = run_cli("--all-levels", "--output-format", "json", root, preexec=drop)
        finally:
            os.chmod(os.path.join(root, "locked"), 0o755)
        self.assertEqual(3, result.returncode, result.stderr)  # completed with unreadable folders
        self.assertIn(b"locked': Permission denied", result.stderr)
        doc = json.loads(result.stdout)
        DOCUMENT.validate(doc)
        self.assertEqual([{"path": "locked", "reason": "Permission denied"}], doc["outcome"]["unreadable_folders"])
        folders = {f["path"]: f for f in doc["folders"]}
        self.assertEqual("Permission denied", folders["locked"]["error"])
        self.assertEqual(["a.txt"], [e["name"] for e in folders["open"]["entries"]])


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]], verbosity=2)

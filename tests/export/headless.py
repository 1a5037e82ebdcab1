"""A headless Chromium driven over the DevTools protocol on a pipe (--remote-debugging-pipe), with
Python's standard library only: no network, no downloads, no driver program.

    with Browser() as browser:
        browser.open("file:///tmp/report.html")
        rows = browser.evaluate("document.querySelectorAll('tr').length")

Chromium reads the protocol's commands from its descriptor 3 and writes answers and events to its
descriptor 4, each message a JSON text ended by a NUL byte.
"""
import fcntl
import json
import os
import select
import shutil
import subprocess
import tempfile
import time

FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--no-first-run", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--remote-debugging-pipe"]


class BrowserError(RuntimeError):
    pass


class Browser:
    def __init__(self, program="chromium", timeout=60, window=(1280, 800)):
        if not shutil.which(program):
            raise BrowserError(program + " is not installed (scripts/install-deps.sh installs it)")
        self.timeout = timeout
        self.profile = tempfile.mkdtemp(prefix="tabulo-chromium-")
        commands_read, self._commands = os.pipe()
        self._answers, answers_write = os.pipe()

        def descriptors_3_and_4():
            # Moved above 9 first, so that neither can overwrite the other on its way to 3 or 4.
            read = fcntl.fcntl(commands_read, fcntl.F_DUPFD, 10)
            write = fcntl.fcntl(answers_write, fcntl.F_DUPFD, 10)
            os.dup2(read, 3)
            os.dup2(write, 4)

        self.process = subprocess.Popen(
            [program, *FLAGS, "--user-data-dir=" + self.profile,
             "--window-size=%d,%d" % window, "about:blank"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            pass_fds=(3, 4), preexec_fn=descriptors_3_and_4)
        os.close(commands_read)
        os.close(answers_write)
        self._buffer = b""
        self._id = 0
        self.session = None
        try:
            pages = [t for t in self.send("Target.getTargets")["targetInfos"] if t["type"] == "page"]
            attached = self.send("Target.attachToTarget", {"targetId": pages[0]["targetId"], "flatten": True})
            self.session = attached["sessionId"]
        except Exception:
            self.close()
            raise

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _message(self, deadline):
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self._answers], [], [], left)[0]:
                raise BrowserError("no answer from the browser in %d s" % self.timeout)
            chunk = os.read(self._answers, 1 << 16)
            if not chunk:
                raise BrowserError("the browser closed its pipe")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=True):
        """Sends a command (to the page, unless session is False) and returns its result."""
        self._id += 1
        message = {"id": self._id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self._commands, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + self.timeout
        while True:
            answer = self._message(deadline)
            if answer.get("id") != self._id:
                continue  # an event
            if "error" in answer:
                raise BrowserError("%s: %s" % (method, answer["error"]))
            return answer["result"]

    def evaluate(self, expression):
        """The value of a JavaScript expression in the page (a promise is awaited)."""
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": True,
                                                "returnByValue": True})
        if "exceptionDetails" in result:
            details = result["exceptionDetails"]
            raise BrowserError(details.get("exception", {}).get("description", details.get("text")))
        return result["result"].get("value")

    def wait_for(self, condition, timeout=None):
        """Waits until a JavaScript expression is true in the page; returns the seconds it took."""
        start = time.monotonic()
        deadline = start + (timeout or self.timeout)
        while not self.evaluate(condition):
            if time.monotonic() > deadline:
                raise BrowserError("still not true: " + condition)
            time.sleep(0.02)
        return time.monotonic() - start

    def open(self, url):
        """Loads a page and waits until it and its scripts have run."""
        self.send("Page.navigate", {"url": url})
        self.wait_for("location.href === %s && document.readyState === 'complete'" % json.dumps(url))

    def type_text(self, text):
        """Types text into the focused element as a keyboard would."""
        self.send("Input.insertText", {"text": text})

    def close(self):
        if self.process.poll() is None:
            try:
                self.send("Browser.close", session=False)
                self.process.wait(timeout=10)
            except (BrowserError, OSError, subprocess.TimeoutExpired):
                self.process.kill()
                self.process.wait()
        for fd in (self._commands, self._answers):
            try:
                os.close(fd)
            except OSError:
                pass
        shutil.rmtree(self.profile, ignore_errors=True)

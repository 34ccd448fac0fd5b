"""Plays the browser build in a real headless Chromium, driven over the DevTools protocol.

The page is served from a directory by a local HTTP server on a free port; Chromium starts with
a fresh profile and its own free debugging port, and both end with the session. Keys are sent as
the browser's own key events; the picture is read back from the canvas.
"""

import base64
import functools
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request

try:
    import websocket
except ImportError:  # Debian's python3-websocket is not installed
    websocket = None

CHROMIUM = "/usr/bin/chromium"
SKIP = 77  # CTest's skip code: no browser on this machine, or no browser build

# The runner's key tokens as the browser's key events: key, code, Windows key code, text.
KEYS = {
    "up": ("ArrowUp", "ArrowUp", 38, ""),
    "down": ("ArrowDown", "ArrowDown", 40, ""),
    "left": ("ArrowLeft", "ArrowLeft", 37, ""),
    "right": ("ArrowRight", "ArrowRight", 39, ""),
    "esc": ("Escape", "Escape", 27, ""),
    "space": (" ", "Space", 32, " "),
    "enter": ("Enter", "Enter", 13, "\r"),
    "f1": ("F1", "F1", 112, ""),
}

# What marks each kind of Chromium's child processes on its command line.
PROCESS_KINDS = ((b"--type=renderer", "renderer"), (b"--type=gpu-process", "gpu"),
                 (b"audio.mojom", "audio"), (b"network.mojom", "network"),
                 (b"storage.mojom", "storage"))


def key_event(token):
    """The key event of a runner key token: a named key or a single letter or digit."""
    if token in KEYS:
        return KEYS[token]
    if len(token) == 1 and token.isalnum():
        code = ("Digit" if token.isdigit() else "Key") + token.upper()
        return (token, code, ord(token.upper()), token)
    raise ValueError("no browser key for token %r" % token)


def skip_unless_ready(site_dir):
    """Ends the test as skipped, saying why in one line, when it cannot run here."""
    if websocket is None:
        print("skipped: python3-websocket is not installed")
        sys.exit(SKIP)
    if not os.access(CHROMIUM, os.X_OK):
        print("skipped: %s is not installed" % CHROMIUM)
        sys.exit(SKIP)
    built = os.path.isdir(site_dir) and any(n.endswith(".wasm") for n in os.listdir(site_dir))
    if not built:
        print("skipped: no browser build in %s (build it with tools/web.sh)" % site_dir)
        sys.exit(SKIP)


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extra_headers = {}  # sent with every answer, as a static host's configuration would

    def log_message(self, *args):
        pass

    def end_headers(self):
        for name, value in self.extra_headers.items():
            self.send_header(name, value)
        super().end_headers()


class Browser:
    """One Chromium with one page, and the HTTP server that serves the site to it."""

    def __init__(self, site_dir, width=1000, height=800, chromium=CHROMIUM, extra_args=(),
                 socket_parent="/tmp", init_script=None, headers=None, gpu=False):
        """Starts a server for `site_dir` and a Chromium with a fresh profile. The profile goes
        under TMPDIR, where the test run's scratch check looks; Chromium's own temporary files,
        among them its singleton socket, go in a short directory under `socket_parent`, because
        a Unix socket's path holds at most 107 bytes. Whatever was made is removed again when
        starting fails. `init_script` runs in every document before the page's own scripts;
        `headers` are sent with every file served. With `gpu` Chromium composites in its GPU
        process (on its software GL where there is no GPU), as a player's browser does."""
        self.server = self.process = self.socket = self.stderr = None
        self.profile = self.sockets = None
        self.next_id = 0
        self.page_log = []  # the page's console messages and uncaught exceptions
        try:
            self._start(site_dir, width, height, chromium, list(extra_args), socket_parent,
                        headers or {}, gpu)
            if init_script:
                self.call("Page.addScriptToEvaluateOnNewDocument", source=init_script)
        except BaseException:
            self.close()
            raise

    def _start(self, site_dir, width, height, chromium, extra_args, socket_parent, headers, gpu):
        handler_class = type("Handler", (QuietHandler,), {"extra_headers": dict(headers)})
        handler = functools.partial(handler_class, directory=site_dir)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.site = "http://127.0.0.1:%d/" % self.server.server_address[1]
        self.profile = tempfile.mkdtemp(prefix="glimmer-chromium-")
        self.sockets = tempfile.mkdtemp(prefix="gb-", dir=socket_parent)
        args = [chromium, "--headless", "--disable-quic", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--user-data-dir=" + self.profile,
                "--remote-debugging-port=0", "--window-size=%d,%d" % (width, height)]
        if not gpu:
            args.append("--disable-gpu")
        if os.geteuid() == 0:
            args.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
        args += extra_args
        args.append("about:blank")
        # Chromium's standard error is kept in the profile and shown when it fails.
        self.stderr = open(os.path.join(self.profile, "chromium-stderr.txt"), "w+b")
        self.process = subprocess.Popen(args, stdout=subprocess.DEVNULL, stderr=self.stderr,
                                        env=dict(os.environ, TMPDIR=self.sockets))
        # The protocol's JSON is checked by the parser; the library's own UTF-8 check, in pure
        # Python, would cost seconds a picture.
        self.socket = websocket.create_connection(self._page_socket(), timeout=60,
                                                  skip_utf8_validation=True)
        self.call("Page.enable")
        self.call("Runtime.enable")
        # What the page downloads ("Save this play") lands in the profile, which goes with the
        # browser, not in the user's own Downloads folder.
        downloads = os.path.join(self.profile, "downloads")
        os.makedirs(downloads, exist_ok=True)
        self.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)

    def chromium_stderr(self, limit=4000):
        """The end of what Chromium wrote to its standard error so far."""
        if self.stderr is None:
            return ""
        self.stderr.flush()
        self.stderr.seek(0)
        return self.stderr.read().decode("utf-8", "replace")[-limit:]

    def _failed(self, what):
        return RuntimeError("%s; its standard error:\n%s" % (what, self.chromium_stderr()))

    def _page_socket(self):
        # Chromium writes the debugging port it chose into the profile.
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise self._failed("Chromium exited with status %d" % self.process.returncode)
            try:
                with open(port_file) as f:
                    port = int(f.readline())
                with urllib.request.urlopen("http://127.0.0.1:%d/json/list" % port) as r:
                    for target in json.load(r):
                        if target["type"] == "page":
                            return target["webSocketDebuggerUrl"]
            except (OSError, ValueError):
                pass
            time.sleep(0.1)
        raise self._failed("Chromium did not open its debugging port")

    def close(self):
        """Ends Chromium and the server and removes the profile and the socket directory; safe
        to call on a browser that only partly started."""
        try:
            if self.socket is not None:
                self.call("Browser.close")
                self.socket.close()
        except (OSError, RuntimeError, websocket.WebSocketException):
            pass
        finally:
            if self.process is not None:
                try:
                    self.process.wait(10)
                except subprocess.TimeoutExpired:
                    self.process.kill()
                    self.process.wait()
            if self.server is not None:
                self.server.shutdown()
                self.server.server_close()
            if self.stderr is not None:
                self.stderr.close()
            for made in (self.profile, self.sockets):
                if made is not None:
                    shutil.rmtree(made, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    # ---- the protocol ----

    def call(self, method, **params):
        self.next_id += 1
        self.socket.send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = json.loads(self.socket.recv())
            if message.get("method") in ("Runtime.consoleAPICalled", "Runtime.exceptionThrown"):
                self.page_log.append(json.dumps(message["params"])[:500])
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError("%s: %s" % (method, message["error"]))
                return message["result"]

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError("page error in %s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=30, what=None):
        """Waits until `expression` is true on the page; fails after `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return
            time.sleep(0.02)
        raise AssertionError("timed out waiting for " + (what or expression))

    # ---- the game on the page ----

    def open(self, page="index.html"):
        self.call("Page.navigate", url=self.site + page)
        self.wait_for("typeof Module === 'object' && !!Module.glimmer", what="the game to start")

    def polls(self):
        return self.evaluate("Module.glimmer.polls")

    def wait_idle(self, after_polls, timeout=30):
        """Waits until the game has polled an empty key queue after `after_polls` polls and
        sleeps there, with the canvas showing the picture as it stands."""
        self.wait_for("(() => { const g = Module.glimmer; return g.waiting && !g.framePending"
                      " && g.polls > %d; })()" % after_polls, timeout,
                      "the game to wait for a key")

    def wait_settled(self, timeout=30):
        """Waits until the game waits for a key with the canvas showing the picture as it stands
        and has not polled again for a tenth of a second: whatever was sent has been taken in.
        (An idle page's key poll sleeps until a key comes, so no new poll is to be waited for.)"""
        idle = "(() => { const g = Module.glimmer; return g.waiting && !g.framePending; })()"
        deadline = time.monotonic() + timeout
        while True:
            self.wait_for(idle, max(0.1, deadline - time.monotonic()), "the game to settle")
            polls = self.polls()
            time.sleep(0.1)
            if self.evaluate(idle) and self.polls() == polls:
                return
            if time.monotonic() > deadline:
                raise AssertionError("timed out waiting for the game to settle")

    def press(self, token):
        key, code, vk, text = key_event(token)
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": vk, "nativeVirtualKeyCode": vk}
        if text:
            down["text"] = text
            down["unmodifiedText"] = text
        self.call("Input.dispatchKeyEvent", **down)
        self.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                  windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk)

    def hold(self, token, down):
        """Presses (down) or lets go of the key of a runner token, as a held key: while held,
        only the page's own repeat walks on."""
        key, code, vk, _ = key_event(token)
        self.call("Input.dispatchKeyEvent", type="rawKeyDown" if down else "keyUp", key=key,
                  code=code, windowsVirtualKeyCode=vk, nativeVirtualKeyCode=vk)

    def canvas(self):
        """The picture the page shows, at its own size, as (width, height, RGBA bytes)."""
        value = self.evaluate(
            "(() => { const c = document.getElementById('picture');"
            " const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
            " let s = ''; for (let i = 0; i < d.length; i += 8192)"
            " s += String.fromCharCode.apply(null, d.subarray(i, i + 8192));"
            " return [c.width, c.height, btoa(s)]; })()")
        return value[0], value[1], base64.b64decode(value[2])

    def palette(self):
        """The palette of the picture on the canvas: 256 (red, green, blue), 6 bits each."""
        flat = self.evaluate("Array.from(HEAPU8.subarray(_WebShownPalette(),"
                             " _WebShownPalette() + 768))")
        return [tuple(flat[i:i + 3]) for i in range(0, 768, 3)]

    def text(self, element_id):
        return self.evaluate("document.getElementById(%s).textContent" % json.dumps(element_id))

    def screenshot(self, path):
        data = self.call("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def processes(self):
        """This Chromium's processes: {pid: kind}, the kind being "browser" (the first process),
        "renderer", "gpu", "audio" (the audio service), "network", "storage" or "other"."""
        children = {}
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    with open("/proc/%s/stat" % entry) as f:
                        parent = int(f.read().rsplit(")", 1)[1].split()[1])
                except (OSError, IndexError, ValueError):
                    continue
                children.setdefault(parent, []).append(int(entry))
        found, todo = {self.process.pid: "browser"}, [self.process.pid]
        while todo:
            pid = todo.pop()
            for child in children.get(pid, []):
                todo.append(child)
                try:
                    with open("/proc/%d/cmdline" % child, "rb") as f:
                        # Chromium rewrites its children's command lines into one string.
                        command = f.read()
                except OSError:
                    continue
                found[child] = next((kind for mark, kind in PROCESS_KINDS if mark in command),
                                    "other")
        return found

    def renderer_pids(self):
        """The process ids of this Chromium's renderer processes."""
        return [pid for pid, kind in self.processes().items() if kind == "renderer"]

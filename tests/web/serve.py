"""`tools/web.sh serve PORT` serves the page's folder, build-web/site/, on 127.0.0.1 at the
address it prints, and nothing else: the folder holds only the page's own files, and CMake's
files beside it are not served."""

import os
import socket
import subprocess
import time
import urllib.error
import urllib.request

import webtest
from webtest import check

# What a static host publishes: the page, its script and wasm, the packed data, the service
# worker, the manifest and its icons.
PAGE_FILES = ["index.html", "glimmerbrand.js", "glimmerbrand.wasm", "glimmerbrand-data.js",
              "glimmerbrand.data", "sw.js", "manifest.webmanifest", "icon-192.png",
              "icon-512.png"]
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def fetch(url, deadline):
    while True:
        try:
            with urllib.request.urlopen(url, timeout=5) as r:
                return r.read()
        except OSError:
            if time.monotonic() > deadline:
                raise
            time.sleep(0.1)


def main():
    args = webtest.options()
    site = os.path.join(ROOT, "build-web", "site")
    if os.path.realpath(site) != os.path.realpath(args.site):
        print("skipped: tools/web.sh serves %s, not the build under test" % site)
        raise SystemExit(77)
    check(sorted(os.listdir(site)) == sorted(PAGE_FILES),
          "the page's folder holds %s" % sorted(set(os.listdir(site)) ^ set(PAGE_FILES)))
    port = free_port()
    server = subprocess.Popen([os.path.join(ROOT, "tools", "web.sh"), "serve", str(port)],
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    try:
        line = server.stdout.readline().strip()
        url = "http://127.0.0.1:%d/" % port
        check(line == "Glimmerbrand: " + url, "tools/web.sh serve printed %r" % line)
        deadline = time.monotonic() + 20
        for name in ("", "glimmerbrand.wasm", "glimmerbrand.data"):
            with open(os.path.join(site, name or "index.html"), "rb") as f:
                check(fetch(url + name, deadline) == f.read(), "%s served differs" % (url + name))
        # The build directory around the folder is not published.
        for name in ("CMakeCache.txt", "../CMakeCache.txt", "%2e%2e/CMakeCache.txt",
                     "bench/bench.html", "build.ninja", "Makefile"):
            try:
                urllib.request.urlopen(url + name, timeout=5).close()
                fail_with = "%s answered" % (url + name)
            except urllib.error.HTTPError as error:
                fail_with = None if error.code == 404 else "%s: status %d" % (name, error.code)
            check(fail_with is None, fail_with or "")
    finally:
        server.terminate()
        server.wait(10)
    print("ok: %s serves build-web/site/ alone" % url)


main()

"""`tools/web.sh serve PORT` serves build-web/ on 127.0.0.1 at the address it prints."""

import os
import socket
import subprocess
import time
import urllib.request

import webtest
from webtest import check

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
    site = os.path.join(ROOT, "build-web")
    if os.path.realpath(site) != os.path.realpath(args.site):
        print("skipped: tools/web.sh serves %s, not the build under test" % site)
        raise SystemExit(77)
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
    finally:
        server.terminate()
        server.wait(10)
    print("ok: %s serves build-web/" % url)


main()

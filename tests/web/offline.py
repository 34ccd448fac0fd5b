"""The page once loaded plays offline and installs: its service worker keeps every file, so a
reload with the server gone shows the runner's title page and walks onto the map as the runner
does; Chromium's installability check finds nothing to say of the manifest, whose icons are
the sizes it names."""

import os
import struct

import browser
import webtest
from webtest import check


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24])


def main():
    args = webtest.options()
    runner_out = os.path.join(args.out, "runner")
    status, stderr = webtest.run_replay(args, "snap:title\nenter\nsnap:map\n", args.data,
                                        runner_out)
    check(status == 0, "the runner failed: %s" % stderr)
    with browser.Browser(args.site) as page:
        page.open()
        page.wait_idle(0)
        page.wait_for("navigator.serviceWorker.controller !== null", what="the service worker")
        errors = page.call("Page.getInstallabilityErrors")["installabilityErrors"]
        check(errors == [], "Chromium's installability check says %s" % errors)
        manifest = page.call("Page.getAppManifest")
        check(manifest.get("errors") == [], "the manifest has errors: %s" % manifest.get("errors"))
        # The server goes: everything now comes from the worker's cache.
        page.server.shutdown()
        page.server.server_close()
        page.call("Page.reload", ignoreCache=True)
        page.wait_for("typeof Module === 'object' && !!Module.glimmer && Module.glimmer.polls > 0",
                      what="the game to start offline")
        polls = 0
        for name, key in (("title", "enter"), ("map", None)):
            page.wait_idle(polls)
            (w, h, expected), state = webtest.snapshot(runner_out, name)
            cw, ch, rgba = page.canvas()
            check((cw, ch) == (w, h) and webtest.rgb_of_rgba(rgba) == expected,
                  "offline: %s differs from the runner's picture" % name)
            polls = page.polls()
            if key:
                page.press(key)
    for size in (192, 512):
        check(png_size(os.path.join(args.site, "icon-%d.png" % size)) == (size, size),
              "icon-%d.png is not %dx%d" % (size, size, size))
    print("ok: installable, and with the server gone a reload plays the title and the map")


main()

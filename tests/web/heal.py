"""A damaged copy in the offline cache heals with one reload: the wasm, the data or a script
replaced there by an HTML page (what a captive portal answers) or cut short makes the page say
what failed, that the damaged copy was removed, and to reload; the one reload plays the title
and the map as the runner shows them, and the cache holds the right file again."""

import hashlib
import json
import os

import browser
import webtest
from webtest import check

PORTAL = b"<!doctype html><html><body>Sign in to use this network</body></html>"
# Replaces the cached answer for a file of the site with the given bytes and content type.
DAMAGE = r"""(async (file, hex, type) => {
  const bytes = new Uint8Array(hex.match(/../g).map((h) => parseInt(h, 16)));
  const names = (await caches.keys()).filter((n) => n.startsWith('glimmerbrand-'));
  if (names.length !== 1) return 'caches: ' + names;
  const cache = await caches.open(names[0]);
  if (!(await cache.match(file))) return 'no ' + file + ' in the cache';
  await cache.put(file, new Response(bytes, {headers: {'Content-Type': type}}));
  return 'ok';
})"""
DIGEST = r"""(async (file) => {
  for (const name of await caches.keys()) {
    const hit = await (await caches.open(name)).match(file);
    if (hit) return Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256',
      await hit.arrayBuffer())), (x) => x.toString(16).padStart(2, '0')).join('');
  }
  return null;
})"""
STARTED = ("typeof Module === 'object' && !!Module.glimmer && Module.glimmer.polls > 0"
           " && Module.glimmer.waiting")
FAILED = "!!document.body && document.body.classList.contains('failed')"


def call(page, function, *values):
    return page.evaluate("%s(%s)" % (function, ", ".join(json.dumps(v) for v in values)))


def plays(page, runner_out, case):
    polls = 0
    for name, key in (("title", "enter"), ("map", None)):
        page.wait_idle(polls)
        (w, h, expected), _ = webtest.snapshot(runner_out, name)
        cw, ch, rgba = page.canvas()
        check((cw, ch) == (w, h) and webtest.rgb_of_rgba(rgba) == expected,
              "%s: after the reload the %s differs from the runner's" % (case, name))
        polls = page.polls()
        if key:
            page.press(key)


def main():
    args = webtest.options()
    runner_out = os.path.join(args.out, "runner")
    status, stderr = webtest.run_replay(args, "snap:title\nenter\nsnap:map\n", args.data,
                                        runner_out)
    check(status == 0, "the runner failed: %s" % stderr)
    files = {}
    for name in ("glimmerbrand.wasm", "glimmerbrand.data", "glimmerbrand.js",
                 "glimmerbrand-data.js"):
        with open(os.path.join(args.site, name), "rb") as f:
            files[name] = f.read()
    cases = [
        # (case, file, what the cache holds in its place, its content type)
        ("wasm_portal", "glimmerbrand.wasm", PORTAL, "text/html"),
        ("wasm_cut", "glimmerbrand.wasm", files["glimmerbrand.wasm"][:150000],
         "application/wasm"),
        ("data_portal", "glimmerbrand.data", PORTAL, "text/html"),
        ("data_cut", "glimmerbrand.data", files["glimmerbrand.data"][:100],
         "application/octet-stream"),
        ("script_portal", "glimmerbrand.js", PORTAL, "text/html"),
        ("data_script_cut", "glimmerbrand-data.js", files["glimmerbrand-data.js"][:2000],
         "text/javascript"),
    ]
    with browser.Browser(args.site) as page:
        page.open()
        page.wait_for("navigator.serviceWorker.controller !== null", what="the service worker")
        page.wait_for(STARTED, what="the game to start")
        for case, name, body, kind in cases:
            done = call(page, DAMAGE, name, body.hex(), kind)
            check(done == "ok", "%s: could not damage the cache: %s" % (case, done))
            page.call("Page.reload")
            page.wait_for(FAILED, timeout=30, what="%s: the page to report the damage" % case)
            text = page.text("failure")
            page.screenshot(os.path.join(args.out, case + ".png"))
            check(name in text, "%s: the report does not name %s: %r" % (case, name, text))
            check("removed" in text and "Reload" in text,
                  "%s: the report does not say the copy went and to reload: %r" % (case, text))
            check(call(page, DIGEST, name) is None,
                  "%s: the damaged %s is still in the cache" % (case, name))
            page.call("Page.reload")
            page.wait_for(STARTED, what="%s: the game to start after one reload" % case)
            plays(page, runner_out, case)
            check(call(page, DIGEST, name) == hashlib.sha256(files[name]).hexdigest(),
                  "%s: the cache does not hold the right %s again" % (case, name))
            print("ok: %s: %r; one reload plays again" % (case, text))


main()

"""A returning player gets the new deployment whole, and only when choosing to. Version 1 is
deployed and played; version 2 (a changed page, script, data and worker) replaces it on a server
that sends Cache-Control: max-age=600 (or nothing, leaving the browser to guess from the files'
dates), its files dated a day back (or the page a month back), so the browser's HTTP cache
holds version 1 fresh. On the next visit the page offers the new version
in one line; taken, it plays version 2 with every file of version 2 and version 1's cache is
gone. Not taken, version 1 plays on unharmed, its cache whole, through a reload too. Caught
half copied (version 2's worker beside version 1's script), version 2 is not installed at all and
nothing is offered, until the copy is complete."""

import hashlib
import os
import shutil
import subprocess
import time

import browser
import webtest
from webtest import check

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
KEPT = ["index.html", "glimmerbrand.js", "glimmerbrand.wasm", "glimmerbrand-data.js",
        "glimmerbrand.data", "manifest.webmanifest", "icon-192.png", "icon-512.png"]
DAY = 24 * 3600
MAX_AGE = {"Cache-Control": "max-age=600"}

# Which deployment each part of the running page comes from: the page, the script, the data.
MARKS = ("[document.querySelector('meta[name=deployment]').content,"
         " String(window.glimmerDeployment),"
         " FS.readFile('/data/deployment.txt', {encoding: 'utf8'})]")
# The page's caches, and a digest of every entry, by file name.
CACHES = r"""(async () => {
  const hex = (b) => Array.from(new Uint8Array(b), (x) => x.toString(16).padStart(2, '0')).join('');
  const found = {};
  for (const name of await caches.keys()) {
    const cache = await caches.open(name);
    found[name] = {};
    for (const request of await cache.keys()) {
      const body = await (await cache.match(request)).arrayBuffer();
      found[name][new URL(request.url).pathname.split('/').pop()] =
        hex(await crypto.subtle.digest('SHA-256', body));
    }
  }
  return found;
})()"""
UPDATE_SHOWN = "!document.getElementById('update').hidden"
# Looks for a new worker and waits for its install to end: its state then ('installed', or
# 'redundant' when it failed), or 'none' when the server's worker is the one running.
INSTALL = r"""(async () => {
  const registration = await navigator.serviceWorker.getRegistration();
  await registration.update();
  const worker = registration.installing;
  if (!worker) return registration.waiting ? 'installed' : 'none';
  await new Promise((done) => worker.addEventListener('statechange', () => {
    if (worker.state === 'installed' || worker.state === 'redundant') done();
  }));
  return worker.state;
})()"""


def build_version(args, number, packager, out):
    """Version `number` of the site in `out`: the built site, its page, script and data marked
    with the number, and its worker written for those files as the build writes it."""
    os.makedirs(out)
    for name in KEPT:
        shutil.copy(os.path.join(args.site, name), out)
    with open(os.path.join(out, "index.html")) as f:
        page = f.read()
    with open(os.path.join(out, "index.html"), "w") as f:
        f.write(page.replace("<head>", '<head>\n<meta name="deployment" content="%d">' % number,
                             1))
    with open(os.path.join(out, "glimmerbrand.js"), "a") as f:
        f.write("\nvar glimmerDeployment = %d;\n" % number)
    data = os.path.join(out + "-data")
    shutil.copytree(args.data, data)
    with open(os.path.join(data, "deployment.txt"), "w") as f:
        f.write(str(number))
    subprocess.run(["/usr/bin/python3", packager, "glimmerbrand.data", "--preload",
                    os.path.abspath(data) + "@/data", "--js-output=glimmerbrand-data.js"],
                   cwd=out, check=True, capture_output=True)
    subprocess.run(["cmake", "-DSITE=" + out, "-DTEMPLATE=" + os.path.join(ROOT, "web", "sw.js.in"),
                    "-DFILES=" + ";".join(KEPT), "-P",
                    os.path.join(ROOT, "web", "site_version.cmake")], check=True,
                   capture_output=True)
    digests = {}
    for name in KEPT:
        with open(os.path.join(out, name), "rb") as f:
            digests[name] = hashlib.sha256(f.read()).hexdigest()
    return digests


def deploy(version, live, ages):
    """Copies a version's files over the live folder, each dated `ages[name]` seconds back
    (ages["*"] for the rest)."""
    now = time.time()
    for name in KEPT + ["sw.js"]:
        shutil.copy(os.path.join(version, name), os.path.join(live, name))
        when = now - ages.get(name, ages["*"])
        os.utime(os.path.join(live, name), (when, when))


def evaluate_soon(page, expression, timeout=30, what=None):
    """Waits until `expression` is true, through navigations (which discard the page's
    context and fail an evaluation meanwhile)."""
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        try:
            if page.evaluate(expression):
                return
        except RuntimeError:
            pass
        time.sleep(0.05)
    raise AssertionError("timed out waiting for " + (what or expression))


def started(page, what):
    evaluate_soon(page, "typeof Module === 'object' && !!Module.glimmer &&"
                  " Module.glimmer.polls > 0 && Module.glimmer.waiting", what=what)


def plays(page, runner_out, case, version):
    """The page shows the runner's title, and a key takes it onto the runner's map."""
    polls = 0
    for name, key in (("title", "enter"), ("map", None)):
        page.wait_idle(polls)
        (w, h, expected), _ = webtest.snapshot(runner_out, name)
        cw, ch, rgba = page.canvas()
        check((cw, ch) == (w, h) and webtest.rgb_of_rgba(rgba) == expected,
              "%s: version %s's %s differs from the runner's picture" % (case, version, name))
        polls = page.polls()
        if key:
            page.press(key)


def marks(page):
    return page.evaluate(MARKS)


def run_case(args, case, headers, ages, take, versions, runner_out):
    live = os.path.join(args.out, case)
    os.makedirs(live)
    deploy(versions[1][0], live, {"*": 40 * DAY})
    v1_cache, v2_cache = versions[1][2], versions[2][2]
    with browser.Browser(live, headers=headers) as page:
        page.open()
        page.wait_for("navigator.serviceWorker.controller !== null", what="the first worker")
        started(page, "version 1 to start")
        check(marks(page) == ["1"] * 3, "%s: the first visit plays %s" % (case, marks(page)))
        plays(page, runner_out, case, 1)
        check(page.evaluate(CACHES) == {v1_cache: versions[1][1]},
              "%s: version 1's cache holds other than its files" % case)
        deploy(versions[2][0], live, ages)
        # The returning player: the page comes back, plays version 1, and learns of version 2.
        page.call("Page.reload")
        started(page, "version 1 to start again")
        check(marks(page) == ["1"] * 3, "%s: before the choice the page plays %s" % (
            case, marks(page)))
        evaluate_soon(page, UPDATE_SHOWN, what="%s: the new version's line" % case)
        line = " ".join(page.text("update").split())
        page.screenshot(os.path.join(args.out, case + "-offered.png"))
        if take:
            page.evaluate("document.getElementById('update-now').click()")
            evaluate_soon(page, "document.querySelector('meta[name=deployment]').content === '2'",
                          what="%s: the reload into version 2" % case)
            started(page, "version 2 to start")
            shown = marks(page)
            check(shown == ["2"] * 3, "%s: after the reload the page plays %s" % (case, shown))
            check(page.evaluate(UPDATE_SHOWN) is False, "%s: version 2 still offers itself" % case)
            found = page.evaluate(CACHES)
            check(found == {v2_cache: versions[2][1]},
                  "%s: the caches after the update are %s, not version 2's alone" % (
                      case, {k: sorted(v) for k, v in found.items()}))
            plays(page, runner_out, case, 2)
        else:
            # Played on: the game answers keys as version 1, from version 1's cache.
            plays(page, runner_out, case, 1)
            check(marks(page) == ["1"] * 3, "%s: playing on, the page is %s" % (
                case, marks(page)))
            page.call("Page.reload")
            started(page, "version 1 after a reload without the update")
            check(marks(page) == ["1"] * 3, "%s: reloaded, the page is %s" % (case, marks(page)))
            evaluate_soon(page, UPDATE_SHOWN, what="%s: the offer after a reload" % case)
            found = page.evaluate(CACHES)
            check(found.get(v1_cache) == versions[1][1],
                  "%s: version 1's cache changed while it plays" % case)
            check(found.get(v2_cache) in (None, versions[2][1]),
                  "%s: version 2's waiting cache is mixed" % case)
            plays(page, runner_out, case, 1)
    print("ok: %s: offered %r; %s" % (case, line, "plays version 2 whole, version 1's cache gone"
                                      if take else "version 1 plays on, its cache whole"))


def half_copied(args, versions):
    """Version 2's files copied over version 1's all but the script: the new worker finds a file
    that is not its version's and installs nothing; the copy completed, it installs."""
    live = os.path.join(args.out, "half_copied")
    os.makedirs(live)
    deploy(versions[1][0], live, {"*": 40 * DAY})
    with browser.Browser(live, headers=MAX_AGE) as page:
        page.open()
        page.wait_for("navigator.serviceWorker.controller !== null", what="the first worker")
        started(page, "version 1 to start")
        deploy(versions[2][0], live, {"*": DAY})
        shutil.copy(os.path.join(versions[1][0], "glimmerbrand.js"), live)
        state = page.evaluate(INSTALL)
        check(state == "redundant", "half copied: the new worker's install ended %r" % state)
        check(page.evaluate(CACHES) == {versions[1][2]: versions[1][1]},
              "half copied: the caches are not version 1's alone")
        check(page.evaluate(UPDATE_SHOWN) is False, "half copied: a new version is offered")
        check(marks(page) == ["1"] * 3, "half copied: the page plays %s" % marks(page))
        shutil.copy(os.path.join(versions[2][0], "glimmerbrand.js"), live)
        state = page.evaluate(INSTALL)
        check(state == "installed", "copied whole: the new worker's install ended %r" % state)
        evaluate_soon(page, UPDATE_SHOWN, what="copied whole: the new version's line")
    print("ok: half copied, version 2 installs nothing and is not offered; copied whole, it is")


def main():
    args = webtest.options()
    packager = webtest.file_packager()
    if packager is None:
        print("skipped: emscripten's file packager is not installed")
        raise SystemExit(browser.SKIP)
    runner_out = os.path.join(args.out, "runner")
    status, stderr = webtest.run_replay(args, "snap:title\nenter\nsnap:map\n", args.data,
                                        runner_out)
    check(status == 0, "the runner failed: %s" % stderr)
    versions = {}
    for number in (1, 2):
        out = os.path.join(args.out, "v%d" % number)
        digests = build_version(args, number, packager, out)
        with open(os.path.join(out, "sw.js")) as f:
            version = next(line.split("'")[1] for line in f if line.startswith("const CACHE"))
        versions[number] = (out, digests, "glimmerbrand-" + version)
    check(versions[1][2] != versions[2][2], "the two versions' workers name one cache")
    cases = [
        # (case, the server's headers, how old each file of version 2 is, whether the player
        # takes the update)
        ("day_old", MAX_AGE, {"*": DAY}, True),
        ("page_month_old", MAX_AGE, {"index.html": 30 * DAY, "*": DAY}, True),
        ("day_old_no_cache_control", {}, {"*": DAY}, True),
        ("not_taken", MAX_AGE, {"*": DAY}, False),
    ]
    for case, headers, ages, take in cases:
        run_case(args, case, headers, ages, take, versions, runner_out)
    half_copied(args, versions)


main()

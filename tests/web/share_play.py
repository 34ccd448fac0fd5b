"""A play shared as a link: a play made by keys on one page, shared with "Share this play", is
watched in a fresh browser profile to the same frame hash as the first page showed and as the
native runner gives the link; the player's key mid-replay takes over and the game plays on; a
link on changed data is refused with its sentence naming both fingerprints, and a malformed
link (not base64url, cut deflate, another version, too long) gives one sentence and the title
page."""

import os
import shutil
import subprocess
import time

import browser
import webtest
from webtest import check

# Past the title, three steps, the menu's Quit (the last item of its second column), and the
# key that ends the credits: the game ends and the page shows its hash.
KEYS = ["enter", "right", "right", "down", "space", "right", "down", "down", "down", "space",
        "space"]
STATE = "(document.getElementById('watch').dataset.state || '')"
NOTE = "document.getElementById('share-note').textContent"


def made_play(args):
    """Plays KEYS on a page; gives its link and the frame hash the page showed at the end."""
    with browser.Browser(args.site) as page:
        page.open()
        for key in KEYS:
            page.wait_settled()
            page.press(key)
        page.wait_for("document.body.classList.contains('ended')", what="the game to end")
        shown_hash = page.text("hash").replace("frame hash: ", "")
        page.evaluate("document.getElementById('share').click()")
        page.wait_for("document.getElementById('share-link').value.includes('#play=1.')",
                      what="the play's link")
        link = page.evaluate("document.getElementById('share-link').value")
        print("the page's link: %d characters, note %r" % (len(link), page.evaluate(NOTE)))
        # Where the clipboard is refused the link is shown, selected, for copying.
        page.evaluate("navigator.clipboard.writeText = () => Promise.reject(new Error('no'));"
                      "document.getElementById('share').click()")
        page.wait_for(NOTE + " === 'Copy the link to this play:'", what="the link shown")
        field = page.evaluate("(() => { const f = document.getElementById('share-link');"
                              " return [f.offsetHeight > 0, f.value,"
                              " f.selectionEnd - f.selectionStart]; })()")
        check(field[0] and field[1] == link and field[2] == len(link),
              "the refused clipboard's link is not shown selected: %r" % field)
        return link, shown_hash


def watched(args, site, fragment, until, timeout=60):
    """Opens `site` with `fragment`; waits until `until` holds; gives the note and the state."""
    page = browser.Browser(site)
    page.call("Page.navigate", url=page.site + "index.html" + fragment)
    page.wait_for("typeof Module === 'object' && !!Module.glimmer", what="the game to start")
    page.wait_for(until, timeout, what=until)
    return page


def main():
    args = webtest.options()
    link, page_hash = made_play(args)
    fragment = link[link.index("#"):]
    native = subprocess.run([args.replay, "--data", args.data, "--hash", "--out",
                             os.path.join(args.out, "native"), fragment],
                            capture_output=True, text=True, timeout=60)
    check(native.returncode == 0, "the runner refused the page's link: " + native.stderr)
    native_hash = native.stdout.strip().split("frame hash: ")[-1]
    check(native_hash == page_hash, "the runner's hash %s, the page's %s" %
          (native_hash, page_hash))

    # Watched in a fresh profile: the replaying line, then the game's end with the same hash.
    with watched(args, args.site, fragment, STATE + " === 'playing'") as page:
        line = page.text("watch-line")
        check(line.startswith("Replaying a shared play"), "the replay says %r" % line)
        size = page.evaluate("document.getElementById('watch-pause').offsetHeight")
        check(size >= 44, "the replay's buttons are %d px high" % size)
        page.evaluate("document.getElementById('watch-4x').click()")
        check(page.evaluate("_WebWatchState() >> 4") == 4, "4x did not take")
        page.wait_for("document.body.classList.contains('ended')", 60, "the watched game's end")
        watched_hash = page.text("hash").replace("frame hash: ", "")
        check(page.evaluate(STATE) == "ended", "the replay's line did not end")
        check(watched_hash == page_hash, "the watched page ended on %s, the first on %s" %
              (watched_hash, page_hash))
        page.screenshot(os.path.join(args.out, "watched.png"))

    # A slower play, its link made by the runner (a second a key): paused at once, resumed,
    # then taken over with a step mid-replay; the game plays on from there.
    slow = os.path.join(args.out, "slow.txt")
    with open(slow, "w") as f:
        f.write("idle:10 enter\n" + "idle:10 right\n" * 3 + "idle:10 down\n" * 6)
    slow_link = subprocess.run([args.replay, "--data", args.data, "--link", slow],
                               capture_output=True, text=True, check=True).stdout.strip()
    with watched(args, args.site, slow_link, STATE + " === 'playing'") as page:
        page.evaluate("document.getElementById('watch-pause').click()")
        page.wait_for(STATE + " === 'paused'", what="the pause")
        page.evaluate("document.getElementById('watch-pause').click()")
        page.wait_for(STATE + " === 'playing'", what="the resume")
        time.sleep(2.5)
        check(page.evaluate(STATE) == "playing", "the slow play ended within 2.5 s")
        page.screenshot(os.path.join(args.out, "replaying.png"))
        page.press("down")
        page.wait_for(STATE + " === 'taken'", what="the takeover")
        page.wait_settled()
        before = page.canvas()
        page.press("left")
        page.wait_settled()
        check(page.canvas() != before, "the game did not play on after the takeover")
        check(not page.evaluate("document.body.classList.contains('ended')"),
              "the game ended after the takeover")

    # On changed data: the sentence with both fingerprints, and the title page.
    changed = os.path.join(args.out, "changed-data")
    shutil.copytree(args.data, changed)
    with open(os.path.join(changed, "diag.dat"), "ab") as f:
        f.write(b"x")
    site = webtest.site_with_data(args, changed, os.path.join(args.out, "changed-site"))
    with watched(args, site, fragment, "Module.glimmer.waiting") as page:
        text = page.evaluate(NOTE)
        check(text.startswith("This play was made on other data (fingerprint %s) than the "
                              "data here (fingerprint " % fragment.split(".")[1]),
              "on changed data the page says %r" % text)
        check(page.evaluate("document.getElementById('watch').hidden"), "a replay started")

    payload = fragment.split(".")[2]
    cases = [
        ("bad base64", "#play=1.%s.%s*" % (fragment.split(".")[1], payload),
         "The play link\u2019s play is not base64url text."),
        ("cut deflate", fragment[:-6],
         "The play link is damaged: the play in it is cut short or not deflate data."),
        ("another version", "#play=7." + fragment.split(".", 1)[1],
         "The play link is of version 7; this page reads version 1 links."),
        ("too long", "#play=1.%s.%s" % (fragment.split(".")[1], "A" * ((1 << 20) + 4)),
         "The play link is longer than 1048576 characters."),
    ]
    for name, bad, sentence in cases:
        with watched(args, args.site, bad, "Module.glimmer.waiting", 30) as page:
            text = page.evaluate(NOTE)
            check(text == sentence, "%s: the page says %r" % (name, text))
            check(page.evaluate("document.getElementById('watch').hidden"),
                  "%s: a replay started" % name)
            check(not page.evaluate("document.body.classList.contains('ended')"),
                  "%s: the game is not on its title page" % name)
    print("ok: the page's %d-character link watched to %s, as the first page and the runner; "
          "taken over; refused on changed data; %d malformed links refused"
          % (len(link), page_hash, len(cases)))


main()

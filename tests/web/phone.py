"""The page on a phone with a notch: at 390x844 and 844x390, with the safe-area insets such a
phone reports, every control (the direction pad, A, B, M, "Save this play", "Full screen" and
the new version's button) lies inside the safe area, at least 44x44 CSS pixels, none over
another or over the picture. And the screen wake lock: held while the game is shown, let go
while the page is hidden, held again when it shows; refused or missing, the game plays on."""

import json
import os
import time

import browser
import webtest
from webtest import check

MIN_TAP = 44
LAYOUTS = [
    # (name, width, height, safe-area insets)
    ("portrait", 390, 844, {"top": 47, "bottom": 34, "left": 0, "right": 0}),
    ("landscape", 844, 390, {"top": 0, "bottom": 21, "left": 47, "right": 47}),
]
# The boxes of the page's controls and of the picture, in CSS pixels.
BOXES = r"""(() => {
  const box = (e) => { const r = e.getBoundingClientRect();
                       return [r.left, r.top, r.right, r.bottom]; };
  const shown = (e) => e.getClientRects().length > 0 && getComputedStyle(e).visibility !== 'hidden';
  const controls = {};
  for (const e of document.querySelectorAll('button, a')) {
    if (shown(e)) controls[e.id || e.getAttribute('aria-label') || e.textContent.trim()] = box(e);
  }
  return {controls, picture: box(document.getElementById('box'))};
})()"""
EXPECTED = {"save", "fullscreen", "update-now", "Up", "Down", "Left", "Right", "A", "B", "M"}
STARTED = "typeof Module === 'object' && !!Module.glimmer && Module.glimmer.polls > 0"
WAKE = "document.body.dataset.wakeLock"


def overlap(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


def check_layout(page, name, width, height, insets, out):
    page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
              deviceScaleFactor=2, mobile=True)
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
    page.call("Emulation.setSafeAreaInsetsOverride", insets=insets)
    page.open()
    page.wait_for(STARTED, what="the game to start")
    page.wait_idle(0)
    page.press("enter")  # onto the map, the picture shown
    page.wait_idle(1)
    # The new version's line, shown as when a new version is ready.
    page.evaluate("document.getElementById('update').hidden = false")
    time.sleep(0.3)  # the layout after the line appeared
    boxes = page.evaluate(BOXES)
    page.screenshot(os.path.join(out, "phone-%s.png" % name))
    safe = (insets["left"], insets["top"], width - insets["right"], height - insets["bottom"])
    controls = boxes["controls"]
    check(EXPECTED <= set(controls), "%s: controls missing: %s" % (
        name, sorted(EXPECTED - set(controls))))
    for control, (left, top, right, bottom) in sorted(controls.items()):
        check(left >= safe[0] and top >= safe[1] and right <= safe[2] and bottom <= safe[3],
              "%s: %r at %s reaches into the insets (safe area %s)" % (
                  name, control, json.dumps([left, top, right, bottom]), list(safe)))
        check(right - left >= MIN_TAP and bottom - top >= MIN_TAP,
              "%s: %r is %.0fx%.0f" % (name, control, right - left, bottom - top))
        check(not overlap(boxes["picture"], (left, top, right, bottom)),
              "%s: %r covers the picture" % (name, control))
    names = sorted(controls)
    for i, first in enumerate(names):
        for second in names[i + 1:]:
            check(not overlap(controls[first], controls[second]),
                  "%s: %r and %r overlap" % (name, first, second))
    picture = boxes["picture"]
    check(picture[0] >= safe[0] and picture[1] >= safe[1] and picture[2] <= safe[2]
          and picture[3] <= safe[3], "%s: the picture reaches into the insets" % name)
    print("ok: %s %dx%d, insets %s: %d controls inside the safe area, the smallest %.0f px" % (
        name, width, height, insets, len(controls),
        min(min(right - left, bottom - top) for left, top, right, bottom in controls.values())))


def hidden_while(page, during):
    """Opens another tab in front (hiding the page), calls `during`, and closes it again."""
    target = page.call("Target.createTarget", url="about:blank", background=False)
    try:
        page.wait_for("document.visibilityState === 'hidden'", what="the page to be hidden")
        return during()
    finally:
        page.call("Target.closeTarget", targetId=target["targetId"])
        page.wait_for("document.visibilityState === 'visible'", what="the page to show again")


def wake_lock_cases(args):
    cases = [
        # (case, permission given, API removed, state while playing)
        ("granted", True, False, "held"),
        ("refused", False, False, "refused"),
        ("no_api", False, True, "unsupported"),
    ]
    remove_api = "delete Navigator.prototype.wakeLock;"
    for case, grant, no_api, playing in cases:
        with browser.Browser(args.site, init_script=remove_api if no_api else None) as page:
            page.call("Browser.setPermission", permission={"name": "screen-wake-lock"},
                      setting="granted" if grant else "denied", origin=page.site.rstrip("/"))
            page.open()
            page.wait_idle(0)
            before = page.evaluate(WAKE)
            page.wait_for("%s !== 'released'" % WAKE, what="%s: the lock's answer" % case)
            page.press("enter")
            page.wait_idle(1)
            state = page.evaluate(WAKE)
            check(state == playing, "%s: while playing the lock is %r (was %r)" % (
                case, state, before))
            hidden = hidden_while(page, lambda: page.evaluate(WAKE))
            expected_hidden = "released" if grant else playing
            check(hidden == expected_hidden, "%s: hidden, the lock is %r" % (case, hidden))
            page.wait_for("%s === %s" % (WAKE, json.dumps(playing)),
                          what="%s: the lock back to %s" % (case, playing))
            polls = page.polls()
            page.press("down")
            page.wait_idle(polls)  # the game plays on whatever the lock did
        print("ok: wake lock %s: %s while playing, %s while hidden, %s again" % (
            case, playing, hidden, playing))


def main():
    args = webtest.options()
    for name, width, height, insets in LAYOUTS:
        with browser.Browser(args.site) as page:
            check_layout(page, name, width, height, insets, args.out)
    wake_lock_cases(args)


main()

"""The page on a phone and with a gamepad. At 390x844 with touch emulation the on-screen
controls are real buttons named Up, Down, Left, Right, A, B and M, at least 44x44, on the screen
and off the picture, in portrait and landscape; the runner's tour played by taps (a tap on the
picture for Enter and the last key) and by a virtual pad through the Gamepad API shows the
runner's picture and palette at every snapshot. A held Right walks on as the runner's repeated
key does, a finger slid to Up turns, A tapped with a direction held still reaches the game, the
page's recording replays in the runner to the hash the page shows, and unplugging a pad that
holds a direction stops the walk."""

import os
import re
import subprocess
import time

import browser
import webtest
from webtest import check

NAMES = ["Up", "Down", "Left", "Right", "A", "B", "M"]
TOUCH_FOR_TOKEN = {"up": "Up", "down": "Down", "left": "Left", "right": "Right",
                   "space": "A", "esc": "B", "m": "M"}
# The standard mapping's buttons for the tour's keys; the title and the credits take any key.
PAD_FOR_TOKEN = {"up": 12, "down": 13, "left": 14, "right": 15, "space": 0, "esc": 1, "m": 3,
                 "enter": 0, "k": 0}
# A pad the page sees through navigator.getGamepads, set by the test through window.virtualPad.
VIRTUAL_PAD = """
(() => {
  const pad = { id: 'virtual pad', index: 0, connected: false, mapping: 'standard',
                timestamp: 0, axes: [0, 0, 0, 0],
                buttons: Array.from({ length: 17 }, () => ({ pressed: false, value: 0 })) };
  window.virtualPad = {
    plug(on) {
      pad.connected = on;
      const event = new Event(on ? 'gamepadconnected' : 'gamepaddisconnected');
      event.gamepad = pad;
      window.dispatchEvent(event);
    },
    button(i, down) { pad.buttons[i] = { pressed: down, value: down ? 1 : 0 }; pad.timestamp++; },
    stick(x, y) { pad.axes[0] = x; pad.axes[1] = y; pad.timestamp++; },
  };
  navigator.getGamepads = () => [pad.connected ? pad : null, null, null, null];
})();
"""


def phone(page, width, height):
    page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
              deviceScaleFactor=3, mobile=True)
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)


def centre(page, selector):
    x, y = page.evaluate("(() => { const r = document.querySelector(%r)"
                         ".getBoundingClientRect(); return [r.x + r.width / 2,"
                         " r.y + r.height / 2]; })()" % selector)
    return x, y


def button(name):
    return ".controls [aria-label='%s']" % name


class Fingers:
    """Touches on the page through the protocol: each event lists every finger still down."""

    def __init__(self, page):
        self.page, self.down = page, {}

    def _send(self, kind):
        points = [{"x": x, "y": y, "id": i} for i, (x, y) in self.down.items()]
        self.page.call("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def start(self, finger, at):
        self.down[finger] = at
        self._send("touchStart")

    def move(self, finger, at):
        self.down[finger] = at
        self._send("touchMove")

    def end(self, finger):
        del self.down[finger]
        self._send("touchEnd")

    def tap(self, finger, at):
        self.start(finger, at)
        self.end(finger)


def check_controls(page, width, height):
    """The controls' names, sizes and places at one screen size."""
    found = page.evaluate(
        "(() => { const box = document.getElementById('box').getBoundingClientRect();"
        " return Array.from(document.querySelectorAll('.controls button')).map((b) => {"
        " const r = b.getBoundingClientRect(); return [b.getAttribute('aria-label'),"
        " b.tagName, r.left, r.top, r.right, r.bottom, box.left, box.top, box.right,"
        " box.bottom]; }); })()")
    names = sorted(f[0] for f in found)
    check(names == sorted(NAMES), "at %dx%d the controls are %s" % (width, height, names))
    for name, tag, left, top, right, bottom, bl, bt, br, bb in found:
        what = "at %dx%d %s" % (width, height, name)
        check(tag == "BUTTON", what + " is no button")
        check(right - left >= 44 and bottom - top >= 44,
              what + " is %.0fx%.0f" % (right - left, bottom - top))
        check(left >= 0 and top >= 0 and right <= width and bottom <= height,
              what + " is off the screen")
        check(right <= bl or left >= br or bottom <= bt or top >= bb, what + " covers the picture")
    # The accessible names, as a screen reader gets them.
    tree = page.call("Accessibility.getFullAXTree")["nodes"]
    spoken = {n.get("name", {}).get("value") for n in tree
              if n.get("role", {}).get("value") == "button"}
    check(set(NAMES) <= spoken, "the accessible buttons are %s" % sorted(spoken - {None}))


def play_tour(page, script, runner_out, send, what, shots=None):
    """Plays the tour's keys through `send` and compares every snapshot with the runner's."""
    polls, compared = 0, []
    for line in script.splitlines():
        tokens = line.split()
        snaps = [t[5:] for t in tokens if t.startswith("snap:")]
        if snaps == ["never"]:
            break
        page.wait_idle(polls)
        for name in snaps:
            (w, h, expected), state = webtest.snapshot(runner_out, name)
            cw, ch, rgba = page.canvas()
            check((cw, ch) == (w, h) and webtest.rgb_of_rgba(rgba) == expected,
                  "%s: %s differs from the runner's picture" % (what, name))
            check(page.palette() == [tuple(c) for c in state["palette"]],
                  "%s: %s: the palette differs from the runner's" % (what, name))
            compared.append(name)
            if shots and name in shots:
                page.screenshot(shots[name])
        keys = [t for t in tokens if not t.startswith("snap:")]
        if keys:
            polls = page.polls()
        for token in keys:
            send(token)
    check({"title", "map", "castle", "face_king", "menu", "king_wait1", "credits"} <=
          set(compared), "%s: snapshots missing: %s" % (what, compared))
    return compared


def walked(args, out, page, steps_most):
    """How many of the runner's rights from the map the page's picture shows (the first match)."""
    script = "snap:title\nenter\nsnap:r0\n" + "".join(
        "right\nsnap:r%d\n" % n for n in range(1, steps_most + 1))
    runner_out = os.path.join(out, "rights")
    if not os.path.isdir(runner_out):
        status, stderr = webtest.run_replay(args, script, args.data, runner_out)
        check(status == 0, "the runner failed: %s" % stderr)
    shown = webtest.rgb_of_rgba(page.canvas()[2])
    for n in range(steps_most + 1):
        if webtest.snapshot(runner_out, "r%d" % n)[0][2] == shown:
            return n
    return None


def recording(page):
    """The play as the page's Save this play link downloads it."""
    return page.evaluate("(async () => { const save = document.getElementById('save');"
                         " save.dispatchEvent(new MouseEvent('click', {cancelable: true}));"
                         " return await (await fetch(save.href)).text(); })()")


def hash_replays(args, page, out):
    """The page's recording, replayed by the runner, ends on the hash the page shows."""
    page.wait_for("document.body.classList.contains('ended')", what="the end of the game")
    shown = page.text("hash")
    script = recording(page)
    path = os.path.join(out, "recorded.txt")
    with open(path, "w") as f:
        f.write(script)
    check(re.search(r"^idle:\d+ right$", script, re.M), "the recording holds no step:\n" + script)
    run = subprocess.run([args.replay, "--hash", "--data", args.data, "--out",
                          os.path.join(out, "replayed"), path], capture_output=True,
                         text=True, timeout=120)
    replayed = [line for line in run.stdout.splitlines() if line.startswith("frame hash: ")]
    check(run.returncode == 0 and replayed == [shown],
          "the page shows %r; the runner replays to %r (status %d)"
          % (shown, replayed, run.returncode))
    return shown


def touch_tour(args, script, runner_out, out):
    shots = {n: os.path.join(out, "portrait-%s.png" % n) for n in ("title", "map", "king_wait1")}
    with browser.Browser(args.site, width=390, height=844) as page:
        phone(page, 390, 844)
        page.open()
        page.wait_idle(0)
        check_controls(page, 390, 844)
        fingers = Fingers(page)

        def send(token):
            if token in TOUCH_FOR_TOKEN:
                fingers.tap(1, centre(page, button(TOUCH_FOR_TOKEN[token])))
            else:  # the title's Enter and the credits' last key: a tap on the picture
                fingers.tap(1, centre(page, "#box"))

        play_tour(page, script, runner_out, send, "touch", shots)
        shown = hash_replays(args, page, out)
    print("ok: the tour by touch matches the runner; its recording replays to %s" % shown)


def touch_hold(args, out):
    with browser.Browser(args.site, width=844, height=390) as page:
        phone(page, 844, 390)
        page.open()
        page.wait_idle(0)
        check_controls(page, 844, 390)
        fingers = Fingers(page)
        polls = page.polls()
        fingers.tap(1, centre(page, "#box"))
        page.wait_idle(polls)
        page.screenshot(os.path.join(out, "landscape-map.png"))
        # A tap on Right is one step.
        polls = page.polls()
        fingers.tap(1, centre(page, button("Right")))
        page.wait_idle(polls)
        check(walked(args, out, page, 16) == 1, "a tap on Right did not walk one step")
        # Held, it walks on.
        fingers.start(1, centre(page, button("Right")))
        time.sleep(0.9)
        fingers.end(1)
        time.sleep(0.3)
        page.wait_settled()
        steps = walked(args, out, page, 16)
        check(steps is not None and steps >= 3,
              "held for 0.9 s, Right walked to %s steps from the start" % steps)
        # Slid onto Up, the finger turns; A tapped by a second finger meanwhile reaches the game.
        fingers.start(1, centre(page, button("Right")))
        time.sleep(0.4)
        fingers.move(1, centre(page, button("Up")))
        time.sleep(0.4)
        fingers.tap(2, centre(page, button("A")))
        time.sleep(0.3)
        fingers.end(1)
        keys = [line.split()[1] for line in recording(page).splitlines()
                if line.startswith("idle:")]
        check("up" in keys and keys.index("up") > keys.index("right"),
              "sliding from Right to Up did not turn: %s" % keys)
        check("space" in keys, "A tapped while a direction was held did not reach the game")
        # Nothing was selected and no menu of the browser's own came up.
        check(page.evaluate("String(getSelection())") == "", "the long press selected text")
    print("ok: a tap steps once, a hold walks %d steps, a slide turns, A works while held" % steps)


def pad_tour(args, script, runner_out, out):
    with browser.Browser(args.site, init_script=VIRTUAL_PAD) as page:
        page.open()
        page.wait_idle(0)
        page.evaluate("virtualPad.plug(true)")

        def send(token):
            index = PAD_FOR_TOKEN[token]
            page.evaluate("virtualPad.button(%d, true)" % index)
            time.sleep(0.06)  # a few of the page's polls, far under the repeat's delay
            page.evaluate("virtualPad.button(%d, false)" % index)
            time.sleep(0.04)

        play_tour(page, script, runner_out, send, "pad")
        check(page.evaluate("navigator.getGamepads()[0].connected"), "the pad went away")
    with browser.Browser(args.site, init_script=VIRTUAL_PAD) as page:
        page.open()
        page.wait_idle(0)
        page.evaluate("virtualPad.plug(true)")
        polls = page.polls()
        page.evaluate("virtualPad.button(0, true)")
        page.wait_idle(polls)
        page.evaluate("virtualPad.button(0, false)")
        # The stick held right walks on; unplugged, the walk stops.
        page.evaluate("virtualPad.stick(0.9, 0.1)")
        time.sleep(0.9)
        page.evaluate("virtualPad.plug(false)")
        time.sleep(0.4)
        page.wait_settled()
        steps = walked(args, out, page, 16)
        check(steps is not None and steps >= 3, "the stick held walked %s steps" % steps)
        time.sleep(0.5)
        page.wait_settled()
        check(walked(args, out, page, 16) == steps, "the walk went on after the pad was unplugged")
        # Plugged in again, a short push steps once more.
        page.evaluate("virtualPad.stick(0, 0); virtualPad.plug(true)")
        polls = page.polls()
        page.evaluate("virtualPad.button(15, true)")
        time.sleep(0.06)
        page.evaluate("virtualPad.button(15, false)")
        page.wait_idle(polls)
        time.sleep(0.3)
        page.wait_settled()
        check(walked(args, out, page, 16) == steps + 1, "the pad plugged in again did not step")
    print("ok: the tour by gamepad matches the runner; the stick walks %d steps and stops when"
          " the pad is unplugged" % steps)


def main():
    args = webtest.options()
    script = webtest.tour_script(args)
    runner_out = os.path.join(args.out, "runner")
    status, stderr = webtest.run_replay(args, script, args.data, runner_out)
    check(status == 0, "the runner ended with status %d: %s" % (status, stderr))
    touch_tour(args, script, runner_out, args.out)
    touch_hold(args, args.out)
    pad_tour(args, script, runner_out, args.out)


main()

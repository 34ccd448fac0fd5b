"""The browser plays the same game as the headless runner: one key script (the title, Enter, a
walk to the castle, a talk with the king, Quit, the credits and a key that ends the game) played
in headless Chromium and by glimmerbrand-replay shows the same 320x200 picture and the same
palette at every snapshot. On the way: the map slides under the hero while he steps and stops on
the next cell, the king's words are typed a few letters a frame, and the page says the game has
ended, with the frame hash (the screen wake lock, held while playing, let go), and Enter plays
again; and the screen keeps the largest 4:3 box the page has room for, with the picture
enlarged by whole factors."""

import base64
import os
import time

import browser
import webtest
from webtest import check

# Records every picture the page puts on the canvas, for the checks made while the game moves.
RECORDER = """
if (!window.shownFrames) {
  window.shownFrames = [];
  const put = CanvasRenderingContext2D.prototype.putImageData;
  CanvasRenderingContext2D.prototype.putImageData = function (image, x, y) {
    window.shownFrames.push(new Uint8ClampedArray(image.data));
    return put.call(this, image, x, y);
  };
}
"""
TAKE_FRAMES = """((wanted) => {
  const frames = !wanted ? [] : window.shownFrames.map((f) => {
    let s = '';
    for (let i = 0; i < f.length; i += 8192)
      s += String.fromCharCode.apply(null, f.subarray(i, i + 8192));
    return btoa(s);
  });
  window.shownFrames = [];
  return frames;
})"""

WIDTH, HEIGHT = 320, 200
# The step's direction: how far (in pixels, per pixel of slide) the picture's content moves.
MOVES = {"right": (-1, 0), "left": (1, 0), "down": (0, -1), "up": (0, 1)}
# Where the page's screen wake lock stands: held while the game is shown, released after.
WAKE_LOCK = "document.body.dataset.wakeLock"


def take_frames(page, wanted):
    """The pictures shown since the last call (only counted unless `wanted`)."""
    frames = page.evaluate(TAKE_FRAMES + "(%s)" % ("true" if wanted else "false"))
    return [webtest.rgb_of_rgba(base64.b64decode(f)) for f in frames]


def hero_spans(y, hero_y):
    """The columns of row `y` that the hero may cover (he changes picture as he walks)."""
    return (160, 176) if hero_y <= y < hero_y + 24 else None


def shifted_alike(start, frame, dx, dy, hero_y):
    """Whether `frame` is `start` with its content moved by (dx, dy), wherever both show the
    map (the hero stands still on the screen, over both)."""
    for y in range(max(0, dy), min(HEIGHT, HEIGHT + dy)):
        sy = y - dy
        cut = sorted(s for s in (hero_spans(y, hero_y),
                                 tuple(x + dx for x in hero_spans(sy, hero_y) or ()) or None)
                     if s)
        x, end = max(0, dx), min(WIDTH, WIDTH + dx)
        for left, right in cut + [(end, end)]:
            left, right = max(x, min(left, end)), max(x, min(right, end))
            if frame[(y * WIDTH + x) * 3:(y * WIDTH + left) * 3] != \
                    start[(sy * WIDTH + x - dx) * 3:(sy * WIDTH + left - dx) * 3]:
                return False
            x = max(x, right)
    return True


def check_slide(frames, start, direction, hero_y):
    """Every picture shown during the step is the first view slid by 2..16 pixels, further
    each time; some lie between the cells, and the last is one whole cell on."""
    ux, uy = MOVES[direction]
    slides = []
    for i, frame in enumerate(frames):
        found = [s for s in range(2, 17, 2) if shifted_alike(start, frame, ux * s, uy * s, hero_y)]
        check(found, "picture %d shown during the step is not the view slid" % i)
        slides.append(found[0])
    print("slides shown during the step (pixels):", slides)
    check(slides == sorted(set(slides)), "the slide went back or stood: %s" % slides)
    check(len([s for s in slides if s < 16]) >= 2, "fewer than two pictures between the cells")
    check(slides[-1] == 16, "the step did not stop on the next cell")


def check_typing(frames, final, white):
    """The talk's first row is typed: the window's white ink grows over several pictures."""
    def ink(rgb):
        count = 0
        for y in range(140, 191):
            row = rgb[y * WIDTH * 3:(y + 1) * WIDTH * 3]
            count += sum(1 for x in range(0, len(row), 3) if row[x:x + 3] == white)
        return count
    counts = [ink(f) for f in frames]
    total = ink(final)
    print("white ink in the message window while typing:", counts)
    check(total > 0, "the talk shows no text")
    check(counts == sorted(counts), "the typed text shrank")
    check(len({c for c in counts if 0 < c < total}) >= 3, "the words appear all at once")


def check_scaling(page):
    """At any page size and device pixel ratio the screen's box is the largest 4:3 box the view
    holds, centred in it, in whole device pixels; the screen holds the picture enlarged by the
    largest whole factor that fits the box, with nearest pixels, and the browser smooths it the
    rest of the way, so every game pixel is the same size."""
    for width, height, ratio in ((1000, 700, 1), (640, 900, 1), (1400, 500, 1), (390, 844, 3),
                                 (844, 390, 2.625), (1280, 720, 1.5)):
        page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=ratio, mobile=False)
        page.evaluate("new Promise((done) => requestAnimationFrame(() => setTimeout(done, 50)))")
        box = page.evaluate(
            "(() => { const b = document.getElementById('box').getBoundingClientRect();"
            " const v = document.getElementById('view').getBoundingClientRect();"
            " const s = document.getElementById('screen');"
            " return [b.left, b.top, b.width, b.height, v.left, v.top, v.width, v.height,"
            " s.width, s.height, getComputedStyle(s).imageRendering]; })()")
        x, y, w, h, vx, vy, vw, vh, sw, sh, rendering = box
        what = "at %dx%d (x%g) the box is %.1fx%.1f in a %.1fx%.1f view" % (
            width, height, ratio, w, h, vw, vh)
        check(abs(w * 3 - h * 4) <= 4 / ratio + 1, what + ", not 4:3")
        check(vw - w < 1.5 or vh - h < 1.5, what + ", not as large as it fits")
        check(w <= vw + 0.5 and h <= vh + 0.5, what + ", larger than the view")
        check(abs((x - vx) - (vx + vw - x - w)) <= 1 and abs((y - vy) - (vy + vh - y - h)) <= 1,
              what + ", not centred")
        factor = max(1, int(round(w * ratio) // WIDTH))
        check((sw, sh) == (WIDTH * factor, HEIGHT * factor),
              what + ": the screen is %dx%d, not the picture times %d" % (sw, sh, factor))
        check(rendering == "auto", "the screen is scaled %s, not smoothly" % rendering)
        print("scaling at %dx%d x%g: box %.0fx%.0f device pixels, picture x%d" % (
            width, height, ratio, w * ratio, h * ratio, factor))
    page.call("Emulation.clearDeviceMetricsOverride")


def main():
    args = webtest.options()
    script = webtest.tour_script(args)
    runner_out = os.path.join(args.out, "runner")
    status, stderr = webtest.run_replay(args, script, args.data, runner_out)
    check(status == 0, "the runner ended with status %d: %s" % (status, stderr))
    shots = os.path.join(args.out, "shots")
    os.makedirs(shots)
    compared = []
    with browser.Browser(args.site) as page:
        page.open()
        page.evaluate(RECORDER)
        polls, last_key = 0, None
        for line in script.splitlines():
            tokens = line.split()
            snaps = [t[5:] for t in tokens if t.startswith("snap:")]
            if snaps == ["never"]:
                break
            page.wait_idle(polls)
            frames = take_frames(page, any(n in ("first_step", "king_wait1") for n in snaps))
            for name in snaps:
                (w, h, expected), state = webtest.snapshot(runner_out, name)
                cw, ch, rgba = page.canvas()
                shown = webtest.rgb_of_rgba(rgba)
                check((cw, ch) == (w, h), "%s: the canvas is %dx%d" % (name, cw, ch))
                check(shown == expected, "%s: the canvas differs from the runner's picture" % name)
                check(page.palette() == [tuple(c) for c in state["palette"]],
                      "%s: the palette differs from the runner's" % name)
                compared.append(name)
                if name in ("title", "map", "king_wait1", "credits"):
                    page.screenshot(os.path.join(shots, name + ".png"))
                if name == "map":
                    first_view, hero_y = shown, state["HeroY"]
                    check(page.evaluate(WAKE_LOCK) == "held", "playing, the screen may sleep")
                    check_scaling(page)
                if name == "first_step":
                    check_slide(frames, first_view, last_key, hero_y)
                if name == "king_wait1":
                    white = bytes(webtest.snapshot(runner_out, name)[1]["palette"][15])
                    check_typing(frames, shown, bytes(4 * c | c >> 4 for c in white))
            keys = [t for t in tokens if not t.startswith("snap:")]
            if keys:
                polls = page.polls()
            for key in keys:
                page.press(key)
                last_key = key
        page.wait_for("document.body.classList.contains('ended')", what="the end of the game")
        ended = page.text("ended-text")
        check("The game has ended" in ended, "the page says %r at the end" % ended)
        check(page.evaluate("document.getElementById('screen').offsetParent === null"),
              "the canvas is still shown after the end")
        page.screenshot(os.path.join(shots, "ended.png"))
        check(page.text("hash").startswith("frame hash: "), "the page shows no frame hash")
        check(page.evaluate(WAKE_LOCK) == "released",
              "the game has ended and the page still keeps the screen awake")
        # Enter plays again: the page loads anew and shows the title.
        page.evaluate("window.beforeRestart = true")
        page.press("enter")
        deadline = time.monotonic() + 30
        while True:
            try:
                if page.evaluate("!window.beforeRestart && typeof Module === 'object' &&"
                                 " !!Module.glimmer"):
                    break
            except RuntimeError:  # the old page went while it was asked
                pass
            check(time.monotonic() < deadline, "Enter after the end did not start over")
            time.sleep(0.05)
        page.wait_idle(0)
        (w, h, expected), _ = webtest.snapshot(runner_out, "title")
        check(webtest.rgb_of_rgba(page.canvas()[2]) == expected,
              "after Enter the page does not show the title")
    check({"title", "map", "first_step", "castle", "face_king", "king_wait1", "credits"} <=
          set(compared), "snapshots missing: %s" % compared)
    print("ok: the browser showed the runner's picture and palette at %d snapshots: %s"
          % (len(compared), " ".join(compared)))


if __name__ == "__main__":
    main()

"""The message mode in the browser: a font file with a cell that is neither 0 nor 1 brings up the
font error screen, 640x350 in 16 colours, the same on the canvas as in the runner's snapshot;
a key goes on to the title page, back in the graphics mode, also as the runner shows it."""

import os
import shutil

import browser
import webtest
from webtest import check


def main():
    args = webtest.options()
    data = os.path.join(args.out, "data")
    shutil.copytree(args.data, data)
    font = os.path.join(data, "fontdata.dat")
    with open(font, "rb") as f:
        text = f.read()
    with open(font, "wb") as f:
        f.write(b"2" + text[1:])  # the first cell of the first glyph
    script = "snap:font_error\nx\nsnap:title\n"
    runner_out = os.path.join(args.out, "runner")
    status, stderr = webtest.run_replay(args, script, data, runner_out)
    check(status == 0, "the runner ended with status %d: %s" % (status, stderr))
    site = webtest.site_with_data(args, data, os.path.join(args.out, "site"))
    with browser.Browser(site) as page:
        page.open()
        polls = 0
        for name, key in (("font_error", "x"), ("title", None)):
            page.wait_idle(polls)
            (w, h, expected), state = webtest.snapshot(runner_out, name)
            cw, ch, rgba = page.canvas()
            check((cw, ch) == (w, h), "%s: the canvas is %dx%d, not %dx%d" % (name, cw, ch, w, h))
            check(webtest.rgb_of_rgba(rgba) == expected,
                  "%s: the canvas differs from the runner's picture" % name)
            check(page.palette() == [tuple(c) for c in state["palette"]],
                  "%s: the palette differs from the runner's" % name)
            page.screenshot(os.path.join(args.out, name + ".png"))
            polls = page.polls()
            if key:
                page.press(key)
    print("ok: the font error screen and the title after it match the runner's pictures")


main()

"""The view benchmark in the browser: one DrawView, and one DrawView with the frame shown on the
canvas, at every slide position of the town map. Prints the figures; fails only far past a
70 Hz frame's worth of time (a loaded machine must not make it flaky)."""

import re

import browser
import webtest
from webtest import check

FAIL_MICROS = 14000  # one frame of the 70 Hz display


def main():
    args = webtest.options()
    with browser.Browser(args.site) as page:
        page.open("bench.html")
        page.wait_for("document.getElementById('console')?.textContent.includes('done')",
                      timeout=120, what="the benchmark to finish")
        text = page.text("console")
    print(text.strip())
    mean = re.search(r"mean: DrawView ([\d.]+) us, DrawView and showing the frame ([\d.]+) us",
                     text)
    check(mean, "the benchmark printed no mean: %r" % text)
    shown = float(mean.group(2))
    check(shown < FAIL_MICROS, "a redraw shown on the page took %.0f us" % shown)


main()

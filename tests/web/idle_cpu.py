"""What the page costs: the CPU of Chromium's renderer processes, read from /proc, over ten
seconds idling on the title page (once the page has settled), ten on the map, and ten walking back and forth. The goal for
an idle page is under 3% of one processor; this fails only far past it (a loaded machine must
not make it flaky), and prints the figures."""

import os
import time

import browser
import webtest
from webtest import check

SECONDS = 10
SETTLE_SECONDS = 5
FAIL_PERCENT = 20  # far past the goal of 3%
OPPOSITE = {"up": "down", "down": "up", "left": "right", "right": "left"}


def cpu_ticks(pids):
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/stat" % pid) as f:
                fields = f.read().rsplit(")", 1)[1].split()
            total += int(fields[11]) + int(fields[12])  # utime, stime
        except (OSError, IndexError, ValueError):
            pass
    return total


def measure(page, during=None):
    """The share of one processor (percent) the renderers used over SECONDS, while `during`
    (called over and over) or nothing runs."""
    pids = page.renderer_pids()
    check(pids, "no renderer process found")
    start_ticks, start = cpu_ticks(pids), time.monotonic()
    while time.monotonic() - start < SECONDS:
        if during:
            during()
        else:
            time.sleep(0.5)
    elapsed = time.monotonic() - start
    return (cpu_ticks(pids) - start_ticks) * 100.0 / os.sysconf("SC_CLK_TCK") / elapsed


def main():
    args = webtest.options()
    script = webtest.tour_script(args).splitlines()
    step = script[script.index("snap:map") + 1]  # the first step the tour takes from the start
    with browser.Browser(args.site) as page:
        page.open()
        page.wait_idle(0)
        # Chromium compiles the game's code again, optimised, in the first seconds after
        # loading: a one-off cost, not an idle one.
        time.sleep(SETTLE_SECONDS)
        title = measure(page)
        polls = page.polls()
        page.press("enter")
        page.wait_idle(polls)
        on_map = measure(page)
        steps = [step]

        def walk():
            polls = page.polls()
            page.press(steps[-1])
            page.wait_idle(polls)
            steps.append(OPPOSITE[steps[-1]])

        walking = measure(page, walk)
        frames = page.evaluate("Module.glimmer.framesShown")
    print("renderer CPU over %d s: title page %.2f%%, map %.2f%%, walking %.2f%% (%d steps); "
          "%d frames drawn in all" % (SECONDS, title, on_map, walking, len(steps) - 1, frames))
    check(title < FAIL_PERCENT, "the idle title page used %.1f%% of a processor" % title)
    check(on_map < FAIL_PERCENT, "the idle map used %.1f%% of a processor" % on_map)
    check(len(steps) > 10, "only %d steps walked in %d s" % (len(steps) - 1, SECONDS))


main()

"""What the page costs, measured through /proc in one run: first the floor page (bench/floor.html,
a bare page putting a changing 320x200 picture on a canvas scaled as the game's is, at the
game's walking rate), then the game: its renderer idling on the title page and on the map,
walking with a held key, through a warp, and every Chromium process (browser, renderer, GPU,
audio service) idling on the map after the first key; and the floor again. It prints the medians
of several samples, the timers, animation frames and putImageData calls a second behind each,
and the time from navigation to the title's picture. The goals: idle under 1% in every process,
walking within 1.5x of the floor; this fails only far past them (a loaded machine must not make
it flaky)."""

import json
import os
import statistics
import time

import browser
import webtest
from webtest import check

SAMPLES = 3
SAMPLE_SECONDS = 4
SETTLE_SECONDS = 4  # Chromium optimises the game's code again in the first seconds
HOLD_SECONDS = 1.0  # a held key walks about eight steps, one way and then back
WARP_SECONDS = 2.8  # a warp fades out and in over about 2.5 s
FAIL_IDLE_PERCENT = 20  # far past the goal of 1%
FAIL_WALK_TIMES_FLOOR = 4  # far past the goal of 1.5x the floor
FAIL_WALK_PERCENT = 40  # what the floor may cost a busy machine
KINDS = ("renderer", "gpu", "audio", "browser")

# Counts, on every page, the timers set, the animation frames asked for, the pictures put on
# and drawn onto canvases, and when the first picture was put (ms after navigation).
COUNTERS = r"""(() => {
  const counts = window.glimmerCounts = {timers: 0, frames: 0, puts: 0, draws: 0, first: -1};
  const wrap = (owner, name, key) => {
    const original = owner[name];
    owner[name] = function (...args) {
      counts[key]++;
      if (key === 'puts' && counts.first < 0) counts.first = performance.now();
      return original.apply(this, args);
    };
  };
  wrap(window, 'setTimeout', 'timers');
  wrap(window, 'requestAnimationFrame', 'frames');
  wrap(CanvasRenderingContext2D.prototype, 'putImageData', 'puts');
  wrap(CanvasRenderingContext2D.prototype, 'drawImage', 'draws');
})();"""
RATES = ("timers", "frames", "puts")


def cpu_ticks(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime, stime
    except (OSError, IndexError, ValueError):
        return 0


def counts(page):
    return json.loads(page.evaluate("JSON.stringify(window.glimmerCounts)"))


def sample(page, during=None, seconds=SAMPLE_SECONDS):
    """The share of one processor (percent) each kind of Chromium process used, and the page's
    counts a second, over `seconds` while `during` (called over and over) or nothing runs; with
    seconds=0, over one call of `during`."""
    processes = page.processes()
    check(any(k == "renderer" for k in processes.values()), "no renderer process found")
    start_ticks = {pid: cpu_ticks(pid) for pid in processes}
    start_counts, start = counts(page), time.monotonic()
    while True:
        if during:
            during()
        else:
            time.sleep(0.25)
        if time.monotonic() - start >= seconds:
            break
    elapsed = time.monotonic() - start
    end_counts = counts(page)
    cpu = dict.fromkeys(KINDS, 0.0)
    for pid, kind in processes.items():
        spent = (cpu_ticks(pid) - start_ticks[pid]) / os.sysconf("SC_CLK_TCK")
        cpu[kind] = cpu.get(kind, 0.0) + spent * 100.0 / elapsed
    rates = {k: (end_counts[k] - start_counts[k]) / elapsed for k in RATES}
    return {"cpu": cpu, "rates": rates, "seconds": elapsed}


def median(samples):
    """The median of each figure over samples."""
    cpu = {k: statistics.median(s["cpu"].get(k, 0.0) for s in samples) for k in KINDS}
    rates = {k: statistics.median(s["rates"][k] for s in samples) for k in RATES}
    return {"cpu": cpu, "rates": rates, "seconds": sum(s["seconds"] for s in samples)}


def measure_floor(bench_dir):
    with browser.Browser(bench_dir, init_script=COUNTERS) as page:
        page.call("Page.navigate", url=page.site + "floor.html")
        page.wait_for("window.floor && window.floor.shown > 10", what="the floor page to draw")
        time.sleep(SETTLE_SECONDS / 2)
        return median([sample(page) for _ in range(SAMPLES)])


def measure_game(site_dir, tour):
    figures = {}
    with browser.Browser(site_dir, init_script=COUNTERS) as page:
        start = time.monotonic()
        page.open()
        page.wait_idle(0)
        figures["navigation to title (ms)"] = counts(page)["first"]
        figures["loaded and waiting (ms)"] = (time.monotonic() - start) * 1000
        time.sleep(SETTLE_SECONDS)
        figures["title"] = median([sample(page) for _ in range(SAMPLES)])

        def key(token):
            polls = page.polls()
            page.press(token)
            page.wait_idle(polls)

        key("enter")
        figures["map"] = median([sample(page) for _ in range(SAMPLES)])
        # The tour's walk to the castle door: its last step warps.
        walk = tour[tour.index("snap:map") + 1:tour.index("snap:castle")]
        walk = [token for token in walk if not token.startswith("snap:")]
        for token in walk[:-1]:
            key(token)
        # The warp fades out and in over about 2.5 s; the page is not asked anything meanwhile.
        polls = page.polls()
        figures["warp"] = sample(page, lambda: (page.press(walk[-1]), time.sleep(WARP_SECONDS)),
                                 seconds=0)
        page.wait_idle(polls)
        # In the castle the way north is long and clear: walk it and back with a held key.
        ways = ["up", "down"]

        def hold():
            page.hold(ways[0], True)
            time.sleep(HOLD_SECONDS)
            page.hold(ways[0], False)
            ways.reverse()

        shown = page.evaluate("Module.glimmer.framesShown")
        figures["walking"] = median([sample(page, hold) for _ in range(SAMPLES)])
        figures["walking frames"] = page.evaluate("Module.glimmer.framesShown") - shown
        page.wait_idle(0)
        time.sleep(1)
        figures["map after walking"] = median([sample(page) for _ in range(SAMPLES)])
    return figures


def line(name, figure):
    cpu = ", ".join("%s %.1f%%" % (k, figure["cpu"][k]) for k in KINDS)
    rates = ", ".join("%s %.0f/s" % (k, figure["rates"][k]) for k in RATES)
    return "%-18s %s; %s (%.1f s)" % (name, cpu, rates, figure["seconds"])


def main():
    args = webtest.options()
    bench_dir = os.path.join(os.path.dirname(os.path.abspath(args.site)), "bench")
    check(os.path.isfile(os.path.join(bench_dir, "floor.html")), "no floor page in " + bench_dir)
    tour = webtest.tour_script(args).splitlines()
    floors = [measure_floor(bench_dir)]
    game = measure_game(args.site, tour)
    floors.append(measure_floor(bench_dir))
    floor = median(floors)
    print("CPU of one processor, medians of %d samples of %d s:" % (SAMPLES, SAMPLE_SECONDS))
    print(line("floor page", floor))
    for name in ("title", "map", "walking", "warp", "map after walking"):
        print(line(name, game[name]))
    walking = game["walking"]["cpu"]["renderer"]
    print("walking renderer / floor renderer: %.2f; navigation to the title's picture %.0f ms,"
          " loaded and waiting for a key %.0f ms" % (
              walking / max(floor["cpu"]["renderer"], 0.1), game["navigation to title (ms)"],
              game["loaded and waiting (ms)"]))
    for name in ("title", "map", "map after walking"):
        for kind, percent in game[name]["cpu"].items():
            check(percent < FAIL_IDLE_PERCENT, "%s: the %s used %.1f%%" % (name, kind, percent))
    check(game["walking frames"] > 100, "only %d frames while walking" % game["walking frames"])
    limit = max(FAIL_WALK_TIMES_FLOOR * floor["cpu"]["renderer"], FAIL_WALK_PERCENT)
    check(walking < limit, "walking used %.1f%% of a processor, the floor %.1f%%" % (
        walking, floor["cpu"]["renderer"]))


main()

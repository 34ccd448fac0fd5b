"""What the page costs a player's battery, measured through /proc: every process of Chromium
(renderer, GPU, audio service, browser), the game idling on the title page and on the map,
walking with a held key and through a warp, beside the floor page (bench/floor.html, a bare page
putting a changing 320x200 picture on a canvas scaled as the game's is, at the game's walking
rate), which plays in a Chromium of its own at the same time and is measured over the same
seconds as the game's walk. It prints the medians of several samples; the timers, animation
frames and putImageData calls a second behind each; the main thread's own time a second in the
timer callbacks, the animation frames (each with the game's run it resumes) and the canvas
copies; and the time from navigation to the title's picture. The goals: idle under 1% in every
process, walking within 1.3x of the floor counting every process; this fails only far past them
(a loaded machine must not make it flaky). `--gpu` composites in Chromium's GPU process (on its
software GL here) as a player's browser does, instead of with --disable-gpu.

Where the time goes, read from the threads' own counts: the GPU process's is its display
compositor thread putting each new frame of the changing canvas together, as much for the floor
as for the game; the renderer's is its main thread (the game, the palette copy, putImageData and
the scaling drawImage) and its compositor thread; the browser process's, on the game's page
alone, is Chromium's gamepad polling thread, which runs while a page listens for pads."""

import json
import os
import statistics
import sys
import time

import browser
import webtest
from webtest import check

SAMPLES = 3
SAMPLE_SECONDS = 1.5
SETTLE_SECONDS = 2  # Chromium optimises the game's code again in the first seconds
HOLD_SECONDS = 1.5  # a held key walks about twelve steps, one way and then back
WARP_SECONDS = 2.8  # a warp fades out and in over about 2.5 s
FAIL_IDLE_PERCENT = 20  # far past the goal of 1%
FAIL_WALK_TIMES_FLOOR = 4  # far past the goal of 1.3x the floor
FAIL_WALK_PERCENT = 60  # what the floor may cost a busy machine, in all processes
KINDS = ("renderer", "gpu", "audio", "browser")

# Counts, on every page, the timers set, the animation frames asked for, the pictures put on
# and drawn onto canvases, and when the first picture was put (ms after navigation); and the
# main thread's time in the timer and animation frame callbacks (with the chain of microtasks
# they start, in which the game resumes after a sleep and runs to its next one) and in the
# canvas calls.
COUNTERS = r"""(() => {
  const counts = window.glimmerCounts = {timers: 0, frames: 0, puts: 0, draws: 0, first: -1,
    timerMs: 0, frameMs: 0, putMs: 0, drawMs: 0};
  const timed = (callback, key) => function (...args) {
    const start = performance.now();
    try {
      return callback.apply(this, args);
    } finally {
      // Asyncify resumes the game a few promise reactions after the callback resolves its
      // sleep; a chain of microtasks longer than that ends after the game's run.
      let depth = 12;
      const end = () => (--depth > 0 ? queueMicrotask(end)
                                     : (counts[key] += performance.now() - start));
      queueMicrotask(end);
    }
  };
  const wrap = (owner, name, key, time) => {
    const original = owner[name];
    owner[name] = function (callback, ...rest) {
      counts[key]++;
      if (key === 'puts' && counts.first < 0) counts.first = performance.now();
      if (typeof callback === 'function' && time) callback = timed(callback, time);
      if (owner === window) return original.call(this, callback, ...rest);
      const start = performance.now();
      const result = original.call(this, callback, ...rest);
      counts[key === 'puts' ? 'putMs' : 'drawMs'] += performance.now() - start;
      return result;
    };
  };
  wrap(window, 'setTimeout', 'timers', 'timerMs');
  wrap(window, 'requestAnimationFrame', 'frames', 'frameMs');
  wrap(CanvasRenderingContext2D.prototype, 'putImageData', 'puts');
  wrap(CanvasRenderingContext2D.prototype, 'drawImage', 'draws');
})();"""
RATES = ("timers", "frames", "puts")
TIMES = ("timerMs", "frameMs", "putMs", "drawMs")


def cpu_seconds(pid, task=None):
    """The processor time a process (all its threads) or one of its threads has run, from the
    scheduler's own nanosecond count (the clock ticks of /proc/PID/stat are too coarse for a
    sample of a second or two)."""
    tasks = [task] if task is not None else []
    if task is None:
        try:
            tasks = [int(t) for t in os.listdir("/proc/%d/task" % pid)]
        except OSError:
            return 0.0
    spent = 0
    for tid in tasks:
        try:
            with open("/proc/%d/task/%d/schedstat" % (pid, tid)) as f:
                spent += int(f.read().split()[0])
        except (OSError, IndexError, ValueError):
            pass  # a thread that ended meanwhile
    return spent / 1e9


def main_threads(processes):
    """The renderers' main threads among `processes` (the thread whose id is the process's):
    (pid, thread id) pairs."""
    return [(pid, pid) for pid, kind in processes.items() if kind == "renderer"]


def counts(page):
    return json.loads(page.evaluate("JSON.stringify(window.glimmerCounts)"))


def sample(pages, during=None, seconds=SAMPLE_SECONDS):
    """For each page, the share of one processor (percent) each kind of its Chromium's
    processes used, its counts a second and its main thread's times (ms a second), over
    `seconds` while `during` (called over and over) or nothing runs; with seconds=0, over one
    call of `during`. All the pages are measured over the same seconds."""
    processes = [page.processes() for page in pages]
    for found in processes:
        check(any(k == "renderer" for k in found.values()), "no renderer process found")
    start_cpu = [{pid: cpu_seconds(pid) for pid in found} for found in processes]
    threads = [main_threads(found) for found in processes]
    start_main = [sum(cpu_seconds(*t) for t in found) for found in threads]
    start_counts, start = [counts(page) for page in pages], time.monotonic()
    while True:
        if during:
            during()
        else:
            time.sleep(0.25)
        if time.monotonic() - start >= seconds:
            break
    elapsed = time.monotonic() - start
    results = []
    for page, found, spent_before, before, main, main_before in zip(
            pages, processes, start_cpu, start_counts, threads, start_main):
        after = counts(page)
        main_thread = (sum(cpu_seconds(*t) for t in main) - main_before) * 100 / elapsed
        cpu = dict.fromkeys(KINDS, 0.0)
        for pid, kind in found.items():
            spent = cpu_seconds(pid) - spent_before[pid]
            cpu[kind] = cpu.get(kind, 0.0) + spent * 100.0 / elapsed
        rates = {k: (after[k] - before[k]) / elapsed for k in RATES + TIMES}
        results.append({"cpu": cpu, "rates": rates, "seconds": elapsed, "main": main_thread})
    return results


def median(samples):
    """The median of each figure over samples."""
    cpu = {k: statistics.median(s["cpu"].get(k, 0.0) for s in samples) for k in KINDS}
    rates = {k: statistics.median(s["rates"][k] for s in samples) for k in RATES + TIMES}
    return {"cpu": cpu, "rates": rates, "seconds": sum(s["seconds"] for s in samples),
            "main": statistics.median(s["main"] for s in samples)}


def total(figure):
    return sum(figure["cpu"].values())


def measure(site_dir, floor, tour):
    """The game's figures, and the floor's over the game's walk; `floor` is the floor page,
    already drawing in a Chromium of its own."""
    figures = {}
    game = browser.Browser(site_dir, init_script=COUNTERS, gpu=GPU)
    with game as page:
        start = time.monotonic()
        page.open()
        page.wait_idle(0)
        figures["navigation to title (ms)"] = counts(page)["first"]
        figures["loaded and waiting (ms)"] = (time.monotonic() - start) * 1000
        time.sleep(SETTLE_SECONDS)

        def idle(name):
            figures[name] = median([sample([page])[0] for _ in range(SAMPLES)])

        def key(token):
            polls = page.polls()
            page.press(token)
            page.wait_idle(polls)

        idle("title")
        key("enter")
        idle("map")
        # The tour's walk to the castle door: its last step warps.
        walk = tour[tour.index("snap:map") + 1:tour.index("snap:castle")]
        walk = [token for token in walk if not token.startswith("snap:")]
        for token in walk[:-1]:
            key(token)
        # The warp fades out and in over about 2.5 s; the page is not asked anything meanwhile.
        polls = page.polls()
        figures["warp"] = sample([page], lambda: (page.press(walk[-1]),
                                                  time.sleep(WARP_SECONDS)), seconds=0)[0]
        page.wait_idle(polls)
        # In the castle the way north is long and clear: walk it and back with a held key.
        ways = ["up", "down"]

        def hold():
            page.hold(ways[0], True)
            time.sleep(HOLD_SECONDS)
            page.hold(ways[0], False)
            ways.reverse()

        shown = page.evaluate("Module.glimmer.framesShown")
        walks = [sample([page, floor], hold, seconds=0) for _ in range(SAMPLES)]
        figures["walking"] = median([w[0] for w in walks])
        figures["floor"] = median([w[1] for w in walks])
        figures["walking frames"] = page.evaluate("Module.glimmer.framesShown") - shown
        page.wait_idle(0)
        time.sleep(0.5)
        idle("map after walking")
    return figures


def line(name, figure):
    cpu = ", ".join("%s %.1f%%" % (k, figure["cpu"][k]) for k in KINDS)
    rates = ", ".join("%s %.0f/s" % (k, figure["rates"][k]) for k in RATES)
    times = ", ".join("%s %.1f" % (k[:-2], figure["rates"][k]) for k in TIMES)
    return ("%-18s all %.1f%%: %s (its main thread %.1f%%); %s; main thread ms/s: %s (%.1f s)" % (
        name, total(figure), cpu, figure["main"], rates, times, figure["seconds"]))


def main():
    args = webtest.options()
    bench_dir = os.path.join(os.path.dirname(os.path.abspath(args.site)), "bench")
    check(os.path.isfile(os.path.join(bench_dir, "floor.html")), "no floor page in " + bench_dir)
    tour = webtest.tour_script(args).splitlines()
    started = time.monotonic()
    with browser.Browser(bench_dir, init_script=COUNTERS, gpu=GPU) as floor:
        floor.call("Page.navigate", url=floor.site + "floor.html")
        floor.wait_for("window.floor && window.floor.shown > 10", what="the floor page to draw")
        game = measure(args.site, floor, tour)
    floor = game["floor"]
    print("CPU of one processor (%s), medians of %d samples:" % (
        "GPU process compositing" if GPU else "--disable-gpu", SAMPLES))
    for name in ("floor", "walking", "warp", "title", "map", "map after walking"):
        print(line("floor page" if name == "floor" else name, game[name]))
    walking = game["walking"]
    print("walking / floor: all processes %.2f, renderer %.2f, gpu %.2f; navigation to the"
          " title's picture %.0f ms, loaded and waiting for a key %.0f ms; measured in %.0f s" % (
              total(walking) / max(total(floor), 0.1),
              walking["cpu"]["renderer"] / max(floor["cpu"]["renderer"], 0.1),
              walking["cpu"]["gpu"] / max(floor["cpu"]["gpu"], 0.1),
              game["navigation to title (ms)"], game["loaded and waiting (ms)"],
              time.monotonic() - started))
    for name in ("title", "map", "map after walking"):
        for kind, percent in game[name]["cpu"].items():
            check(percent < FAIL_IDLE_PERCENT, "%s: the %s used %.1f%%" % (name, kind, percent))
    check(game["walking frames"] > 100, "only %d frames while walking" % game["walking frames"])
    limit = max(FAIL_WALK_TIMES_FLOOR * total(floor), FAIL_WALK_PERCENT)
    check(total(walking) < limit, "walking used %.1f%% of a processor, the floor %.1f%%" % (
        total(walking), total(floor)))


GPU = "--gpu" in sys.argv
if GPU:
    sys.argv.remove("--gpu")
main()

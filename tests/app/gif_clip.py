#!/usr/bin/python3
"""The runner's --gif clip of the island walk, decoded with Pillow: every frame is the picture
the play shows at that time (clip_timeline writes them all), the clip lasts as long as the
play, unchanged stretches are one frame, the screen's colour table is the palette shown longest
and a frame has one of its own only where its palette is another, --gif-scale enlarges every
pixel, and --gif-from/--gif-to clip the part between two snapshots.

usage: gif_clip.py REPLAY CLIP_TIMELINE DATA_DIR WALK_SCRIPT OUT_DIR
"""
import hashlib
import json
import os
import shutil
import subprocess
import sys

from PIL import Image

FRAME_MS = 1000 / 70  # one retrace of the 70 Hz display


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def frames_of(path):
    """(start ms, duration ms, RGB bytes) of each frame, as a viewer composes it."""
    frames, start = [], 0
    with Image.open(path) as clip:
        for index in range(clip.n_frames):
            clip.seek(index)
            duration = clip.info["duration"]
            frames.append((start, duration, clip.convert("RGB").tobytes()))
            start += duration
    return frames


def colour_tables(path):
    """The GIF's screen colour table, and each image's own table or None."""
    data = open(path, "rb").read()
    at = 13
    screen = None
    if data[10] & 0x80:
        screen = data[at:at + (3 << ((data[10] & 7) + 1))]
        at += len(screen)
    tables = []
    while data[at] != 0x3B:
        if data[at] == 0x21:  # an extension: its label, then sub-blocks
            at += 2
            while data[at]:
                at += data[at] + 1
            at += 1
            continue
        packed = data[at + 9]
        at += 10
        own = None
        if packed & 0x80:
            own = data[at:at + (3 << ((packed & 7) + 1))]
            at += len(own)
        tables.append(own)
        at += 1  # the LZW code size
        while data[at]:
            at += data[at] + 1
        at += 1
    return screen, tables


def run(replay, data, script, out, *options):
    os.makedirs(out, exist_ok=True)
    done = subprocess.run([replay, "--data", data, "--out", out, *options, script],
                          capture_output=True, text=True, timeout=120)
    if done.returncode != 0:
        fail("the runner failed: " + done.stderr)


def snapshot(out, name):
    with open(os.path.join(out, name + ".json")) as f:
        state = json.load(f)
    with Image.open(os.path.join(out, name + ".png")) as picture:
        return state["time_ms"], picture.convert("RGB").tobytes()


def timeline_of(timeline, data, script, out):
    """The play's pictures: [(nanos, digest)] at each change, and the end in nanos."""
    os.makedirs(out, exist_ok=True)
    done = subprocess.run([timeline, data, script, out], capture_output=True, text=True,
                          timeout=120)
    if done.returncode != 0:
        fail("the timeline failed: " + done.stderr)
    changes, end = [], None
    for line in done.stdout.splitlines():
        first, second = line.split()
        if first == "end":
            end = int(second)
        else:
            changes.append((int(first), second))
    return changes, end


def shown_between(changes, low_ns, high_ns):
    """The digests of the pictures the play shows at some moment from low_ns to high_ns."""
    shown = set()
    for index, (nanos, digest) in enumerate(changes):
        following = changes[index + 1][0] if index + 1 < len(changes) else float("inf")
        if nanos <= high_ns and following > low_ns:
            shown.add(digest)
    return shown


def main():
    replay, timeline, data, walk, out = sys.argv[1:6]
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(out)
    run(replay, data, walk, out + "/snaps", "--gif", out + "/walk.gif")
    run(replay, data, walk, out + "/scaled", "--gif", out + "/walk3.gif", "--gif-scale", "3")
    frames = frames_of(out + "/walk.gif")
    changes, end_ns = timeline_of(timeline, data, walk, out + "/timeline")

    # Each frame is the play's picture at its start, which is the play's time rounded to the
    # hundredth: a picture the play shows within half a hundredth of it.
    for index, (start, _, rgb) in enumerate(frames):
        digest = hashlib.sha256(rgb).hexdigest()
        if digest not in shown_between(changes, start * 1e6 - 5e6, start * 1e6 + 5e6):
            fail("frame %d, at %d ms, is not a picture the play shows then" % (index, start))
    play_ms = end_ns / 1e6
    clip_ms = sum(d for _, d, _ in frames)
    if abs(clip_ms - play_ms) > FRAME_MS:
        fail("the clip lasts %d ms, the play %.3f ms" % (clip_ms, play_ms))
    if any(d < 20 for _, d, _ in frames):
        fail("a frame is shown for less than 2 hundredths")
    for (_, _, a), (_, _, b) in zip(frames, frames[1:]):
        if a == b:
            fail("two frames in a row show the same picture")
    # Pictures 1.43 hundredths apart cannot all be frames; the clip keeps one in two of those.
    kept = len(frames) / len(changes)
    if not 0.3 < kept <= 1:
        fail("the clip keeps %d of the play's %d pictures" % (len(frames), len(changes)))

    # The screen's colour table is the palette the walk shows longest; a frame has a table of
    # its own only where its palette is another (the town's, the castle's, the fades). That
    # every frame with another palette has one the pictures' digests above have shown.
    screen, own = colour_tables(out + "/walk.gif")
    shown_for = {}
    for table, (_, duration, _) in zip(own, frames):
        shown_for[table or screen] = shown_for.get(table or screen, 0) + duration
    tables = [table is not None for table in own]
    differs = [table not in (None, screen) for table in own]
    if screen != max(shown_for, key=shown_for.get):
        fail("the screen's colour table is not the palette shown longest")
    if tables != differs or not any(tables):
        fail("colour tables %s where the palettes differ at %s" %
             ([i for i, t in enumerate(tables) if t], [i for i, d in enumerate(differs) if d]))

    scaled = frames_of(out + "/walk3.gif")
    if [d for _, d, _ in scaled] != [d for _, d, _ in frames]:
        fail("the enlarged clip's frames are not the clip's")
    for index in (0, len(frames) // 2, len(frames) - 1):
        small = Image.frombytes("RGB", (320, 200), frames[index][2])
        if small.resize((960, 600), Image.NEAREST).tobytes() != scaled[index][2]:
            fail("frame %d enlarged 3 times is not the enlarged clip's" % index)

    # The part between two snapshots starts on the first one's picture and lasts as long as
    # the play between them.
    run(replay, data, walk, out + "/part", "--gif", out + "/part.gif",
        "--gif-from", "crossroads", "--gif-to", "town")
    part = frames_of(out + "/part.gif")
    from_ms, from_rgb = snapshot(out + "/snaps", "crossroads")
    to_ms, _ = snapshot(out + "/snaps", "town")
    part_ms = sum(d for _, d, _ in part)
    if abs(part_ms - (to_ms - from_ms)) > FRAME_MS or part[0][2] != from_rgb:
        fail("the part lasts %d ms, the play between its snapshots %.3f ms" %
             (part_ms, to_ms - from_ms))

    pngs = [f for f in os.listdir(out + "/snaps") if f.endswith(".png")]
    png_bytes = sum(os.path.getsize(os.path.join(out + "/snaps", f)) for f in pngs)
    print("ok: %d frames of the play's %d pictures (%d with a colour table of their own), "
          "%d ms for a %.3f ms play; clip %d bytes (x3: %d), its %d PNG snapshots %d bytes"
          % (len(frames), len(changes), sum(tables), clip_ms, play_ms,
             os.path.getsize(out + "/walk.gif"),
             os.path.getsize(out + "/walk3.gif"), len(pngs), png_bytes))


if __name__ == "__main__":
    main()

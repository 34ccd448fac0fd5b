"""What the browser tests share: their options, the runner, the tour script, packing a data
copy for the page, and reading the runner's PNG snapshots."""

import argparse
import json
import os
import shutil
import struct
import subprocess
import sys
import zlib

import browser


def options():
    parser = argparse.ArgumentParser()
    parser.add_argument("--site", required=True, help="the browser build (build-web)")
    parser.add_argument("--data", required=True, help="the game's data directory")
    parser.add_argument("--replay", required=True, help="the glimmerbrand-replay program")
    parser.add_argument("--tour", required=True, help="the program that writes the tour script")
    parser.add_argument("--out", required=True, help="where this test writes")
    args = parser.parse_args()
    browser.skip_unless_ready(args.site)
    shutil.rmtree(args.out, ignore_errors=True)
    os.makedirs(args.out)
    return args


def fail(message):
    print("FAIL: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def tour_script(args):
    return subprocess.run([args.tour, args.data], check=True, capture_output=True,
                          text=True).stdout


def run_replay(args, script, data_dir, out_dir):
    """Plays `script` through the headless runner; returns its exit status and standard error."""
    os.makedirs(out_dir, exist_ok=True)
    script_path = os.path.join(out_dir, "script.txt")
    with open(script_path, "w") as f:
        f.write(script)
    run = subprocess.run([args.replay, "--data", data_dir, "--out", out_dir, script_path],
                         capture_output=True, text=True, timeout=120)
    return run.returncode, run.stderr


def snapshot(out_dir, name):
    """A runner snapshot: (width, height, RGB bytes) of its PNG, and its JSON."""
    with open(os.path.join(out_dir, name + ".json")) as f:
        state = json.load(f)
    return read_png(os.path.join(out_dir, name + ".png")), state


def read_png(path):
    """(width, height, RGB bytes) of an 8-bit RGB, non-interlaced PNG, as the runner writes."""
    with open(path, "rb") as f:
        data = f.read()
    check(data[:8] == b"\x89PNG\r\n\x1a\n", path + " is no PNG")
    at, idat = 8, b""
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            check(depth == 8 and colour == 2 and interlace == 0, path + " is not 8-bit RGB")
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    raw = zlib.decompress(idat)
    stride = width * 3
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 3] if i >= 3 else 0
            up = previous[i]
            corner = previous[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else
                                      up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, b"".join(rows)


def rgb_of_rgba(rgba):
    out = bytearray(len(rgba) // 4 * 3)
    out[0::3], out[1::3], out[2::3] = rgba[0::4], rgba[1::4], rgba[2::4]
    return bytes(out)


def file_packager():
    """Emscripten's data packer, beside the em++ on the path (None when there is none)."""
    try:
        root = subprocess.run(["em-config", "EMSCRIPTEN_ROOT"], capture_output=True, text=True,
                              check=True, env=dict(os.environ, EMSDK_PYTHON="/usr/bin/python3"))
    except (OSError, subprocess.CalledProcessError):
        return None
    path = os.path.join(root.stdout.strip(), "tools", "file_packager.py")
    return path if os.path.isfile(path) else None


def site_with_data(args, data_dir, site_dir):
    """A copy of the page that loads `data_dir` in place of the data it was built with."""
    packager = file_packager()
    if packager is None:
        print("skipped: emscripten's file packager is not installed")
        sys.exit(browser.SKIP)
    os.makedirs(site_dir)
    for name in ("index.html", "glimmerbrand.js", "glimmerbrand.wasm", "sw.js",
                 "manifest.webmanifest", "icon-192.png", "icon-512.png"):
        os.symlink(os.path.join(os.path.abspath(args.site), name), os.path.join(site_dir, name))
    subprocess.run(["/usr/bin/python3", packager, "glimmerbrand.data",
                    "--preload", os.path.abspath(data_dir) + "@/data",
                    "--js-output=glimmerbrand-data.js"],
                   cwd=site_dir, check=True, capture_output=True)
    return site_dir

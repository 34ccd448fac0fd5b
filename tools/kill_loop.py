#!/usr/bin/env python3
"""Kills the asset tool's writing commands at random moments and checks what they leave.

    tools/kill_loop.py [--kills N] [--seed S] BUILD_DIR

For each of `build`, `import-picture` and `import-tiled`, N times (400 unless given): starts the
command over a data set (or source) that it changes, between two versions each time, kills it
with SIGKILL after a random delay within its usual run time, then checks that

  - every file it writes is whole: byte for byte the old version or the new one (never cut),
  - the game starts on the data directory (glimmerbrand-replay takes a key, status 0),
  - after the next complete run of the same command no scratch is left anywhere (the data
    directory, the assets, $TMPDIR).

It prints, per command, the kills, how many left a file neither old nor new, how many left the
game unable to start, how many left a mix of old and new files, how many left scratch right
after the kill, and how many left scratch after the next complete run. The exit status is 1
when any file was cut, the game did not start, or scratch survived a complete run.
"""
import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def files_below(top):
    found = {}
    for folder, _, names in os.walk(top):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, 'rb') as f:
                found[os.path.relpath(path, top)] = f.read()
    return found


def scratch_in(*tops):
    """Leftovers of the tool: staging folders and staged files, old and new names."""
    left = []
    for top in tops:
        for folder, dirs, names in os.walk(top):
            for name in dirs + names:
                if ('glimmerbrand-staging' in name or '.new-' in name or
                        name.startswith('glimmerbrand-assets-')):
                    left.append(os.path.join(folder, name))
    return left


class Loop:
    def __init__(self, build_dir, work, rng):
        self.tool = os.path.join(build_dir, 'glimmerbrand-assets')
        self.replay = os.path.join(build_dir, 'glimmerbrand-replay')
        self.work = work
        self.rng = rng
        self.tmp = os.path.join(work, 'tmp')
        os.makedirs(self.tmp)
        self.env = dict(os.environ, TMPDIR=self.tmp)
        script = os.path.join(work, 'start.txt')
        with open(script, 'w') as f:
            f.write('space\n')
        self.script = script

    def run(self, args):
        return subprocess.run([self.tool] + args, env=self.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, timeout=120)

    def timed(self, args):
        start = time.monotonic()
        result = self.run(args)
        if result.returncode != 0:
            sys.exit('kill loop: %s failed: %s' % (' '.join(args), result.stderr.decode()))
        return time.monotonic() - start

    def killed(self, args, longest):
        process = subprocess.Popen([self.tool] + args, env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(self.rng.uniform(0, longest))
        process.send_signal(signal.SIGKILL)
        process.wait()

    def game_starts(self, data):
        out = os.path.join(self.work, 'snap')
        shutil.rmtree(out, ignore_errors=True)
        result = subprocess.run([self.replay, '--data', data, '--out', out, self.script],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                timeout=60)
        return result.returncode == 0


def build_case(loop, kills):
    """build over data/ with the assets alternating between the shipped and an edited set."""
    assets = os.path.join(loop.work, 'assets')
    data = os.path.join(loop.work, 'data')
    shutil.copytree(os.path.join(ROOT, 'assets'), assets)
    sources = {name: open(os.path.join(assets, name), 'rb').read()
               for name in ('tiles/grass1.txt', 'dialogue.txt')}

    def set_version(version):
        # Version 1: grass1 with one colour of its legend changed, and a talk row that begins
        # "Oh, ": two data files (a picture and diag.dat) differ between the versions.
        grass = sources['tiles/grass1.txt']
        if version:
            grass = grass.replace(b'c grass.2', b'c grass.4', 1)
        with open(os.path.join(assets, 'tiles/grass1.txt'), 'wb') as f:
            f.write(grass)
        lines = sources['dialogue.txt'].split(b'\n')
        if version:
            row = next(i for i, line in enumerate(lines)
                       if not line.startswith(b'#') and line.endswith(b'*') and len(line) < 45)
            lines[row] = b'Oh, ' + lines[row]
        with open(os.path.join(assets, 'dialogue.txt'), 'wb') as f:
            f.write(b'\n'.join(lines))

    versions = []
    for version in (0, 1):
        set_version(version)
        shutil.rmtree(data, ignore_errors=True)
        loop.timed(['build', assets, data])
        versions.append(files_below(data))
    if versions[0] == versions[1]:
        sys.exit('kill loop: the two asset versions build the same data')
    longest = max(loop.timed(['build', assets, data]) for _ in range(3)) * 1.5
    return run_kills(loop, kills, set_version, ['build', assets, data], longest, versions, data,
                     [assets, data])


def import_picture_case(loop, kills):
    """import-picture of grass1 alternating between two PNGs of it."""
    assets = os.path.join(loop.work, 'assets-pic')
    data = os.path.join(loop.work, 'data-pic')
    shutil.copytree(os.path.join(ROOT, 'assets'), assets)
    shutil.copytree(os.path.join(ROOT, 'data'), data)
    pngs = [os.path.join(loop.work, 'grass%d.png' % v) for v in (0, 1)]
    loop.timed(['export-picture', data, 'grass1', pngs[0], '--scale', '1'])
    loop.timed(['export-picture', data, 'floor1', pngs[1], '--scale', '1'])
    current = [0]

    def set_version(version):
        current[0] = version

    def args():
        return ['import-picture', pngs[current[0]], 'grass1', assets, data]

    versions = []
    # The source keeps the letters of the one before it: two rounds make both versions settle.
    for version in (0, 1, 0, 1):
        set_version(version)
        loop.timed(args())
    for version in (0, 1):
        set_version(version)
        loop.timed(args())
        versions.append({**{'data/' + k: v for k, v in files_below(data).items()},
                         **{'assets/' + k: v for k, v in files_below(assets).items()}})
    longest = max(loop.timed(args()) for _ in range(3)) * 1.5
    return run_kills(loop, kills, set_version, args, longest, versions, data, [assets, data],
                     both=(assets, data))


def import_tiled_case(loop, kills):
    """import-tiled of town1 alternating between the shipped map and one with a cell changed."""
    assets = os.path.join(loop.work, 'assets-tiled')
    tiled = os.path.join(loop.work, 'tiled')
    os.makedirs(os.path.join(assets, 'maps'))
    loop.timed(['export-tiled', os.path.join(ROOT, 'data'), tiled])
    tmx = os.path.join(tiled, 'town1.tmx')
    original = open(tmx).read()
    csv_start = original.index('<data encoding="csv">') + len('<data encoding="csv">\n')
    first_end = original.index(',', csv_start)
    cell = original[csv_start:first_end]
    csv = original[csv_start:original.index('</data>', csv_start)]
    other = next(c.strip() for c in csv.split(',') if c.strip() not in (cell, '0'))
    variants = [original, original[:csv_start] + other + original[first_end:]]

    def set_version(version):
        with open(tmx, 'w') as f:
            f.write(variants[version])

    versions = []
    for version in (0, 1):
        set_version(version)
        loop.timed(['import-tiled', tmx, assets])
        versions.append(files_below(assets))
    if versions[0] == versions[1]:
        sys.exit('kill loop: the two Tiled maps import as the same source')
    longest = max(loop.timed(['import-tiled', tmx, assets]) for _ in range(3)) * 1.5
    return run_kills(loop, kills, set_version, ['import-tiled', tmx, assets], longest, versions,
                     None, [assets])


def run_kills(loop, kills, set_version, args, longest, versions, data, tops, both=None):
    """Kills `args` (a list, or a function giving it) `kills` times, alternating the version."""
    counts = dict(kills=0, cut=0, no_start=0, mixed=0, scratch_after_kill=0,
                  scratch_after_next_run=0)
    version = 1
    for _ in range(kills):
        version = 1 - version
        set_version(version)
        command = args() if callable(args) else args
        loop.killed(command, longest)
        counts['kills'] += 1
        if both:
            now = {**{'data/' + k: v for k, v in files_below(both[1]).items()},
                   **{'assets/' + k: v for k, v in files_below(both[0]).items()}}
        else:
            now = files_below(tops[-1] if data is None else data)
        now = {k: v for k, v in now.items() if not any(
            p in k for p in ('glimmerbrand-staging', '.new-'))}
        whole = all(now.get(k) in (versions[0].get(k), versions[1].get(k)) for k in
                    set(versions[0]) | set(versions[1]))
        counts['cut'] += not whole
        if whole and now != versions[0] and now != versions[1]:
            counts['mixed'] += 1
        if data is not None and not loop.game_starts(data):
            counts['no_start'] += 1
        counts['scratch_after_kill'] += bool(scratch_in(loop.tmp, *tops))
        # The next complete run finds and removes what the killed one left.
        loop.run(command)
        counts['scratch_after_next_run'] += bool(scratch_in(loop.tmp, *tops))
    return counts


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('build_dir')
    parser.add_argument('--kills', type=int, default=400)
    parser.add_argument('--seed', type=int, default=21)
    parser.add_argument('--only', choices=['build', 'import-picture', 'import-tiled'])
    options = parser.parse_args()
    rng = random.Random(options.seed)
    failed = False
    cases = [('build', build_case), ('import-picture', import_picture_case),
             ('import-tiled', import_tiled_case)]
    print('%-15s %6s %5s %9s %6s %14s %15s' % ('command', 'kills', 'cut', 'no start', 'mixed',
                                               'scratch/kill', 'scratch/next'))
    for name, case in cases:
        if options.only and name != options.only:
            continue
        with tempfile.TemporaryDirectory(prefix='glimmer-kill-') as work:
            counts = case(Loop(os.path.abspath(options.build_dir), work, rng), options.kills)
        print('%-15s %6d %5d %9d %6d %14d %15d' % (
            name, counts['kills'], counts['cut'], counts['no_start'], counts['mixed'],
            counts['scratch_after_kill'], counts['scratch_after_next_run']))
        failed = failed or counts['cut'] or counts['no_start'] or counts['scratch_after_next_run']
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())

#!/usr/bin/env python3
"""Hostile Tiled maps against import-tiled: time, peak memory and the refusal of each.

    bench/tiled_hostile.py TOOL [--data DIR] [--assets DIR] [--uses N] [--limit-gb G]

Exports the game's maps with TOOL (export-tiled), turns gwendor into each hostile case (a .tmj
base comes from the real Tiled, `tiled --export-map`; without Tiled the .tmj cases are left out)
and imports each into a scratch copy of the assets under /usr/bin/time -v. Every run is held to
an address space of --limit-gb (default 10), so a tool that expands what it reads fails there
instead of taking the machine. Prints one line a case: exit status, seconds, peak RSS, whether
the map source changed, and the first 150 bytes of the output.
"""
import argparse
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def cases(tmx, tmj, tsx, uses):
    """(name, file name, map text, tileset text) of every case."""
    first = int(re.search(r'<data encoding="csv">\n(\d+),', tmx).group(1))
    entity = '<!DOCTYPE map [<!ENTITY e "' + '14,' * 34133 + '">]>\n'  # 100 KB
    yield ('entity 100 KB x %d' % uses, 'gwendor.tmx',
           re.sub(r'(<data encoding="csv">)\n', r'\1\n' + '&e;' * uses,
                  tmx.replace('<map ', entity + '<map ', 1)), tsx)
    code = re.sub(r'(<tile id="%d">\s*<properties>\s*<property name="code" type="int" value=")'
                  r'(-?\d+)' % (first - 1), r'\g<1>40000', tsx, count=1)
    yield 'tile code 40000', 'gwendor.tmx', tmx, code
    yield 'firstgid 0', 'gwendor.tmx', tmx.replace('firstgid="1"', 'firstgid="0"'), tsx
    yield ('100 MB comment', 'gwendor.tmx',
           tmx.replace('<map ', '<!--' + 'x' * 100_000_000 + '-->\n<map ', 1), tsx)
    if tmj is None:
        return
    spaced = json.dumps(json.loads(tmj), indent=1)
    yield ('property nested 65,521', 'gwendor.tmj',
           spaced.replace('"value": 1', '"value": ' + '[' * 65521 + ']' * 65521, 1), tsx)
    yield ('layers nested 88,000', 'gwendor.tmj',
           spaced.replace('"layers": [', '"layers": [' + '[' * 88000 + ']' * 88000 + ',', 1), tsx)

    def edited(edit):
        j = json.loads(tmj)
        edit(j)
        return json.dumps(j, separators=(",", ":"))
    yield ('gid 2^32+1', 'gwendor.tmj',
           edited(lambda j: j['layers'][0]['data'].__setitem__(0, 2**32 + 1)), tsx)
    yield ('gid true', 'gwendor.tmj',
           edited(lambda j: j['layers'][0]['data'].__setitem__(0, True)), tsx)
    yield 'width 2^32+54', 'gwendor.tmj', edited(lambda j: j.__setitem__('width', 2**32 + 54)), tsx
    yield ('float gid 5e10', 'gwendor.tmj',
           edited(lambda j: j['layers'][0]['data'].__setitem__(0, 5e10)), tsx)
    yield ('tileset x 90,000', 'gwendor.tmj',
           edited(lambda j: j.__setitem__('tilesets', [j['tilesets'][0]] * 90000)), tsx)


def measure(tool, path, assets, limit):
    report = path + '.time'
    command = ['prlimit', '--as=%d' % limit, '/usr/bin/time', '-v', '-o', report,
               tool, 'import-tiled', path, assets]
    run = subprocess.run(command, capture_output=True)
    stats = open(report).read()
    seconds = re.search(r'Elapsed \(wall clock\) time.*: (\S+)', stats).group(1)
    rss = int(re.search(r'Maximum resident set size \(kbytes\): (\d+)', stats).group(1))
    signal = re.search(r'Command terminated by signal (\d+)', stats)
    status = 'signal ' + signal.group(1) if signal else str(run.returncode)
    return status, seconds, rss // 1024, (run.stdout + run.stderr)[:150]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('tool')
    parser.add_argument('--data', default=os.path.join(ROOT, 'data'))
    parser.add_argument('--assets', default=os.path.join(ROOT, 'assets'))
    parser.add_argument('--uses', type=int, default=20000)
    parser.add_argument('--limit-gb', type=float, default=10)
    args = parser.parse_args()
    tool = os.path.abspath(args.tool)
    scratch = tempfile.mkdtemp(prefix='glimmer-tiled-hostile-')
    try:
        base = os.path.join(scratch, 'base')
        subprocess.run([tool, 'export-tiled', args.data, base], check=True, capture_output=True)

        def read(name):
            with open(os.path.join(base, name)) as f:
                return f.read()

        tmj = None
        if shutil.which('tiled'):
            env = dict(os.environ, QT_QPA_PLATFORM='offscreen')
            subprocess.run(['tiled', '--export-map', os.path.join(base, 'gwendor.tmx'),
                            os.path.join(base, 'gwendor.tmj')], env=env, check=True,
                           capture_output=True)
            tmj = read('gwendor.tmj')
        shipped = open(os.path.join(args.assets, 'maps', 'gwendor.txt')).read()
        every = cases(read('gwendor.tmx'), tmj, read('glimmerbrand.tsx'), args.uses)
        for index, (name, file, text, tsx) in enumerate(every):
            folder = os.path.join(scratch, 'case%d' % index)
            assets = os.path.join(folder, 'assets')
            shutil.copytree(args.assets, assets)
            open(os.path.join(folder, 'glimmerbrand.tsx'), 'w').write(tsx)
            path = os.path.join(folder, file)
            open(path, 'w').write(text)
            status, seconds, rss, output = measure(tool, path, assets, int(args.limit_gb * 2**30))
            changed = open(os.path.join(assets, 'maps', 'gwendor.txt')).read() != shipped
            output = output.decode(errors='replace').replace(folder + '/', '').strip()
            print('%-24s status %-9s %8s s %7d MB  source %-9s %s' %
                  (name, status, seconds, rss, 'CHANGED' if changed else 'unchanged', output))
            shutil.rmtree(folder)
    finally:
        shutil.rmtree(scratch)


if __name__ == '__main__':
    sys.exit(main())

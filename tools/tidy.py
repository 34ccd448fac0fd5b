#!/usr/bin/env python3
"""Runs clang-tidy, as .clang-tidy configures it, over the tree's files of a build.

    tools/tidy.py [--jobs N] BUILD_DIR

Every file of BUILD_DIR/compile_commands.json under src/, tools/, tests/, bench/ or web/ is
checked, with the tree's headers it includes, a file a core. A file that passed is remembered
in BUILD_DIR/tidy-passed/ by the hash of what clang-tidy would read: the file as the
preprocessor expands it (every header it includes, with the build's flags), the configuration
and clang-tidy's version. It is checked again only when one of them changes, so a second run
over an unchanged tree takes seconds. Findings are printed with their file and line; the exit
status is 1 when there is any, 2 when the build has no compile_commands.json.
"""
import argparse
import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TREE = '^%s/(src|tools|tests|bench|web)/' % re.escape(ROOT)
# clang-tidy's own lines around the findings: the counts of what it left out, in system headers.
NOISE = re.compile(r'^(\d+ warnings? (and \d+ errors? )?generated\.|Suppressed \d+ warnings|'
                   r'Use -header-filter=|Error while processing )')


def preprocessor_command(entry):
    """The entry's compile command made to print the expanded source on standard output."""
    words = entry['arguments'] if 'arguments' in entry else shlex.split(entry['command'])
    if os.path.basename(words[0]) == 'ccache':
        words = words[1:]
    out, skip = ['clang++'], False
    for word in words[1:]:
        if skip:
            skip = False
        elif word in ('-o', '-MF', '-MT', '-MQ'):
            skip = True
        elif word in ('-c', '-MD', '-MMD') or word.startswith('-Werror'):
            continue
        else:
            out.append(word)
    return out + ['-E', '-o', '-']


def key_of(entry, salt):
    """The hash of what clang-tidy reads for this file, or None when it cannot be made."""
    run = subprocess.run(preprocessor_command(entry), cwd=entry['directory'],
                         capture_output=True)
    if run.returncode != 0:
        return None
    command = ' '.join(preprocessor_command(entry)).encode()
    return hashlib.sha256(salt + command + b'\0' + run.stdout).hexdigest()


def check(entry, build, salt, passed_dir):
    """Runs clang-tidy over one file unless it passed before; returns (failed, its output)."""
    key = key_of(entry, salt)
    if key and os.path.exists(os.path.join(passed_dir, key)):
        return False, ''
    run = subprocess.run(['clang-tidy', '-p', build, '--quiet', '--header-filter=' + TREE,
                          entry['file']], capture_output=True, text=True)
    output = '\n'.join(line for line in (run.stdout + run.stderr).splitlines()
                       if not NOISE.match(line))
    if run.returncode == 0 and key:
        open(os.path.join(passed_dir, key), 'w').close()
    return run.returncode != 0, output


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--jobs', type=int, default=os.cpu_count())
    parser.add_argument('build')
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    database = os.path.join(build, 'compile_commands.json')
    if not os.path.exists(database):
        print('tidy: %s has no compile_commands.json; configure it with CMake first' % build)
        return 2
    with open(database) as f:
        entries = [e for e in json.load(f) if re.match(TREE, e['file'])]
    version = subprocess.run(['clang-tidy', '--version'], capture_output=True).stdout
    with open(os.path.join(ROOT, '.clang-tidy'), 'rb') as f:
        salt = version + f.read() + TREE.encode() + b'\0'
    passed_dir = os.path.join(build, 'tidy-passed')
    os.makedirs(passed_dir, exist_ok=True)
    failed = checked = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        results = pool.map(lambda e: check(e, build, salt, passed_dir), entries)
        for entry, (bad, output) in zip(entries, results):
            checked += 1
            if output:
                print(output)
            failed += bad
    print('tidy: %d files, %d with findings' % (checked, failed))
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())

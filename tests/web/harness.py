"""The browser harness itself: Chromium starts from a scratch directory whose path is too long
for a Unix socket, and a Chromium that cannot start leaves nothing behind and shows its standard
error in the failure."""

import os
import stat
import tempfile

import browser
import webtest


def entries(directory):
    return sorted(os.listdir(directory))


def use_scratch(directory):
    """Makes `directory` the TMPDIR the harness puts its profile in."""
    os.makedirs(directory, exist_ok=True)
    os.environ["TMPDIR"] = directory
    tempfile.tempdir = None


def long_directory(root, length):
    """A directory under `root` whose path is `length` characters long."""
    path = root
    while len(path) < length:
        path = os.path.join(path, "d" * min(40, max(1, length - len(path) - 1)))
    os.makedirs(path)
    return path


def starts_from_long_scratch(args):
    scratch = long_directory(os.path.join(os.path.abspath(args.out), "scratch"), 140)
    use_scratch(scratch)
    with browser.Browser(args.site) as b:
        webtest.check(b.evaluate("6 * 7") == 42, "the page did not answer")
        webtest.check(b.profile.startswith(scratch), "the profile is not under TMPDIR")
        webtest.check(len(b.sockets) < 40, "Chromium's socket directory is long: " + b.sockets)
    webtest.check(entries(scratch) == [], "scratch left behind: %s" % entries(scratch))


def fake_chromium(out):
    """A program in Chromium's place that says why it cannot start and exits with status 3."""
    path = os.path.join(out, "no-chromium")
    with open(path, "w") as f:
        f.write("#!/bin/sh\necho 'glimmer harness: this browser cannot start' >&2\nexit 3\n")
    os.chmod(path, os.stat(path).st_mode | stat.S_IXUSR)
    return path


def fails_cleanly(args, name, expected_message, **browser_args):
    scratch = os.path.join(os.path.abspath(args.out), name, "tmp")
    sockets = os.path.join(os.path.abspath(args.out), name, "sockets")
    use_scratch(scratch)
    os.makedirs(sockets)
    try:
        browser.Browser(args.site, socket_parent=browser_args.pop("socket_parent", sockets),
                        **browser_args).close()
    except RuntimeError as error:
        message = str(error)
    else:
        webtest.fail("%s: Chromium started" % name)
    for text in expected_message:
        webtest.check(text in message, "%s: %r is not in the failure:\n%s" % (name, text, message))
    webtest.check(entries(scratch) == [], "%s: scratch left: %s" % (name, entries(scratch)))
    webtest.check(entries(sockets) == [], "%s: socket scratch left: %s" % (name, entries(sockets)))


def main():
    args = webtest.options()
    starts_from_long_scratch(args)
    out = os.path.abspath(args.out)
    # A program that exits at once, and the real Chromium given a socket directory too long to
    # hold its singleton socket.
    fails_cleanly(args, "exits", ["status 3", "glimmer harness: this browser cannot start"],
                  chromium=fake_chromium(out))
    socket_parent = long_directory(os.path.join(out, "long-sockets"), 120)
    fails_cleanly(args, "long_socket", ["Chromium exited", "Socket path too long"],
                  socket_parent=socket_parent)
    webtest.check(entries(socket_parent) == [], "socket scratch left under the long directory")
    print("ok: Chromium starts from a long scratch path; a failed start shows its standard error"
          " and leaves no scratch")


if __name__ == "__main__":
    main()

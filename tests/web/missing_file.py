"""A data copy with a file missing stops the game in the browser with the same numbered report
the runner gives for it, shown on the page (not only in the browser's developer console), and
the page says the game stopped."""

import os
import shutil

import browser
import webtest
from webtest import check

ENDED = "document.body.classList.contains('ended')"


def first_tile(data_dir):
    return "tiles/" + sorted(n for n in os.listdir(os.path.join(data_dir, "tiles"))
                             if n.endswith(".mdt"))[0]


def main():
    args = webtest.options()
    # The font is read first, on the start-up console; the pictures after the title page, in
    # the graphics mode.
    for missing in ("fontdata.dat", first_tile(args.data)):
        tag = missing.replace("/", "_")
        data = os.path.join(args.out, tag, "data")
        shutil.copytree(args.data, data)
        os.remove(os.path.join(data, missing))
        status, stderr = webtest.run_replay(args, "x\n", data,
                                            os.path.join(args.out, tag, "runner"))
        report = stderr.splitlines()[0] if stderr else ""
        check(status != 0 and " in module " in report,
              "without %s the runner gave status %d and %r" % (missing, status, stderr))
        site = webtest.site_with_data(args, data, os.path.join(args.out, tag, "site"))
        with browser.Browser(site) as page:
            page.open()
            page.wait_for("%s || Module.glimmer.waiting" % ENDED, what="the title or the end")
            if not page.evaluate(ENDED):
                page.press("x")  # past the title page
            page.wait_for(ENDED, what="the game to stop without " + missing)
            shown = page.text("console")
            ended = page.text("ended-text")
            page.screenshot(os.path.join(args.out, tag + ".png"))
        check(report in shown.splitlines(),
              "without %s the page shows %r, not the report %r" % (missing, shown, report))
        check("error status %d" % status in ended,
              "without %s the page says %r at the end" % (missing, ended))
        print("ok: without %s the page shows %r and %r" % (missing, report, ended))


main()

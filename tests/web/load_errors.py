"""A page whose data package is missing or whose wasm is cut short says so on the page, in
plain words naming what failed and asking for a reload, instead of loading for ever."""

import os
import shutil

import browser
import webtest
from webtest import check


def cut_wasm(site):
    path = os.path.join(site, "glimmerbrand.wasm")
    with open(path, "rb") as f:
        data = f.read()
    with open(path, "wb") as f:
        f.write(data[:len(data) // 2])


def drop_data(site):
    os.remove(os.path.join(site, "glimmerbrand.data"))


def main():
    args = webtest.options()
    cases = [("no_data", drop_data, "glimmerbrand.data"), ("cut_wasm", cut_wasm,
                                                           "glimmerbrand.wasm")]
    for name, spoil, named in cases:
        site = os.path.join(args.out, name)
        shutil.copytree(args.site, site)
        os.remove(os.path.join(site, "sw.js"))  # the damaged copy is loaded as it is
        spoil(site)
        with browser.Browser(site) as page:
            page.call("Page.navigate", url=page.site + "index.html")
            # Right after the navigation the new document may have no body yet.
            page.wait_for("!!document.body && document.body.classList.contains('failed')",
                          timeout=30,
                          what="%s: the page to say the game failed to load" % name)
            text = page.text("failure")
            shown = page.evaluate("document.getElementById('failure').offsetHeight > 0")
            status = page.text("status")
            page.screenshot(os.path.join(args.out, name + ".png"))
        print("%s: %s" % (name, text))
        check(shown, "%s: the failure is not shown" % name)
        check(named in text, "%s: the failure does not name %s: %r" % (name, named, text))
        check("Reload" in text, "%s: the failure does not say to reload: %r" % (name, text))
        check("Loading" not in status, "%s: the page still says %r" % (name, status))
    print("ok: a missing data package and a cut wasm are reported on the page")


main()

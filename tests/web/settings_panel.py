"""The page's settings: a Settings button of 44 px or more opens a panel of the page's own, its
controls labelled for a screen reader; a key rebound there (Right to D) walks the hero and the
old key no longer does, the binding survives a reload, the picture's scaling takes the square
and whole-multiple shapes, and the touch pad's size and side change the layout (the large
left-handed pad still fits a phone in portrait)."""

import os
import re

import browser
import webtest
from webtest import check


def click(page, selector):
    """A mouse click (a tap to the page's controls) at the middle of the element."""
    x, y = page.evaluate("(() => { const e = document.querySelector(%r);"
                         " e.scrollIntoView({block: 'center'});"
                         " const r = e.getBoundingClientRect();"
                         " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % selector)
    for kind in ("mousePressed", "mouseReleased"):
        page.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)


def recording(page):
    """The play as the page's Save this play link downloads it."""
    return page.evaluate("(async () => { const save = document.getElementById('save');"
                         " save.dispatchEvent(new MouseEvent('click', {cancelable: true}));"
                         " return await (await fetch(save.href)).text(); })()")


def rights(page):
    return len(re.findall(r"^idle:\d+ right$", recording(page), re.M))


def box(page):
    return page.evaluate("(() => { const r = document.getElementById('box')"
                         ".getBoundingClientRect(); return [r.width, r.height]; })()")


def close_panel(page):
    """Close, then the keys are the game's again: the focus on no button of the page."""
    click(page, "#settings-close")
    page.wait_for("!document.getElementById('settings-panel').open"
                  " && document.activeElement === document.body", what="the panel to close")


def rebind_right_to_d(page, out):
    size = page.evaluate("(() => { const r = document.getElementById('settings-open')"
                         ".getBoundingClientRect(); return [r.width, r.height]; })()")
    check(size[0] >= 44 and size[1] >= 44, "the Settings button is %.0fx%.0f" % tuple(size))
    click(page, "#settings-open")
    page.wait_for("document.getElementById('settings-panel').open", what="the panel to open")
    tree = page.call("Accessibility.getFullAXTree")["nodes"]
    names = {n.get("name", {}).get("value") for n in tree}
    for name in ("Settings", "Change the key for Right", "Sharp 4:3", "Square pixels",
                 "Whole multiples", "Left-handed", "Defaults", "Close"):
        check(name in names, "the panel has nothing named %r for a screen reader" % name)
    click(page, "[data-input='right']")
    check("Press a key for Right" in page.text("settings-hint"), "the panel waits for no key")
    page.press("esc")  # cancels the capture; the panel stays open
    check(page.evaluate("document.getElementById('settings-panel').open"),
          "Escape during a capture closed the panel")
    check(page.text("settings-keys-right") == "Right, Keypad 6", "Escape changed the binding")
    click(page, "[data-input='right']")
    page.press("d")
    check(page.text("settings-keys-right") == "D",
          "right is bound to %r" % page.text("settings-keys-right"))
    page.screenshot(os.path.join(out, "panel.png"))
    close_panel(page)
    stored = page.evaluate("JSON.parse(localStorage.getItem('glimmerbrand.settings')).keys.right")
    check(stored == ["KeyD"], "localStorage holds %r for right" % stored)


def tab_to(page, selector, most=40):
    """Presses Tab until `selector` has the focus: it is reachable by keyboard."""
    for _ in range(most):
        if page.evaluate("document.activeElement === document.querySelector(%r)" % selector):
            return
        for kind in ("rawKeyDown", "keyUp"):
            page.call("Input.dispatchKeyEvent", type=kind, key="Tab", code="Tab",
                      windowsVirtualKeyCode=9, nativeVirtualKeyCode=9)
    webtest.fail("Tab never reached %s" % selector)


def by_keyboard(page):
    """The panel by keyboard alone: Enter on the Settings button (no key for the game), Tab to
    Up's Change, Enter, W; Escape closes the panel."""
    polls = page.polls()
    page.evaluate("document.getElementById('settings-open').focus()")
    page.press("enter")
    page.wait_for("document.getElementById('settings-panel').open", what="Enter to open the panel")
    tab_to(page, "[data-input='up']")
    page.press("enter")
    check("Press a key for Up" in page.text("settings-hint"), "Enter on Change waits for no key")
    page.press("w")
    check(page.text("settings-keys-up") == "W", "up is bound to %r" % page.text("settings-keys-up"))
    page.press("esc")
    page.wait_for("!document.getElementById('settings-panel').open", what="Escape to close it")
    check("enter" not in recording(page).split() and page.polls() >= polls,
          "the keys used in the panel reached the game")
    # Closed, the keys are the game's again: the focus is on no button of the page.
    page.wait_for("document.activeElement === document.body", what="the focus to leave the panel")


def walk_by_d(page, what):
    page.wait_idle(0)
    page.press("enter")  # the title's any key
    page.wait_settled()
    before = page.canvas()
    page.press("right")
    page.wait_settled()
    check(rights(page) == 0, what + ": the arrow still walks right")
    check(page.canvas() == before, what + ": the arrow changed the picture")
    page.press("d")
    page.wait_settled()
    check(rights(page) == 1, what + ": D did not walk right")
    check(page.canvas() != before, what + ": D left the picture as it was")


def scaling(page, out):
    click(page, "#settings-open")
    click(page, "input[value='square']")
    width, height = box(page)
    check(abs(width / height - 1.6) < 0.01,
          "square pixels give a box of %.0fx%.0f" % (width, height))
    click(page, "input[value='whole']")
    width, height = box(page)
    ratio = page.evaluate("window.devicePixelRatio")
    check(round(width * ratio) % 320 == 0 and round(height * ratio) % 240 == 0,
          "whole multiples give a box of %.0fx%.0f" % (width, height))
    page.screenshot(os.path.join(out, "whole.png"))
    click(page, "input[value='left']")
    check(page.evaluate("document.body.classList.contains('pad-left')"), "left-handed is not set")
    page.evaluate("(() => { const s = document.querySelector('[name=pad-size]');"
                  " s.value = 'large'; s.dispatchEvent(new Event('change', {bubbles: true})); })()")
    check(page.evaluate("document.body.classList.contains('pad-large')"),
          "the large pad is not set")
    click(page, "#settings-defaults")
    check(page.text("settings-keys-right") == "Right, Keypad 6", "Defaults kept D for right")
    check(not page.evaluate("document.body.classList.contains('pad-left')"),
          "Defaults kept the left-handed pad")
    click(page, "#settings-close")


def pad_layout(args):
    """On a phone in portrait, the large left-handed pad: the buttons left of the directions,
    every control 44 px or more and on the screen."""
    with browser.Browser(args.site, width=390, height=844) as page:
        page.call("Emulation.setDeviceMetricsOverride", width=390, height=844,
                  deviceScaleFactor=3, mobile=True)
        page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)
        page.open()
        normal = page.evaluate("document.querySelector('#dpad button').getBoundingClientRect()"
                               ".width")
        page.evaluate("localStorage.setItem('glimmerbrand.settings',"
                      " JSON.stringify({padSide: 'left', padSize: 'large'}))")
        page.open()
        page.screenshot(os.path.join(args.out, "phone-left-large.png"))
        found = page.evaluate(
            "Array.from(document.querySelectorAll('.controls button')).map((b) => {"
            " const r = b.getBoundingClientRect();"
            " return [b.getAttribute('aria-label'), r.left, r.top, r.right, r.bottom]; })")
        for name, left, top, right, bottom in found:
            check(right - left >= 44 and bottom - top >= 44, "%s is %.0fx%.0f" %
                  (name, right - left, bottom - top))
            check(left >= 0 and top >= 0 and right <= 390 and bottom <= 844,
                  "%s is off the screen at %.0f,%.0f-%.0f,%.0f" % (name, left, top, right, bottom))
        places = {name: (left, right) for name, left, _, right, _ in found}
        check(places["A"][1] <= places["Left"][0], "the buttons are not left of the directions")
        large = places["Up"][1] - places["Up"][0]
        check(large > normal, "the large pad's buttons are %.0f px, the normal's %.0f" %
              (large, normal))


def main():
    args = webtest.options()
    with browser.Browser(args.site) as page:
        page.open()
        rebind_right_to_d(page, args.out)
        by_keyboard(page)
        walk_by_d(page, "after the panel")
        page.open()  # a reload: the binding is the page's own, kept in localStorage
        click(page, "#settings-open")
        check(page.text("settings-keys-right") == "D", "the reload forgot the binding")
        close_panel(page)
        walk_by_d(page, "after a reload")
        scaling(page, args.out)
    pad_layout(args)
    print("ok: Right rebound to D through the panel walks, the arrow does not, and a reload"
          " keeps it; the picture's shapes and the pad's side and size follow the panel, and"
          " the large left-handed pad fits a phone")


main()

"""The page read by a screen reader, seen through Chromium's accessibility tree: the canvas has
its label, and the speech tour (tests/play/speech_tour.txt) played on the page leaves in the
live region what the runner's transcript of it says, a moved cursor's item replacing the one
before it: the king's first row once the talk begins, and at the end the tour's last lines. The
Speech button (44 px or more) turns the region off and on, and the page remembers it."""

import os
import re

import browser
import webtest
from webtest import check

TOUR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "play")
KING = "King: Ah, Brek! Welcome to Castle Gwendor, my boy."
MOST_LINES = 40  # the page keeps this many lines


def tour():
    """The tour's key tokens, one a line, and the announcements its transcript holds."""
    with open(os.path.join(TOUR, "speech_tour.txt")) as f:
        keys = [line.strip() for line in f if line.strip() and not line.startswith("#")]
    heard = []
    with open(os.path.join(TOUR, "speech_tour.announce.txt")) as f:
        for line in f:
            match = re.match(r"\d+\.\d{3} (> )?(.*)$", line.rstrip("\n"))
            check(match, "not a transcript line: %r" % line)
            heard.append((match.group(2), bool(match.group(1))))
    return keys, heard


def region_of(heard):
    """The live region's lines after the announcements `heard`: a cursor item that follows a
    cursor item replaces it."""
    lines, last_was_cursor = [], False
    for text, cursor in heard:
        if cursor and last_was_cursor:
            lines[-1] = text
        else:
            lines.append(text)
        last_was_cursor = cursor
    return lines[-MOST_LINES:]


def ax_nodes(page):
    page.call("Accessibility.enable")
    return page.call("Accessibility.getFullAXTree")["nodes"]


def value(node, field):
    return (node.get(field) or {}).get("value", "")


def region_lines(page):
    """The lines of the page's log region, as the accessibility tree holds them."""
    nodes = ax_nodes(page)
    by_id = {n["nodeId"]: n for n in nodes}
    logs = [n for n in nodes if value(n, "role") == "log"]
    check(len(logs) == 1, "the page has %d log regions, not one" % len(logs))
    live = {p["name"]: p["value"].get("value") for p in logs[0].get("properties", [])}
    check(live.get("live") == "polite", "the log region is not polite: %s" % live)
    texts = []

    def walk(node):
        if value(node, "role") == "StaticText":
            texts.append(value(node, "name"))
        for child in node.get("childIds", []):
            if child in by_id:
                walk(by_id[child])

    walk(logs[0])
    return texts


def canvas_label(page):
    labels = [value(n, "name") for n in ax_nodes(page)
              if value(n, "role") in ("img", "image") and "screen" in value(n, "name")]
    check(len(labels) == 1, "no labelled picture of the screen in the tree")
    return labels[0]


def play(page, keys):
    for key in keys:
        page.press(key)
        page.wait_settled()


def speech_button(page):
    return page.evaluate("(() => { const b = document.getElementById('speech');"
                         " const r = b.getBoundingClientRect();"
                         " return [b.textContent, r.x + r.width / 2, r.y + r.height / 2,"
                         " r.width, r.height]; })()")


def click(page, x, y):
    for kind in ("mousePressed", "mouseReleased"):
        page.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)


def main():
    args = webtest.options()
    keys, heard = tour()
    # The talk begins with the second of the two spaces that open the menu and choose Talk.
    until_king = next(i for i in range(len(keys) - 1)
                      if keys[i] == "space" and keys[i + 1] == "space") + 2
    king_at = next(i for i, (text, _) in enumerate(heard) if text == KING)
    with browser.Browser(args.site) as page:
        page.open()
        page.wait_settled()
        label = canvas_label(page)
        check(region_lines(page)[:2] == ["Welcome To Glimmerbrand--Build 3.0!",
                                         "By Nimbleweft (A.K.A Tamsin Greywater)"],
              "the title is not in the live region: %s" % region_lines(page)[:3])
        play(page, keys[:until_king])
        lines = region_lines(page)
        check(lines and lines[-1] == KING, "the king's first row is not the region's last line:"
              " %s" % lines[-3:])
        check(lines == region_of(heard[:king_at + 1]),
              "the region differs from the transcript up to the king's first row: %s" % lines)
        play(page, keys[until_king:-1])
        page.press(keys[-1])  # the credits' key, which ends the game
        page.wait_for("Module.glimmer.ended === true", what="the tour to end the game")
        lines = region_lines(page)
        check(lines == region_of(heard), "at the end the region differs from the transcript:"
              " %s" % lines[-8:])

        text, x, y, width, height = speech_button(page)
        check(text == "Speech: on", "the button says %r before it is pressed" % text)
        check(width >= 44 and height >= 44, "the Speech button is %dx%d" % (width, height))
        click(page, x, y)
        check(speech_button(page)[0] == "Speech: off", "the button did not turn speech off")
        check(region_lines(page) == [], "the region kept its lines with speech off")

        # Remembered: a new visit starts with speech off and hears nothing, until it is on.
        page.open()
        page.wait_settled()
        text, x, y, _, _ = speech_button(page)
        check(text == "Speech: off", "the page forgot that speech was off")
        check(region_lines(page) == [], "with speech off the title reached the region")
        click(page, x, y)
        play(page, ["x"])
        check(region_lines(page) == ["Gwendor"], "speech on again: the region holds %s"
              % region_lines(page))
        click(page, x, y)  # leaves the browser's storage as a first visit finds it
    print("ok: the canvas is labelled %r; the live region held the king's line and the tour's"
          " transcript; the Speech button is remembered" % label)


main()

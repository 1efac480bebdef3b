"""The inspector in the real window: a balloon's shape, a new tail and a chain
to the other balloon; a panel's photo filter; the page's paper size; then the
document saved through the save dialog and read back."""

import json
import os
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantrelo_gui as gui  # noqa: E402
from test_shell import answer_file_dialog  # noqa: E402

# The sample page, in page points.
PAGE_W, PAGE_H = 792, 612
BALLOON = (48 + 80, 102 + 20)       # "MOVE, PIP!"
PANEL = (150, 300)                  # the first photo panel, clear of the elements on it
OFF_PAGE_MARGIN = 12                # a point of the canvas beside the page


class PageView:
    """Where the canvas shows page points once it has fitted the page into view."""

    def __init__(self, canvas):
        x0, y0, x1, y1 = canvas
        w, h = x1 - x0, y1 - y0
        self.zoom = min(max(min((w - 64) / PAGE_W, (h - 64) / PAGE_H), 0.35), 1.5)
        self.x = (x0 + x1) / 2 - PAGE_W * self.zoom / 2
        self.y = (y0 + y1) / 2 - PAGE_H * self.zoom / 2
        self.canvas = canvas

    def point(self, px, py):
        return self.x + px * self.zoom, self.y + py * self.zoom

    def beside_page(self):
        return self.canvas[0] + OFF_PAGE_MARGIN, self.canvas[1] + OFF_PAGE_MARGIN


def reveal(session, name):
    """Scrolls the inspector until the control lies wholly inside it."""
    for _ in range(12):
        x0, y0, x1, y1 = session.rect(name)
        px0, py0, px1, py1 = session.rect("inspector")
        if y0 >= py0 and y1 <= py1 - 4:
            return
        session.move((px0 + px1) / 2, (py0 + py1) / 2)
        session.xdotool("click", 5 if y1 > py1 - 4 else 4)
        time.sleep(0.4)
    raise AssertionError(f"{name} cannot be scrolled into view")


def settle():
    """Lets the layout dump catch up with a list that has just opened."""
    time.sleep(0.5)


def dirty(session):
    return session.xdotool("getwindowname", session.window).endswith("*")


def check(condition, what):
    if not condition:
        raise AssertionError(what)


def save_and_read(session, folder):
    """Ctrl+S, answering the save dialog with a name in the working folder; the saved document."""
    session.key("ctrl+s")
    answer_file_dialog(session, "Save", "inspector")
    path = os.path.join(folder, "inspector.vantrelo")
    deadline = time.time() + 10
    while time.time() < deadline and not os.path.exists(path):
        time.sleep(0.2)
    with zipfile.ZipFile(path) as archive:
        return json.loads(archive.read("document.json"))


def main(editor):
    with tempfile.TemporaryDirectory() as folder, gui.Session(editor, cwd=folder) as s:
        view = PageView(s.rect("canvas"))

        # The balloon: Burst shape, a second tail, chained to the other balloon.
        s.click(view.point(*BALLOON))
        s.click("shape.burst")
        check(dirty(s), "the shape change marks the document")
        s.click("inspector.add_tail")
        s.click("inspector.link_next")
        settle()
        s.click("link_next.0")

        # The panel: a filter from the drop-down.
        s.click(view.point(*PANEL))
        reveal(s, "inspector.filter")
        s.click("inspector.filter")
        settle()
        s.click("filter.sepia_story")

        # The page: nothing selected, then the A4 preset.
        s.click(view.beside_page())
        s.click("preset.a4")
        s.wait_for("page.name")
        if os.environ.get("VANTRELO_GUI_SHOT"):
            s.screenshot(os.environ["VANTRELO_GUI_SHOT"])

        document = save_and_read(s, folder)
        page = document["pages"][0]
        check((page["width"], page["height"]) == (595, 842), "the A4 preset is stored")
        elements = {e["text"]: e for e in page["elements"] if e.get("text")}
        balloon = elements["MOVE, PIP!"]
        other = elements["WELCOME\nHOME."]
        check(balloon["artwork"]["shape"] == "burst", "the balloon's shape is Burst")
        check(len(balloon["balloonTails"]) == 2, "the balloon has a second tail")
        check(balloon["artwork"]["nextBalloonId"] == other["id"], "the balloon chains to the other one")
        panels = [e for e in page["elements"] if e["kind"] == "panel"]
        check(panels[0].get("imageFilter") == "sepia", "the first panel's filter is Sepia Story")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "build/vantrelo"))

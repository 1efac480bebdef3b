#!/usr/bin/env python3
"""The canvas in its real window: a balloon selected by a click, moved by a
drag that one Ctrl+Z undoes, moved again, resized from its corner, its tail
tip dragged; a caption edited in place (double-click, typing, Escape) and the
typing undone at once. Each step is checked in the saved document.

    test_canvas.py <vantrelo binary> [output folder for screenshots]
"""

import json
import os
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantrelo_gui as gui  # noqa: E402
from test_shell import answer_file_dialog, wait_until  # noqa: E402


def first_page(path):
    with zipfile.ZipFile(path) as z:
        return json.loads(z.read("document.json"))["pages"][0]


def element_by_id(page, element_id):
    return next(e for e in page["elements"] if e["id"] == element_id)


def saved_after(s, path, previous):
    """Saves with Ctrl+S and returns the first page once the file has changed."""
    before = os.path.getmtime(path) if os.path.exists(path) else 0
    s.key("ctrl+s")
    wait_until("the save", lambda: os.path.exists(path) and os.path.getmtime(path) != before)
    time.sleep(0.2)
    return first_page(path)


def centre(rect):
    x0, y0, x1, y1 = rect
    return (x0 + x1) / 2, (y0 + y1) / 2


def main():
    editor = os.path.abspath(sys.argv[1])
    shots = sys.argv[2] if len(sys.argv) > 2 else None
    folder = tempfile.mkdtemp(prefix="vantrelo-gui-canvas-")
    saved = os.path.join(folder, "canvas.vantrelo")
    with gui.Session(editor, cwd=folder) as s:
        s.key("ctrl+s")
        answer_file_dialog(s, "Save", "canvas")
        wait_until("the project file", lambda: os.path.exists(saved))
        page = first_page(saved)
        balloons = [e for e in page["elements"] if e["kind"] == "balloon"]
        captions = [e for e in page["elements"] if e["kind"] == "caption"]
        balloon, caption = balloons[0], captions[0]
        x0, _, x1, _ = s.rect("canvas.page")
        zoom = (x1 - x0) / page["width"]

        # Select by a click, then move by a drag; one Ctrl+Z puts it back.
        s.click("canvas.balloon.0")
        time.sleep(0.4)  # past the double-click time
        s.drag("canvas.balloon.0", tuple(c + d for c, d in zip(s.centre("canvas.balloon.0"), (90, 45))))
        moved = element_by_id(saved_after(s, saved, page), balloon["id"])
        for axis, delta in (("x", 90), ("y", 45)):
            shift = moved["frame"]["origin"][axis] - balloon["frame"]["origin"][axis]
            assert abs(shift - delta / zoom) <= 5.01, (axis, shift, delta / zoom)
        s.key("ctrl+z")
        restored = element_by_id(saved_after(s, saved, page), balloon["id"])
        assert restored["frame"] == balloon["frame"], (restored["frame"], balloon["frame"])

        # Moved again and kept; then resized from its bottom-right corner.
        time.sleep(0.4)  # past the double-click time
        s.drag("canvas.balloon.0", tuple(c + d for c, d in zip(s.centre("canvas.balloon.0"), (-60, 30))))
        time.sleep(0.4)
        after_move = element_by_id(saved_after(s, saved, page), balloon["id"])
        _, _, bx1, by1 = s.rect("canvas.balloon.0")
        s.drag((bx1, by1), (bx1 + 50, by1 + 40))
        resized = element_by_id(saved_after(s, saved, page), balloon["id"])
        assert resized["frame"]["origin"] == after_move["frame"]["origin"], resized["frame"]
        for side, delta in (("width", 50), ("height", 40)):
            grown = resized["frame"]["size"][side] - after_move["frame"]["size"][side]
            assert abs(grown - delta / zoom) < 0.01, (side, grown, delta / zoom)

        # The tail tip follows the pointer, in fractions of the balloon's frame.
        time.sleep(0.4)
        tip = s.centre("canvas.tail_tip.0")
        s.drag(tip, (tip[0] + 40, tip[1] + 20))
        tailed = element_by_id(saved_after(s, saved, page), balloon["id"])
        tails = tailed["balloonTails"]
        assert "tip" in tails[0], tails
        if shots:
            s.screenshot(os.path.join(shots, "gui-canvas-balloon.png"))

        # Text typed in place stays after Escape; one undo takes all of it back.
        time.sleep(0.4)
        s.double_click("canvas.caption.0")
        s.wait_for("canvas.inline_editor")
        time.sleep(0.3)
        s.type("XYZ")
        if shots:
            s.screenshot(os.path.join(shots, "gui-canvas-inline.png"))
        s.key("Escape")
        s.wait_for("canvas.inline_editor", gone=True)
        typed = element_by_id(saved_after(s, saved, page), caption["id"])
        assert typed["text"] == caption["text"] + "XYZ", typed["text"]
        s.key("ctrl+z")
        undone = saved_after(s, saved, page)
        assert element_by_id(undone, caption["id"])["text"] == caption["text"]
        assert element_by_id(undone, balloon["id"])["balloonTails"] == tails, "only the typing was undone"

    print("gui canvas test passed")


if __name__ == "__main__":
    main()

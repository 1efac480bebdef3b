#!/usr/bin/env python3
"""The editor's shell in its real window: elements added from the shelf,
undone and redone by shortcut and toolbar, saved through the real GTK dialog
into a temporary folder, a new document, and the file opened again.

    test_shell.py <vantrelo binary> [output folder for screenshots]
"""

import json
import os
import sys
import tempfile
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantrelo_gui as gui  # noqa: E402


def element_count(path):
    with zipfile.ZipFile(path) as z:
        doc = json.loads(z.read("document.json"))
    return sum(len(p["elements"]) for p in doc["pages"]), doc["title"]


def title(s):
    return s.xdotool("getwindowname", s.window)


def wait_until(what, test, timeout=10):
    deadline = time.time() + timeout
    while time.time() < deadline:
        if test():
            return
        time.sleep(0.1)
    raise AssertionError(f"timed out waiting for {what}")


def answer_file_dialog(s, name, file_name):
    dialog = s.wait_window(name, by="name")
    time.sleep(0.5)
    # GTK's completion list may take keys typed while it opens: try again until the dialog goes.
    for _ in range(4):
        # No window manager: the keyboard goes where the focus is put (or under the pointer).
        s.xdotool("mousemove", "--window", dialog, 200, 60, check=False)
        s.xdotool("windowfocus", "--sync", dialog, check=False)
        time.sleep(0.2)
        # The location field: the name field of a save dialog, the typed location of an open dialog.
        s.key("ctrl+l")
        s.key("ctrl+a")
        s.type(file_name)
        time.sleep(0.5)
        s.key("Return")
        time.sleep(0.3)
        if s.windows(name):
            s.key("Return")  # the first only took a completion
        deadline = time.time() + 3
        while time.time() < deadline and s.windows(name):
            time.sleep(0.1)
        if not s.windows(name):
            return
    raise AssertionError(f"the {name} dialog did not take the name {file_name!r}")


def main():
    editor = os.path.abspath(sys.argv[1])
    shots = sys.argv[2] if len(sys.argv) > 2 else None
    folder = tempfile.mkdtemp(prefix="vantrelo-gui-files-")
    with gui.Session(editor, cwd=folder) as s:
        assert title(s) == "Vantrelo — Rooftop Express", title(s)
        if shots:
            s.screenshot(os.path.join(shots, "gui-start.png"))

        # Keys typed into the title field reach it, each press and release in one go
        # (Backspace and End are held over a frame by the latch); Escape keeps the text.
        s.click("toolbar.title")
        s.key("End")
        s.type("XYZ")
        s.key("BackSpace")
        s.key("BackSpace")
        s.key("Escape")
        s.click("toolbar.brand")
        wait_until("the typed title", lambda: title(s) == "Vantrelo — Rooftop ExpressX *")
        s.click("toolbar.title")
        s.key("End")
        s.key("BackSpace")
        s.click("toolbar.brand")
        wait_until("the title back", lambda: title(s) == "Vantrelo — Rooftop Express *")

        # A first save asks for the path; the name typed without its extension gains ".vantrelo".
        s.key("ctrl+s")
        answer_file_dialog(s, "Save", "comic")
        saved = os.path.join(folder, "comic.vantrelo")
        wait_until("the project file", lambda: os.path.exists(saved))
        base, _ = element_count(saved)

        for control in ("shelf.panel", "shelf.speech", "shelf.thought", "shelf.burst", "shelf.caption",
                        "shelf.lettering"):
            s.click(control)
        wait_until("the unsaved mark", lambda: title(s).endswith(" *"))
        if shots:
            s.screenshot(os.path.join(shots, "gui-after-shelf.png"))

        s.key("ctrl+z")
        s.key("ctrl+z")
        s.click("toolbar.undo")
        s.key("ctrl+y")
        s.click("toolbar.redo")
        # Six added, three undone, two redone: five more than before.
        s.key("ctrl+s")
        time.sleep(0.5)
        assert not s.windows("Save"), "a document with a path saved through a dialog"
        wait_until("the second save", lambda: element_count(saved)[0] == base + 5)
        wait_until("the saved title", lambda: title(s) == "Vantrelo — Rooftop Express")

        # New (nothing unsaved: no prompt), then open the file again.
        s.click("toolbar.new")
        wait_until("the new document", lambda: title(s) == "Vantrelo — Untitled Comic")
        s.click("toolbar.open")
        answer_file_dialog(s, "Open", "comic.vantrelo")
        wait_until("the opened document", lambda: title(s) == "Vantrelo — Rooftop Express")
        s.click("shelf.panel")
        s.key("ctrl+s")
        time.sleep(0.5)
        assert not s.windows("Save"), "an opened archive asked for a path"
        wait_until("the save after opening", lambda: element_count(saved)[0] == base + 6)
        if shots:
            s.screenshot(os.path.join(shots, "gui-after-open.png"))

    print("gui shell test passed")


if __name__ == "__main__":
    main()

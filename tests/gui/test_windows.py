#!/usr/bin/env python3
"""The dialog windows in the real editor: exports through the export window and
the GTK save dialog, an asset from the library, a layout applied and undone,
and the unsaved-changes prompt's three answers to a close.

    test_windows.py <vantrelo> <window_probe> <output folder>
"""

import json
import os
import subprocess
import sys
import time
import zipfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import vantrelo_gui as gui  # noqa: E402

EDITOR, WINDOW_PROBE, OUT = sys.argv[1], sys.argv[2], sys.argv[3]
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def title(s):
    return s.xdotool("getwindowname", s.window)


def focus_save_dialog(s):
    """GTK's save dialog, given the keyboard (there is no window manager to do it)."""
    dialog = s.wait_window("Save", by="name")
    time.sleep(0.5)
    s.xdotool("windowfocus", "--sync", dialog)
    time.sleep(0.2)


def answer_save_dialog(s, path):
    """Types a whole path into GTK's save dialog and confirms."""
    focus_save_dialog(s)
    s.key("ctrl+a")
    s.type(path)
    s.key("Return")


def export(s, fmt, dpi, path):
    s.click_settled("toolbar.export")
    s.click_settled(f"export.format_{fmt}")
    s.click_settled(f"export.dpi_{dpi}")
    s.click_settled("export.start")
    answer_save_dialog(s, path)
    s.wait_for("export.summary", timeout=120)


def test_exports():
    with gui.Session(EDITOR) as s:
        pdf = os.path.join(OUT, "rooftop.pdf")
        export(s, "pdf", 300, pdf)
        check(os.path.exists(pdf), "the PDF is written")
        qpdf = subprocess.run(["qpdf", "--check", pdf], capture_output=True, text=True)
        check(qpdf.returncode == 0, "qpdf --check passes")
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True).stdout
        pages = [line.split()[-1] for line in info.splitlines() if line.startswith("Pages:")]
        check(pages == ["1"], "the PDF has the sample's one page")
        check("792 x 612 pts" in info, "the PDF page is 792 x 612 points")
        images = subprocess.run(["pdfimages", "-list", pdf], capture_output=True, text=True).stdout
        check(" 3300  2550 " in images, "the page image is 3300 x 2550 pixels (300 DPI)")
        check("export.open_file" in s.layout() and "export.show_in_folder" in s.layout(),
              "the summary offers Open File and Show in Folder")

        png = os.path.join(OUT, "rooftop.png")
        s.click_settled("export.format_png")
        s.click_settled("export.dpi_150")
        s.click_settled("export.start")
        answer_save_dialog(s, png)
        check(s.wait_until(lambda: gui.png_size(png) is not None, 120), "the PNG is written")
        check(gui.png_size(png) == (1650, 1275), f"the PNG is 1650 x 1275 pixels at 150 DPI ({gui.png_size(png)})")
        s.wait_for("export.summary")

        # A cancelled dialog keeps the last outcome on show.
        s.click_settled("export.start")
        focus_save_dialog(s)
        s.key("Escape")
        time.sleep(0.5)
        check("export.summary" in s.layout(), "a cancelled dialog keeps the outcome")
        s.click_settled("export.close")
        s.wait_for("export.start", gone=True)
        check(" *" not in title(s), "exporting leaves the document unchanged")


def test_asset_and_template():
    with gui.Session(EDITOR) as s:
        s.click_settled("toolbar.assets")
        s.click_settled("library.name.vector/badge_1")
        s.wait_for("library.tab_all", gone=True)
        check(s.wait_until(lambda: title(s).endswith(" *"), 5), "inserting an asset marks the document")

        # Apply, save; undo, save again: the saved pages tell what the canvas shows.
        project = os.path.join(s.home, "layout.vantrelo")
        s.key("ctrl+s")
        answer_save_dialog(s, project)
        check(s.wait_until(lambda: not title(s).endswith(" *"), 10), "the document is saved")
        sample = saved_pages(project)
        badge = sample[0]["elements"][-1]
        check(badge.get("assetIdentifier") == "vector/badge_1" and badge["kind"] == "sticker",
              "the badge is on the page as a sticker")
        s.click_settled("toolbar.templates")
        s.click_settled("chooser.apply.3")
        s.wait_for("chooser.tab_all", gone=True)
        s.key("ctrl+s")
        check(s.wait_until(lambda: not title(s).endswith(" *"), 10), "the applied layout is saved")
        applied = saved_pages(project)
        panels = [e for e in applied[0]["elements"] if e["kind"] == "panel"]
        check(len(applied) == 1 and len(panels) == 4, "Apply puts the four panels of the grid on the page")
        s.key("ctrl+z")
        s.key("ctrl+s")
        check(s.wait_until(lambda: not title(s).endswith(" *"), 10), "the undone page is saved")
        check(saved_pages(project) == sample, "undo brings the page back")


def saved_pages(path):
    with zipfile.ZipFile(path) as archive:
        return json.loads(archive.read("document.json"))["pages"]


def make_dirty(s):
    s.click_settled("shelf.panel")
    check(s.wait_until(lambda: title(s).endswith(" *"), 5), "the document has unsaved changes")


def test_close_prompt():
    with gui.Session(EDITOR) as s:
        make_dirty(s)
        s.request_close(WINDOW_PROBE)
        s.click_settled("prompt.cancel")
        s.wait_for("prompt.cancel", gone=True)
        check(s.proc.poll() is None, "Cancel keeps the editor open")
        s.request_close(WINDOW_PROBE)
        s.click_settled("prompt.dont_save")
        check(s.wait_exit(10) == 0, "Don't Save closes the editor")

    with gui.Session(EDITOR) as s:
        make_dirty(s)
        s.request_close(WINDOW_PROBE)
        s.click_settled("prompt.save")
        focus_save_dialog(s)
        s.key("Escape")
        time.sleep(0.5)
        check(s.proc.poll() is None and "prompt.save" in s.layout(),
              "a cancelled save leaves the prompt and the editor open")
        project = os.path.join(OUT, "saved.vantrelo")
        s.click_settled("prompt.save")
        answer_save_dialog(s, project)
        check(s.wait_exit(20) == 0, "Save & Close closes the editor after the save")
        with open(project, "rb") as f:
            check(f.read(2) == b"PK", "the project archive is written")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name in ("rooftop.pdf", "rooftop.png", "saved.vantrelo"):
        if os.path.exists(os.path.join(OUT, name)):
            os.remove(os.path.join(OUT, name))
    for test in (test_exports, test_asset_and_template, test_close_prompt):
        print(f"--- {test.__name__}", flush=True)
        try:
            test()
        except gui.GuiError as e:
            check(False, f"{test.__name__}: {e}")
    if failures:
        print(f"{len(failures)} failed", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The editor used end to end as a person would, in its real window.

A two-page comic is built (a layout added as a page, another applied to it), a
photo goes into a panel through the Open dialog and another is dropped on a
panel, a speech balloon and a lettering come from the shelf, the balloon's
text is typed on the canvas, the balloon is moved and resized and chained to a
second one in the inspector; the labels go Chinese and the theme dark and
back; the comic is exported as PDF and PNG and saved, and the editor is closed
through the unsaved-changes prompt. A second run opens the file again and
saves it unchanged; the saved archive is read with zipfile and json. A third
tries the page list's commands, the keys, the wheel, zoom and Fit and an asset,
and closes without saving. Undo and redo are tried along the way.

    e2e.py <vantrelo> <xdnd_drop> <window_probe> <output folder>

Controls are found by their names in the editor's layout dump. The editor's
resident memory at the end of the first run and its longest frame (reported
at exit under VANTRELO_FRAME_STATS, less the time file dialogs were open) are
printed as "figure:" lines.
"""

import json
import os
import re
import shutil
import struct
import subprocess
import sys
import time
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "gui"))
import vantrelo_gui as gui  # noqa: E402
from test_shell import answer_file_dialog  # noqa: E402
from test_inspector import reveal  # noqa: E402

EDITOR, XDND_DROP, WINDOW_PROBE, OUT = (os.path.abspath(a) for a in sys.argv[1:5])
ADDED_LAYOUT, ADDED_LAYOUT_PANELS = 2, 3      # "Three-Panel Story", added as page 2
APPLIED_LAYOUT, APPLIED_LAYOUT_PANELS = 1, 2  # "Two Columns", applied to page 2
TYPED = "WHERE TO?"
DARK_BG, LIGHT_BG = "181B20", "FFFFFF"

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def step(what):
    print(f"--- {what}", flush=True)


def write_png(path, width, height, rgb):
    """A plain RGB PNG of one colour: a photo of our own."""
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def title(s):
    return s.xdotool("getwindowname", s.window)


def count(s, prefix):
    """How many controls of the layout dump are named prefix + a number."""
    return sum(1 for name in s.layout() if re.fullmatch(re.escape(prefix) + r"\d+", name))


def wait_count(s, prefix, n, timeout=10):
    return s.wait_until(lambda: count(s, prefix) == n, timeout)


def stable_rect(s, name, unlike=None, timeout=5):
    """The control's rectangle once the layout dump shows it still for a moment
    (and, given `unlike`, no longer there)."""
    deadline = time.time() + timeout
    last = s.rect(name)
    while time.time() < deadline:
        time.sleep(0.25)
        s.poke()
        now = s.rect(name)
        if now == last and now != unlike:
            return now
        last = now
    return last


def click_until(s, name, shown, what, tries=3):
    """Clicks a control until what it does shows (a click on a busy editor may
    come before its window has the pointer back)."""
    for _ in range(tries):
        s.click(name)
        if s.wait_until(shown, 4):
            return check(True, what)
    return check(False, what)


def answer_dialog(s, name, file_name):
    """Answers a file dialog, then gives the editor's window the pointer back
    for a moment: a click at once may reach a window still busy with the answer."""
    answer_file_dialog(s, name, file_name)
    s.move(*beside_page(s))
    time.sleep(0.5)
    s.poke()


def beside_page(s):
    """A point of the canvas off the page: a click there selects nothing."""
    x0, y0, _, _ = s.rect("canvas")
    return x0 + 12, y0 + 12


def page_zoom(s, page_width):
    x0, _, x1, _ = s.rect("canvas.page")
    return (x1 - x0) / page_width


def shade(s, name, box, colour):
    """The share of the pixels of box in a screenshot of the window near colour."""
    path = s.screenshot(os.path.join(OUT, name))
    x0, y0, x1, y1 = (str(int(v)) for v in box)
    out = subprocess.run([WINDOW_PROBE, "--count", path, x0, y0, x1, y1, colour, "2"], capture_output=True,
                         text=True, check=True).stdout
    matching, total = map(int, out.split("/"))
    return matching / max(total, 1)


def resident_mib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return None


def read_archive(path):
    with zipfile.ZipFile(path) as z:
        document = json.loads(z.read("document.json"))
        assets = {n: z.read(n) for n in z.namelist() if n.startswith("Assets/")}
    return document, assets


def of_kind(page, kind):
    return [e for e in page["elements"] if e["kind"] == kind]


def build_comic(s, work):
    """The first run, up to the save and the close through the prompt."""
    check(title(s) == "Vantrelo — Rooftop Express", "the editor starts on the sample")
    at_start = resident_mib(s.proc.pid)
    s.screenshot(os.path.join(OUT, "e2e-01-start.png"))

    step("a layout added as a page, another applied to it")
    s.click("toolbar.templates")
    s.click_settled(f"chooser.add_page.{ADDED_LAYOUT}")
    s.wait_for("chooser.search", gone=True)
    check(s.wait_until(lambda: "pages.card.1" in s.layout(), 5), "+ Page adds a second page")
    check(wait_count(s, "canvas.panel.", ADDED_LAYOUT_PANELS), "the canvas shows the added page's panels")
    s.click("toolbar.templates")
    s.click_settled(f"chooser.apply.{APPLIED_LAYOUT}")
    s.wait_for("chooser.search", gone=True)
    check(wait_count(s, "canvas.panel.", APPLIED_LAYOUT_PANELS), "Apply puts the other layout on the page")
    s.key("ctrl+z")
    check(wait_count(s, "canvas.panel.", ADDED_LAYOUT_PANELS), "undo brings the added layout back")
    s.key("ctrl+y")
    check(wait_count(s, "canvas.panel.", APPLIED_LAYOUT_PANELS), "redo applies the layout again")

    step("a photo through the dialog, another dropped")
    dialog_photo, dropped_photo = os.path.join(work, "red.png"), os.path.join(work, "green.png")
    write_png(dialog_photo, 96, 64, (214, 40, 40))
    write_png(dropped_photo, 80, 80, (20, 150, 120))
    s.double_click("canvas.panel.0")
    answer_dialog(s, "Open", "red.png")
    check(s.wait_until(lambda: title(s).endswith(" *"), 5), "the photo marks the document")
    time.sleep(0.4)  # past the double-click time
    x, y = s.centre("canvas.panel.1")
    dropped = subprocess.run([XDND_DROP, s.window, str(int(x)), str(int(y)), dropped_photo], env=s.env,
                             capture_output=True, text=True, timeout=30)
    check(dropped.returncode == 0, f"the editor takes the dropped file {dropped.stderr.strip()}")
    check(s.wait_until(lambda: "status.message" in s.layout(), 5), "the drop shows a status message")
    s.screenshot(os.path.join(OUT, "e2e-02-photos.png"))

    step("a speech balloon from the shelf")
    s.click("shelf.speech")
    check(wait_count(s, "canvas.balloon.", 1), "the shelf adds a speech balloon")

    step("the balloon's text typed on the canvas")
    time.sleep(0.4)
    s.double_click("canvas.balloon.0")
    s.wait_for("canvas.inline_editor")
    time.sleep(0.3)
    s.key("ctrl+a")
    s.type(TYPED)
    s.screenshot(os.path.join(OUT, "e2e-03-typing.png"))
    s.key("Escape")
    s.wait_for("canvas.inline_editor", gone=True)

    step("the balloon moved and resized")
    time.sleep(0.4)
    before = stable_rect(s, "canvas.balloon.0")
    centre = s.centre("canvas.balloon.0")
    s.drag(centre, (centre[0] - 120, centre[1] - 90))
    moved = stable_rect(s, "canvas.balloon.0", unlike=before)
    check(abs(moved[0] - before[0] + 120) < 8 and abs(moved[1] - before[1] + 90) < 8,
          "the balloon follows the pointer")
    s.key("ctrl+z")
    check(s.wait_until(lambda: s.rect("canvas.balloon.0") == before, 5), "undo puts it back")
    s.key("ctrl+y")
    check(s.wait_until(lambda: s.rect("canvas.balloon.0") == moved, 5), "redo moves it again")
    time.sleep(0.4)
    s.click("canvas.balloon.0")
    _, _, x1, y1 = stable_rect(s, "canvas.balloon.0")
    s.drag((x1, y1), (x1 + 50, y1 + 40))
    resized = stable_rect(s, "canvas.balloon.0", unlike=moved)
    check(resized[0] == moved[0] and resized[2] - moved[2] > 30, "the corner handle resizes it")

    step("a lettering from the shelf, where the balloon was")
    s.click(beside_page(s))
    s.click("shelf.lettering")
    check(wait_count(s, "canvas.lettering.", 2), "the shelf adds a lettering")
    s.click(beside_page(s))
    s.key("ctrl+z")
    check(wait_count(s, "canvas.lettering.", 1), "undo takes the lettering away")
    s.key("ctrl+y")
    check(wait_count(s, "canvas.lettering.", 2), "redo puts it back")

    step("a second balloon chained in the inspector")
    s.click(beside_page(s))
    s.click("shelf.speech")
    check(wait_count(s, "canvas.balloon.", 2), "a second balloon")
    reveal(s, "inspector.link_next")
    s.click("inspector.link_next")
    time.sleep(0.5)  # the list opens
    s.click("link_next.0")
    s.wait_for("link_next.0", gone=True)
    s.screenshot(os.path.join(OUT, "e2e-04-chained.png"))

    step("Chinese and dark, and back")
    page_list_floor = (20, s.rect("canvas")[3] - 160, 196, s.rect("canvas")[3] - 20)
    english = s.rect("toolbar.templates")
    s.click("toolbar.language")
    s.click("toolbar.theme")
    time.sleep(0.5)
    check(shade(s, "e2e-05-dark-chinese.png", page_list_floor, DARK_BG) == 1.0, "the dark theme shows")
    # "模板库 (65)" is narrower than "Templates (65)".
    check(s.wait_until(lambda: s.rect("toolbar.templates") != english, 5), "the labels change language")
    s.click("toolbar.language")
    s.click("toolbar.theme")
    time.sleep(0.5)
    check(shade(s, "e2e-06-light.png", page_list_floor, LIGHT_BG) == 1.0, "the light theme is back")
    check(s.wait_until(lambda: s.rect("toolbar.templates") == english, 5), "the English labels are back")

    step("exported as PDF and as PNG")
    s.click(beside_page(s))
    s.click("toolbar.export")
    s.click_settled("export.format_pdf")
    s.click_settled("export.dpi_96")
    s.click_settled("export.start")
    answer_dialog(s, "Save", "comic.pdf")
    s.wait_for("export.summary", timeout=120)
    s.click_settled("export.format_png")
    s.click_settled("export.start")
    answer_dialog(s, "Save", "comic.png")
    check(s.wait_until(lambda: os.path.exists(os.path.join(work, "comic-page-2.png")), 120), "the PNGs are written")
    s.wait_for("export.summary", timeout=60)
    s.screenshot(os.path.join(OUT, "e2e-07-exported.png"))
    s.click_settled("export.close")
    s.wait_for("export.start", gone=True)

    step("saved, changed, and closed through the prompt")
    s.key("ctrl+s")
    answer_dialog(s, "Save", "comic")
    saved = os.path.join(work, "comic.vantrelo")
    check(s.wait_until(lambda: os.path.exists(saved) and not title(s).endswith(" *"), 10), "the comic is saved")
    s.click("shelf.caption")
    check(s.wait_until(lambda: title(s).endswith(" *"), 5), "a last change after the save")
    s.screenshot(os.path.join(OUT, "e2e-08-before-close.png"))
    figures = {"resident": resident_mib(s.proc.pid), "resident at start": at_start}
    s.request_close(WINDOW_PROBE)
    s.click_settled("prompt.save")
    check(s.wait_exit(20) == 0, "Save & Close ends the editor with status 0")
    stats = re.search(r"frame stats: (\d+) frames, longest ([\d.]+) ms, peak resident ([\d.]+) MiB", s.editor_log())
    if stats:
        figures.update(frames=int(stats.group(1)), longest=float(stats.group(2)), peak=float(stats.group(3)))
    return saved, dialog_photo, dropped_photo, figures


def check_saved(saved, work, dialog_photo, dropped_photo):
    step("the saved archive")
    document, assets = read_archive(saved)
    pages = document["pages"]
    if not check(len(pages) == 2, f"two pages are saved ({len(pages)})"):
        return document, assets
    first, second = pages
    check(len(first["elements"]) == 10, "the sample page keeps its ten elements")
    check(second["elements"][-1]["kind"] == "caption", "the caption added last is on page 2")
    panels = of_kind(second, "panel")
    check(len(panels) == APPLIED_LAYOUT_PANELS, "page 2 holds the applied layout's panels")
    with open(dialog_photo, "rb") as f:
        red = f.read()
    with open(dropped_photo, "rb") as f:
        green = f.read()
    stored = [assets.get(f"Assets/{p['id']}.image") for p in panels]
    check(stored == [red, green], "the photos are stored in their panels: the chosen one, then the dropped one")
    balloons = of_kind(second, "balloon")
    letterings = of_kind(second, "lettering")
    check(len(balloons) == 2 and len(letterings) == 2, "page 2 has the two balloons and the lettering")
    if len(balloons) == 2:
        typed, chained = balloons
        check(typed["text"] == TYPED, f"the typed text is kept ({typed['text']!r})")
        check(typed["frame"]["size"]["width"] > chained["frame"]["size"]["width"] + 20,
              "the resized balloon is wider than a new one")
        check(typed["frame"]["origin"]["x"] < chained["frame"]["origin"]["x"] - 50,
              "the moved balloon lies left of a new one")
        check(chained.get("artwork", {}).get("nextBalloonId") == typed["id"],
              "the second balloon chains to the first")

    page_w = [p["width"] for p in pages]
    page_h = [p["height"] for p in pages]
    info = subprocess.run(["pdfinfo", os.path.join(work, "comic.pdf")], capture_output=True, text=True).stdout
    check(re.search(r"^Pages:\s+2$", info, re.M) is not None, "the PDF has two pages")
    for i in range(2):
        png = os.path.join(work, f"comic-page-{i + 1}.png")
        want = (round(page_w[i] * 96 / 72), round(page_h[i] * 96 / 72))
        check(os.path.exists(png) and gui.png_size(png) == want, f"page {i + 1} is a {want[0]} x {want[1]} PNG")
    return document, assets


def reopen(saved, work, document, assets):
    step("a new start: the file opened and saved again unchanged")
    copy = os.path.join(work, "copy.vantrelo")
    shutil.copyfile(saved, copy)
    with gui.Session(EDITOR, cwd=work) as s:
        s.click("toolbar.open")
        answer_dialog(s, "Open", "copy.vantrelo")
        check(s.wait_until(lambda: title(s) == f"Vantrelo — {document['title']}", 10), "the file opens")
        check(s.wait_until(lambda: "pages.card.1" in s.layout(), 5), "both pages are listed")
        for i, page in enumerate(document["pages"]):
            n = len(page["elements"])
            click_until(s, f"pages.title.{i}", lambda: count(s, "canvas.element.") == n,
                        f"page {i + 1} shows its {n} elements")
        s.screenshot(os.path.join(OUT, "e2e-09-reopened.png"))
        before = os.path.getmtime(copy)
        s.key("ctrl+s")
        check(s.wait_until(lambda: os.path.getmtime(copy) != before, 10), "the opened file is saved in place")
        time.sleep(0.3)
        s.request_close(WINDOW_PROBE)
        check(s.wait_exit(10) == 0, "an unchanged document closes at once")
    again, again_assets = read_archive(copy)
    check(again["pages"] == document["pages"], "every page and element came back")
    check(again_assets == assets, "every photo came back")
    check(again["title"] == document["title"] and again["id"] == document["id"], "the title and id came back")
    return copy


def page_commands_and_shortcuts(copy, document):
    step("page commands, keys and zoom, then closed without saving")
    before = os.path.getmtime(copy)
    with gui.Session(EDITOR, cwd=work_folder(copy)) as s:
        s.click("toolbar.open")
        answer_dialog(s, "Open", os.path.basename(copy))
        check(s.wait_until(lambda: title(s) == f"Vantrelo — {document['title']}", 10), "the file opens again")
        s.wait_for("pages.card.1")
        click_until(s, "pages.duplicate.1", lambda: "pages.card.2" in s.layout(), "Dup adds a copy of page 2")
        check("pages.card.3" not in s.layout(), "one copy")
        s.click("pages.up.2")
        s.click("pages.delete.1")
        check(s.wait_until(lambda: "pages.card.2" not in s.layout(), 5), "Del removes the moved copy")
        s.key("ctrl+z")
        check(s.wait_until(lambda: "pages.card.2" in s.layout(), 5), "undo brings it back")
        s.key("ctrl+y")
        check(s.wait_until(lambda: "pages.card.2" not in s.layout(), 5), "redo removes it again")

        click_until(s, "pages.title.0", lambda: count(s, "canvas.balloon.") == 2, "page 1 shows its two balloons")
        zoom = page_zoom(s, document["pages"][0]["width"])
        s.click("canvas.balloon.0")
        start = stable_rect(s, "canvas.balloon.0")
        s.key("Right", "Right", "Right")
        s.key("shift+Down")
        moved = stable_rect(s, "canvas.balloon.0", unlike=start)
        check(moved != start, "the arrows move the balloon")
        check(abs(moved[0] - start[0] - 3 * zoom) < 0.2 and abs(moved[1] - start[1] - 10 * zoom) < 0.2,
              "three Right and one Shift+Down move it 3 and 10 points")
        s.key("ctrl+c")
        s.key("ctrl+v")
        check(wait_count(s, "canvas.balloon.", 3), "Ctrl+C, Ctrl+V paste a copy")
        s.screenshot(os.path.join(OUT, "e2e-10-pasted.png"))
        s.key("Delete")
        check(wait_count(s, "canvas.balloon.", 2), "Delete removes the pasted copy")
        width = s.rect("canvas.page")[2] - s.rect("canvas.page")[0]
        s.click("status.zoom_in")
        check(s.wait_until(lambda: s.rect("canvas.page")[2] - s.rect("canvas.page")[0] > width * (zoom + 0.09) / zoom,
                         5), "+ zooms in by a tenth")
        zoomed = stable_rect(s, "canvas.page")
        s.move(*beside_page(s))
        s.xdotool("click", "--repeat", 3, "--delay", 60, 5)
        panned = stable_rect(s, "canvas.page", unlike=zoomed)
        check(panned[1] < zoomed[1] and panned[2] - panned[0] == zoomed[2] - zoomed[0], "the wheel pans the page")
        s.xdotool("keydown", "ctrl")
        s.xdotool("click", "--repeat", 3, "--delay", 60, 4)
        s.xdotool("keyup", "ctrl")
        grown = stable_rect(s, "canvas.page", unlike=panned)
        check(grown[2] - grown[0] > panned[2] - panned[0], "Ctrl and the wheel zoom in")
        s.click("toolbar.fit")
        check(s.wait_until(lambda: abs(s.rect("canvas.page")[2] - s.rect("canvas.page")[0] - width) < 0.5, 5),
              "Fit fits the page again")
        s.click("toolbar.assets")
        s.click_settled("library.name.vector/badge_1")
        check(wait_count(s, "canvas.sticker.", 1), "a badge from the asset library lands on the page")
        s.request_close(WINDOW_PROBE)
        s.click_settled("prompt.dont_save")
        check(s.wait_exit(10) == 0, "Don't Save ends the editor with status 0")
    check(os.path.getmtime(copy) == before, "nothing was saved")


def work_folder(path):
    return os.path.dirname(path)


def main():
    shutil.rmtree(OUT, ignore_errors=True)
    os.makedirs(OUT)
    work = os.path.join(OUT, "files")
    os.makedirs(work)
    started = time.time()
    figures = {}
    try:
        with gui.Session(EDITOR, cwd=work, env={"VANTRELO_FRAME_STATS": "1"}) as s:
            saved, dialog_photo, dropped_photo, figures = build_comic(s, work)
        document, assets = check_saved(saved, work, dialog_photo, dropped_photo)
        copy = reopen(saved, work, document, assets)
        page_commands_and_shortcuts(copy, document)
    except (gui.GuiError, AssertionError, OSError, KeyError, subprocess.SubprocessError) as e:
        check(False, f"the run stopped: {type(e).__name__}: {e}")
    lines = [f"figure: whole run {time.time() - started:.0f} s"]
    if figures.get("resident") is not None:
        lines.append(f"figure: resident memory before the close {figures['resident']:.0f} MiB "
                     f"(at start {figures['resident at start']:.0f} MiB)")
    if "longest" in figures:
        lines.append(f"figure: longest frame {figures['longest']:.1f} ms of {figures['frames']} frames, "
                     f"peak resident {figures['peak']:.0f} MiB")
    print("\n".join(lines))
    with open(os.path.join(OUT, "figures.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")
    if failures:
        print(f"{len(failures)} checks failed", flush=True)
        return 1
    print("end-to-end run passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

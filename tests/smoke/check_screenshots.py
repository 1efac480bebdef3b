#!/usr/bin/env python3
"""Checks the files of the scripted screenshot run: their names and sizes, and
pixels that only the state each one should show can have.

    check_screenshots.py <window_probe> <screenshot folder>

Places come from the editor's fixed layout in its 1440 x 900 window (top bar
50 high, page list 216 wide, inspector 282, status bar 28, shelf 58), the
canvas's fit of the sample's 792 x 612 page and the sample's first balloon;
colours from the light and dark palettes.
"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gui"))
from vantrelo_gui import png_size  # noqa: E402

PROBE, SHOTS = sys.argv[1], sys.argv[2]

WINDOW = (1440, 900)
TOP_BAR, PAGE_LIST, INSPECTOR, STATUS_BAR, SHELF = 50, 216, 282, 28, 58
CANVAS = (PAGE_LIST, TOP_BAR, WINDOW[0] - INSPECTOR, WINDOW[1] - STATUS_BAR - SHELF)
PAGE = (792, 612)
BALLOON = (48, 102, 160, 66)  # "MOVE, PIP!": origin and size in page points
TAIL_TIP = (1.12, 1.38)       # its tail's tip, in fractions of its frame

LIGHT = {"bg": "FFFFFF", "panel_alt": "F3F5F7", "accent": "155BD0"}
DARK = {"bg": "181B20", "panel_alt": "101317", "accent": "3B82F6"}
TAIL_GREEN = "22C55E"
EXPORT_PAPER = "FFFDF5"  # the sample page's paper

SHOT_FILES = ["01_windows_studio_editor.png", "02_windows_template_chooser.png",
              "03_windows_asset_library.png", "04_windows_dark_zh_balloon_edit.png",
              "05_windows_export_modal.png"]
EXPORT_FILE = "07_windows_exported_comic.png"

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def share(name, box, colour, tolerance=2):
    """The share of the pixels of box (x0, y0, x1, y1) within the tolerance of colour."""
    x0, y0, x1, y1 = (int(round(v)) for v in box)
    args = [PROBE, "--count", os.path.join(SHOTS, name)] + [str(v) for v in (x0, y0, x1, y1)]
    out = subprocess.run(args + [colour, str(tolerance)], capture_output=True, text=True, check=True)
    matching, total = map(int, out.stdout.split("/"))
    return matching / total if total else 0.0


def pixel(name, x, y):
    return subprocess.run([PROBE, "--pixel", os.path.join(SHOTS, name), str(x), str(y)], capture_output=True,
                          text=True, check=True).stdout.strip()


def page_view():
    """The page's top-left corner on screen and the zoom, as the canvas fits the page."""
    x0, y0, x1, y1 = CANVAS
    w, h = x1 - x0, y1 - y0
    zoom = min(max(min((w - 64) / PAGE[0], (h - 64) / PAGE[1]), 0.35), 1.5)
    return (x0 + (w - PAGE[0] * zoom) / 2, y0 + (h - PAGE[1] * zoom) / 2), zoom


def around(point, radius):
    return (point[0] - radius, point[1] - radius, point[0] + radius, point[1] + radius)


def main():
    for name in SHOT_FILES:
        path = os.path.join(SHOTS, name)
        check(os.path.exists(path) and png_size(path) == WINDOW, f"{name} is a {WINDOW[0]} x {WINDOW[1]} PNG")
    export = os.path.join(SHOTS, EXPORT_FILE)
    # 792 x 612 points at 150 DPI.
    check(os.path.exists(export) and png_size(export) == (1650, 1275), f"{EXPORT_FILE} is 1650 x 1275")
    check(not os.path.exists(os.path.join(SHOTS, "07_windows_exported_comic-page-1.png")),
          "the export is the first page alone")
    if failures:
        return 1
    check(pixel(EXPORT_FILE, 0, 0) == EXPORT_PAPER, f"the export's first pixel is the paper, #{EXPORT_PAPER}")

    origin, zoom = page_view()
    # Below the two page cards of the page list, and between the canvas's left edge and the page.
    page_list_floor = (20, 600, PAGE_LIST - 20, 760)
    canvas_margin = (CANVAS[0] + 4, 100, origin[0] - 4, 760)
    for name in SHOT_FILES:
        palette = DARK if name.startswith("04") else LIGHT
        theme = "dark" if palette is DARK else "light"
        check(share(name, page_list_floor, palette["bg"]) == 1.0, f"{name}: the page list has the {theme} background")
        check(share(name, canvas_margin, palette["panel_alt"]) == 1.0,
              f"{name}: the canvas has the {theme} canvas colour")

    # The windows cover what the editor shows there when none is open. The chooser
    # (780 x 560) and the library (740 x 520) are centred: their left padding is window
    # background. The export window sizes itself (at least 410 wide), centred too.
    first, centre = SHOT_FILES[0], (WINDOW[0] / 2, WINDOW[1] / 2)
    windows = [(SHOT_FILES[1], "template chooser", (centre[0] - 390 + 2, 250, centre[0] - 390 + 7, 700), 0.95),
               (SHOT_FILES[2], "asset library", (centre[0] - 370 + 2, 270, centre[0] - 370 + 7, 680), 0.95),
               (SHOT_FILES[4], "export window", (centre[0] - 200, centre[1] - 50, centre[0] + 200, centre[1] + 50),
                0.5)]
    for name, what, box, least in windows:
        check(share(name, box, LIGHT["bg"]) >= least, f"{name}: the {what} is open")
        check(share(first, box, LIGHT["bg"]) < 0.3, f"{first}: no {what} there")

    # The first balloon selected in the dark theme: eight handles (white squares
    # outlined in the accent colour) on its frame and the green tail tip.
    bx, by, bw, bh = BALLOON
    left, top = origin[0] + bx * zoom, origin[1] + by * zoom
    right, bottom = left + bw * zoom, top + bh * zoom
    mid_x, mid_y = (left + right) / 2, (top + bottom) / 2
    handles = [(left, top), (mid_x, top), (right, top), (right, mid_y), (right, bottom), (mid_x, bottom),
               (left, bottom), (left, mid_y)]
    dark_shot = SHOT_FILES[3]
    white = [i for i, h in enumerate(handles) if share(dark_shot, around(h, 1.5), "FFFFFF", 8) < 1.0]
    check(not white, f"{dark_shot}: the eight handles are white inside (not: {white})")
    outlined = [i for i, h in enumerate(handles) if share(dark_shot, around(h, 7), DARK["accent"], 40) < 0.08]
    check(not outlined, f"{dark_shot}: the eight handles are outlined in the dark accent (not: {outlined})")
    shown = [i for i, h in enumerate(handles) if share(first, around(h, 7), LIGHT["accent"], 40) > 0.0]
    check(not shown, f"{first}: no handles (but: {shown})")
    tip = (origin[0] + (bx + TAIL_TIP[0] * bw) * zoom, origin[1] + (by + TAIL_TIP[1] * bh) * zoom)
    check(share(dark_shot, around(tip, 3), TAIL_GREEN, 8) == 1.0, f"{dark_shot}: the tail tip handle is green")
    check(share(first, around(tip, 3), TAIL_GREEN, 8) == 0.0, f"{first}: no tail tip handle")

    if failures:
        print(f"{len(failures)} screenshot checks failed", flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

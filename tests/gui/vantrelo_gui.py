"""Drives the real editor window on a virtual X display, as a person would.

    with Session(editor_binary) as s:
        s.click("shelf.panel")          # a control by its name in the layout dump
        s.key("ctrl+z")
        s.screenshot("/tmp/after.png")

Each session starts its own Xvfb on a free display number and the editor with
a fresh temporary HOME and XDG folders. The editor, started with
VANTRELO_LAYOUT_DUMP, writes the rectangles of its named controls after each
frame; `rect(name)` reads them (window coordinates, the window sits at 0,0).
"""

import json
import os
import select
import shutil
import struct
import subprocess
import tempfile
import time

DEFAULT_SCREEN = "1600x1000x24"


class GuiError(RuntimeError):
    pass


def png_size(path):
    """(width, height) of a PNG file, or None when it is missing or no PNG."""
    if not os.path.exists(path):
        return None
    with open(path, "rb") as f:
        head = f.read(24)
    return struct.unpack(">II", head[16:24]) if head[:8] == b"\x89PNG\r\n\x1a\n" else None


class Session:
    def __init__(self, editor, args=(), screen=DEFAULT_SCREEN, env=None, keep_home=False, cwd=None):
        # The file dialogs start in the working folder: type a bare name there
        # (a typed path makes GTK's completion list take the keys).
        self.cwd = cwd
        self.editor = editor
        self.args = list(args)
        self.screen = screen
        self.extra_env = dict(env or {})
        self.keep_home = keep_home
        self.xvfb = None
        self.proc = None
        self.window = None
        self.home = None
        self.log = None

    # --- life cycle -------------------------------------------------------

    def __enter__(self):
        self.start()
        return self

    def __exit__(self, *exc):
        self.stop()
        return False

    def start(self):
        self.home = tempfile.mkdtemp(prefix="vantrelo-gui-")
        for sub in ("config", "data", "cache", "runtime"):
            os.makedirs(os.path.join(self.home, sub), exist_ok=True)
        os.chmod(os.path.join(self.home, "runtime"), 0o700)
        self._start_xvfb()
        self.layout_path = os.path.join(self.home, "layout.jsonl")
        env = dict(os.environ)
        env.update({
            "DISPLAY": self.display,
            "HOME": self.home,
            "XDG_CONFIG_HOME": os.path.join(self.home, "config"),
            "XDG_DATA_HOME": os.path.join(self.home, "data"),
            "XDG_CACHE_HOME": os.path.join(self.home, "cache"),
            "XDG_RUNTIME_DIR": os.path.join(self.home, "runtime"),
            "NO_AT_BRIDGE": "1",
            "GSETTINGS_BACKEND": "memory",
            "GTK_THEME": "Adwaita",
            "VANTRELO_LAYOUT_DUMP": self.layout_path,
        })
        env.pop("WAYLAND_DISPLAY", None)
        env.update(self.extra_env)
        self.env = env
        self.log = open(os.path.join(self.home, "editor.log"), "wb")
        self.proc = subprocess.Popen([self.editor] + self.args, env=env, stdout=self.log,
                                     stderr=subprocess.STDOUT, cwd=self.cwd or self.home)
        self.window = self.wait_window("Vantrelo")
        self.wait_for("toolbar.new")
        time.sleep(0.3)  # the first frames reach the screen

    def _start_xvfb(self):
        # Xvfb takes the first free display itself and tells which: sessions
        # started side by side can never end up on one server.
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", self.screen,
                                      "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb", buffering=0) as pipe:
            while not number.endswith(b"\n") and select.select([pipe], [], [], 10)[0]:
                chunk = pipe.read(16)
                if not chunk:
                    break
                number += chunk
        if not number.strip().isdigit():
            self._end(self.xvfb)
            raise GuiError("Xvfb did not start")
        self.display = f":{number.strip().decode()}"

    @staticmethod
    def _end(proc):
        if proc and proc.poll() is None:
            proc.terminate()
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait()

    def stop(self):
        self._end(self.proc)
        self._end(self.xvfb)
        if self.log:
            self.log.close()
        if self.home and not self.keep_home:
            shutil.rmtree(self.home, ignore_errors=True)

    def wait_exit(self, timeout=10):
        """The editor's exit status once it has ended by itself."""
        return self.proc.wait(timeout)

    def editor_log(self):
        self.log.flush()
        with open(os.path.join(self.home, "editor.log"), "rb") as f:
            return f.read().decode("utf-8", "replace")

    # --- X helpers --------------------------------------------------------

    def xdotool(self, *args, check=True):
        out = subprocess.run(["xdotool"] + [str(a) for a in args], env=self.env, capture_output=True,
                             text=True, timeout=30)
        if check and out.returncode != 0:
            raise GuiError(f"xdotool {' '.join(map(str, args))}: {out.stderr.strip()}")
        return out.stdout.strip()

    def wait_window(self, name, timeout=20, by="class"):
        """The id of the first window whose class (or name) matches, once it is mapped."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.proc and self.proc.poll() is not None:
                raise GuiError(f"the editor ended with status {self.proc.returncode}: {self.editor_log()}")
            out = self.xdotool("search", "--onlyvisible", f"--{by}", name, check=False)
            if out:
                return out.splitlines()[0]
            time.sleep(0.1)
        raise GuiError(f"no window {by} {name!r}")

    def windows(self, name, by="name"):
        out = self.xdotool("search", "--onlyvisible", f"--{by}", name, check=False)
        return out.splitlines() if out else []

    # --- the layout dump --------------------------------------------------

    def layout(self):
        try:
            with open(self.layout_path, encoding="utf-8") as f:
                lines = f.read().splitlines()
        except FileNotFoundError:
            return {}
        rects = {}
        for line in lines:
            if line.strip():
                r = json.loads(line)
                rects.setdefault(r["name"], (r["x0"], r["y0"], r["x1"], r["y1"]))
        return rects

    def wait_for(self, name, timeout=10, gone=False):
        deadline = time.time() + timeout
        while time.time() < deadline:
            present = name in self.layout()
            if present != gone:
                return self.layout().get(name)
            self.poke()
            time.sleep(0.1)
        raise GuiError(f"control {name!r} {'still shown' if gone else 'never shown'}")

    def wait_until(self, predicate, timeout=30):
        """Whether predicate() came true within timeout seconds, poking the editor meanwhile."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if predicate():
                return True
            self.poke()
            time.sleep(0.1)
        return False

    def rect(self, name):
        return self.wait_for(name)

    def centre(self, name):
        x0, y0, x1, y1 = self.rect(name)
        return (x0 + x1) / 2, (y0 + y1) / 2

    def poke(self):
        """Moves the pointer by nothing much, so an idle editor draws a frame."""
        self.xdotool("mousemove_relative", "--", "1", "0", check=False)
        self.xdotool("mousemove_relative", "--", "-1", "0", check=False)

    # --- input ------------------------------------------------------------

    def move(self, x, y):
        self.xdotool("mousemove", "--window", self.window, int(round(x)), int(round(y)))
        time.sleep(0.05)

    def click_settled(self, name):
        """Clicks a control once it has stopped moving: a window that sizes itself
        to its content takes a frame or two to find its place."""
        rect = self.wait_for(name)
        for _ in range(20):
            time.sleep(0.25)
            self.poke()
            now = self.wait_for(name)
            if now == rect:
                break
            rect = now
        self.click(name)

    def request_close(self, window_probe):
        """What a window manager sends when the user closes the window (with
        tests/smoke/window_probe)."""
        subprocess.run([window_probe, "Vantrelo", os.path.join(self.home, "close.png"), "5"], env=self.env,
                       capture_output=True, timeout=30)

    def click(self, target, button=1, pause=0.15):
        """Clicks a control by name, or a point (x, y) in window coordinates."""
        x, y = self.centre(target) if isinstance(target, str) else target
        self.move(x, y)
        self.xdotool("mousedown", button)
        time.sleep(0.05)
        self.xdotool("mouseup", button)
        time.sleep(pause)

    def double_click(self, target, button=1):
        x, y = self.centre(target) if isinstance(target, str) else target
        self.move(x, y)
        self.xdotool("click", "--repeat", 2, "--delay", 80, button)
        time.sleep(0.2)

    def drag(self, start, end, steps=8, button=1):
        sx, sy = self.centre(start) if isinstance(start, str) else start
        ex, ey = self.centre(end) if isinstance(end, str) else end
        self.move(sx, sy)
        self.xdotool("mousedown", button)
        time.sleep(0.05)
        for i in range(1, steps + 1):
            self.move(sx + (ex - sx) * i / steps, sy + (ey - sy) * i / steps)
        self.xdotool("mouseup", button)
        time.sleep(0.15)

    def key(self, *keys, window=None):
        """xdotool key names: "ctrl+z", "Delete", "Escape", "Left"..."""
        self.xdotool("key", "--clearmodifiers", "--delay", 40, *keys)
        time.sleep(0.15)

    def type(self, text):
        self.xdotool("type", "--delay", 30, text)
        time.sleep(0.15)

    # --- pictures ---------------------------------------------------------

    def screenshot(self, path, window=None):
        """The editor's window (or the whole screen with window="root") as a PNG."""
        target = window or self.window
        subprocess.run(["import", "-window", str(target), path], env=self.env, check=True, timeout=30,
                       capture_output=True)
        return path

"""The real program under a private X server, driven as a user drives it.

Each Session owns an Xvfb (on a display number the server picks itself), a
window manager (full screen, minimising and activation are its business), and
a private HOME with its own XDG folders, so the profile, the instance lock and
the hand-off socket belong to the session alone.
"""

import fcntl
import os
import re
import select
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time


# The player window's title before a file plays.
PLAYER_TITLE = "Tavrin ZAZ Uzeraz"

# The instance lock's file in a session's runtime folder.
LOCK_NAME = "{169A6AC4-9C11-402d-804C-8C6EAA98DC54}.lock"


def lock_is_free(path):
    """Whether no process holds the instance lock at path (none there: free)."""
    try:
        fd = os.open(path, os.O_RDWR)
    except FileNotFoundError:
        return True
    try:
        fcntl.flock(fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        fcntl.flock(fd, fcntl.LOCK_UN)
        return True
    except BlockingIOError:
        return False
    finally:
        os.close(fd)


class SessionError(RuntimeError):
    pass


# How long the harness waits for a step that takes well under a second on an
# idle machine: long enough for one that is loaded with other builds and
# tests. Waits end as soon as their condition holds, so passing runs take no
# longer for it.
START_LIMIT = 60

# Every way a user closes a window: Esc (the program's), Alt+F4 (the window
# manager's key) and the window manager's own close request.
CLOSE_WAYS = ("Escape", "alt+F4", "window manager")


def wait_until(predicate, timeout=10.0, interval=0.05):
    """predicate()'s first true value, or None when timeout passed first."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            return None
        time.sleep(interval)


def make_flv(path, width, height, seconds=8, audio="libmp3lame"):
    """An FLV of Sorenson H.263 video (and MP3 audio unless audio is None)."""
    args = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
            "-f", "lavfi", "-i", f"testsrc2=size={width}x{height}:rate=25:duration={seconds}"]
    if audio:
        args += ["-f", "lavfi", "-i", f"sine=frequency=440:sample_rate=44100:duration={seconds}",
                 "-c:a", audio, "-ar", "44100"]
    args += ["-c:v", "flv", "-b:v", "600k", "-f", "flv", path]
    subprocess.run(args, check=True, timeout=60)
    return path


def _amf_string(text):
    data = text.encode()
    return struct.pack(">H", len(data)) + data


def with_cue_points(source, path, points):
    """A copy of the FLV source with an onCuePoint tag (name, time, type
    navigation) before the first audio or video tag at or after each point's
    time, as encoders write them; points: (seconds, name) in time order."""
    with open(source, "rb") as f:
        data = f.read()
    offset = struct.unpack(">I", data[5:9])[0]
    out = bytearray(data[:offset + 4])
    points = list(points)

    def tag(kind, ms, body):
        head = struct.pack(">B", kind) + struct.pack(">I", len(body))[1:]
        head += struct.pack(">I", ms & 0xFFFFFF)[1:] + bytes([ms >> 24]) + b"\0\0\0"
        return head + body + struct.pack(">I", 11 + len(body))

    at = offset + 4
    while at + 11 <= len(data):
        kind = data[at] & 0x1F
        size = struct.unpack(">I", b"\0" + data[at + 1:at + 4])[0]
        ms = struct.unpack(">I", b"\0" + data[at + 4:at + 7])[0] | data[at + 7] << 24
        while kind in (8, 9) and points and points[0][0] * 1000 <= ms:
            seconds, name = points.pop(0)
            body = (b"\x02" + _amf_string("onCuePoint") + b"\x03"
                    + _amf_string("name") + b"\x02" + _amf_string(name)
                    + _amf_string("time") + b"\x00" + struct.pack(">d", seconds)
                    + _amf_string("type") + b"\x02" + _amf_string("navigation")
                    + _amf_string("parameters") + b"\x03\0\0\x09" + b"\0\0\x09")
            out += tag(18, round(seconds * 1000), body)
        out += data[at:at + 11 + size + 4]
        at += 11 + size + 4
    with open(path, "wb") as f:
        f.write(out)
    return path


class Session:
    def __init__(self, program, screen="1920x1080x24", window_manager=True):
        self.program = program
        self.root = tempfile.mkdtemp(prefix="uzeraz-e2e-")
        self.home = os.path.join(self.root, "home")
        self.config = os.path.join(self.home, ".config")
        self.runtime = os.path.join(self.root, "runtime")
        for folder in (self.home, self.config, self.runtime):
            os.makedirs(folder, mode=0o700, exist_ok=True)
        self.processes = []
        self.xvfb = None
        self.wm = None
        try:
            self._start_x(screen)
            if window_manager:
                self._start_window_manager()
        except BaseException:
            # No tearDown runs after a failed setUp: end what was started.
            self.close()
            raise

    # --- the X server and window manager ---

    def _start_x(self, screen):
        # -noreset: by default the server resets when its last client leaves,
        # and drops every connection that arrives meanwhile; a probe that
        # leaves just as the window manager connects would end the session.
        read_end, write_end = os.pipe()
        log = os.path.join(self.root, "xvfb.log")
        with open(log, "wb") as err:
            self.xvfb = subprocess.Popen(
                ["Xvfb", "-displayfd", str(write_end), "-screen", "0", screen, "-nolisten", "tcp",
                 "-noreset"],
                pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=err)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + START_LIMIT
        try:
            while not number.endswith(b"\n"):
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([read_end], [], [], left)[0]:
                    break
                chunk = os.read(read_end, 16)
                if not chunk:
                    break
                number += chunk
        finally:
            os.close(read_end)
        if not number.endswith(b"\n"):
            with open(log, errors="replace") as f:
                raise SessionError("Xvfb did not start: " + f.read().strip())
        self.display = ":" + number.decode().strip()

    def _start_window_manager(self):
        log_path = os.path.join(self.root, "openbox.log")
        with open(log_path, "wb") as log:
            self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env(),
                                       stdout=log, stderr=subprocess.STDOUT)
        # openbox owns the screen once it has set its supporting window.
        ready = wait_until(lambda: self.wm.poll() is not None or
                           "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self._root_props(), START_LIMIT)
        if not ready or self.wm.poll() is not None:
            # openbox says why in its own log as well as on its output.
            said = ""
            for path in (log_path, os.path.join(self.home, ".cache", "openbox", "openbox.log")):
                try:
                    with open(path, "rb") as log:
                        said += log.read().decode(errors="replace").strip()[-500:]
                except OSError:
                    pass
            status = self.wm.poll()
            raise SessionError("the window manager did not start on " + self.display +
                               (f" (it ended with {status})" if status is not None else "") +
                               (": " + said if said else ""))

    def _root_props(self):
        r = subprocess.run(["xprop", "-root", "-display", self.display],
                           capture_output=True, text=True, timeout=10)
        return r.stdout

    def env(self, **extra):
        env = {k: v for k, v in os.environ.items()
               if not k.startswith(("QT_", "XDG_", "WAYLAND_"))}
        env.update(DISPLAY=self.display, HOME=self.home, XDG_CONFIG_HOME=self.config,
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                   XDG_RUNTIME_DIR=self.runtime, QT_QPA_PLATFORM="xcb",
                   UZERAZ_AUDIO_OUTPUT="null")
        env.update(extra)
        return env

    # --- the program ---

    def start(self, *args, env=None, cwd=None):
        process = subprocess.Popen([self.program, *args], env=self.env(**(env or {})),
                                   cwd=cwd or self.root,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.processes.append(process)
        return process

    def run(self, *args, timeout=30, env=None, cwd=None):
        """Runs the program to its end; (exit status, stdout, stderr)."""
        process = self.start(*args, env=env, cwd=cwd)
        out, err = process.communicate(timeout=timeout)
        return process.returncode, out.decode(errors="replace"), err.decode(errors="replace")

    def profile_value(self, name):
        path = os.path.join(self.config, "Tavrin Digital", "Tavrin ZAZ Uzeraz.conf")
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
        except FileNotFoundError:
            return None
        m = re.search(r"^" + re.escape(name) + r"=(.*)$", text, re.M)
        return m.group(1).strip() if m else None

    def set_profile_value(self, name, value):
        folder = os.path.join(self.config, "Tavrin Digital")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, "Tavrin ZAZ Uzeraz.conf"), "w", encoding="utf-8") as f:
            f.write(f"[General]\n{name}={value}\n")

    # --- windows, through xdotool ---

    def xdotool(self, *args, check=True):
        r = subprocess.run(["xdotool", *args], env=self.env(), capture_output=True, text=True,
                           timeout=20)
        if check and r.returncode != 0:
            raise SessionError(f"xdotool {' '.join(args)}: {r.stderr.strip()}")
        return r.stdout

    def windows(self, title=None, visible=True):
        """Windows titled title; by default the player's, whose title names
        the file it plays ("Tavrin ZAZ Uzeraz - clip.flv")."""
        args = ["search"]
        if visible:
            args.append("--onlyvisible")
        pattern = (re.escape(PLAYER_TITLE) + "( - .+)?" if title is None else re.escape(title))
        args += ["--name", "^" + pattern + "$"]
        out = self.xdotool(*args, check=False)
        return [int(w) for w in out.split()]

    def windows_of_program(self):
        """Every visible window of the program: its player window and popups."""
        out = self.xdotool("search", "--onlyvisible", "--class", "^uzeraz$", check=False)
        return [int(w) for w in out.split()]

    def wait_for_window(self, timeout=START_LIMIT, **kw):
        found = wait_until(lambda: self.windows(**kw), timeout)
        if not found:
            raise SessionError("no player window appeared")
        return found[0]

    def geometry(self, window):
        out = self.xdotool("getwindowgeometry", "--shell", str(window), check=False)
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        if not values:
            return None
        return (int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"]))

    def wait_for_size(self, window, width, height, timeout=START_LIMIT):
        def sized():
            g = self.geometry(window)
            return g if g and g[2:] == (width, height) else None
        return wait_until(sized, timeout)

    def has_focus(self, window):
        return self.xdotool("getwindowfocus", "-f", check=False).strip() == str(window)

    def wait_for_focus(self, window, timeout=START_LIMIT):
        """Whether the window got the keyboard: a key sent before goes elsewhere."""
        return bool(wait_until(lambda: self.has_focus(window), timeout))

    def focus(self, window):
        self.xdotool("windowactivate", "--sync", str(window), check=False)
        self.xdotool("windowfocus", "--sync", str(window), check=False)

    def key(self, window, *keys):
        self.focus(window)
        for k in keys:
            self.xdotool("key", "--clearmodifiers", k)
            time.sleep(0.15)

    def close_by_window_manager(self, window):
        """Asks the window manager to close the window, as a task bar does."""
        subprocess.run(["wmctrl", "-i", "-c", hex(window)], env=self.env(), check=True,
                       timeout=20, capture_output=True)

    def close_window(self, window, way):
        """Closes the window by one of CLOSE_WAYS: a key, or the window manager."""
        if way == "window manager":
            self.close_by_window_manager(window)
        else:
            self.key(window, way)

    def movie_files(self):
        """The movie files in the session's private movie folder."""
        try:
            return sorted(os.listdir(os.path.join(self.runtime, "uzeraz-movies")))
        except FileNotFoundError:
            return []

    def title(self, window):
        """The window's _NET_WM_NAME, as a task bar reads it."""
        r = subprocess.run(["xprop", "-display", self.display, "-id", str(window), "_NET_WM_NAME"],
                           capture_output=True, text=True, timeout=10)
        m = re.search(r'= "(.*)"$', r.stdout.strip())
        return m.group(1) if m else None

    def stacking(self):
        """The managed windows, bottom to top, as the window manager stacks them."""
        r = subprocess.run(["xprop", "-root", "-display", self.display,
                            "_NET_CLIENT_LIST_STACKING"], capture_output=True, text=True,
                           timeout=10)
        return [int(w, 16) for w in re.findall(r"0x[0-9a-f]+", r.stdout)]

    def screenshot(self, path, window="root"):
        subprocess.run(["import", "-display", self.display, "-window", str(window), path],
                       check=True, timeout=30, capture_output=True)
        return path

    # --- the end ---

    def close(self):
        for process in self.processes:
            ended = process.poll()
            if ended is None:
                process.kill()
            try:
                _, err = process.communicate(timeout=10)
            except Exception:
                err = None
            # A crash shows in the test's output, whatever the test looked at.
            if ended is not None and ended < 0:
                said = (err or b"").decode(errors="replace")[-4000:]
                sys.stderr.write(f"{process.args}: ended by signal {-ended}\n{said}\n")
        for helper in (self.wm, self.xvfb):
            if helper and helper.poll() is None:
                helper.send_signal(signal.SIGTERM)
                try:
                    helper.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    helper.kill()
        shutil.rmtree(self.root, ignore_errors=True)


class PlayerWindowCase:
    """A test case's player: started in a Session of its own, closed by Escape."""

    def start(self, *args, screen="1280x800x24"):
        self.s = Session(os.environ.get("UZERAZ_PROGRAM", "uzeraz"), screen=screen)
        self.addCleanup(self.s.close)
        self.process = self.s.start(*args)
        self.window = self.s.wait_for_window()
        return self.window

    def close_with_escape(self):
        self.s.key(self.window, "Escape")
        self.process.wait(timeout=15)
        self.assertEqual(self.process.returncode, 0)

"""The real program under a headless Wayland compositor, driven as a user
drives it: sway with the headless backend, wayvnc for a virtual pointer and
keyboard (through a small RFB client), swaymsg for the windows' geometry and
grim for screenshots. sway refuses to run as root, so when the tests run as
root, sway, wayvnc, grim and the player run as the user scripts/setup makes
for them."""

import json
import os
import pwd
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time

from uzeraz_session import SessionError, wait_until, START_LIMIT
from rfb_client import RfbClient

TEST_USER = "uzeraz-wayland"
TITLE = "Tavrin ZAZ Uzeraz"


def is_player(view):
    """The player window: its title is the program's, or names the file after it."""
    name = view.get("name") or ""
    return name == TITLE or name.startswith(TITLE + " - ")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class WaylandSession:
    def __init__(self, program, scale=1, size="1280x800"):
        self.program = program
        self.processes = []
        self.root = tempfile.mkdtemp(prefix="uzeraz-wl-")
        os.chmod(self.root, 0o755)
        self.user = None
        if os.geteuid() == 0:
            try:
                self.user = pwd.getpwnam(TEST_USER)
            except KeyError:
                raise SessionError(f"no user {TEST_USER}: run scripts/setup")
        self.home = self.folder("home")
        self.config = self.folder("home/.config")
        self.runtime = self.folder("runtime", 0o700)
        self.shots = self.folder("shots")
        self.sway = self.vnc = None
        if self.user and not self.reachable(program):
            self.program = self._copy_program(program)
        try:
            self._start_sway(scale, size)
            self._start_vnc()
        except BaseException:
            self.close()
            raise

    def folder(self, name, mode=0o755):
        path = os.path.join(self.root, name)
        os.makedirs(path, exist_ok=True)
        if self.user:
            os.chown(path, self.user.pw_uid, self.user.pw_gid)
        os.chmod(path, mode)
        return path

    def reachable(self, path):
        """Whether the session's user can run the program where it is."""
        r = subprocess.run(self.command(["test", "-x", path], {"PATH": "/usr/bin:/bin"}),
                           timeout=20)
        return r.returncode == 0

    def _copy_program(self, program):
        """The program and its movie runtime, where the session's user can run
        them (a build tree in root's home is closed to other users). The
        program finds the runtime beside it, as an installed one does."""
        prefix = os.path.dirname(os.path.dirname(os.path.abspath(program)))
        app = self.folder("app")
        os.makedirs(os.path.join(app, "bin"))
        copied = os.path.join(app, "bin", os.path.basename(program))
        shutil.copy2(program, copied)
        shutil.copytree(os.path.join(prefix, "lib", "uzeraz", "plugins"),
                        os.path.join(app, "lib", "uzeraz", "plugins"))
        for folder, dirs, files in os.walk(app):
            os.chmod(folder, 0o755)
            for name in files:
                os.chmod(os.path.join(folder, name), 0o755)
        return copied

    def give(self, path):
        """Makes a file readable by the session's user."""
        os.chmod(path, 0o644)
        return path

    def env(self, **extra):
        env = {"PATH": "/usr/bin:/bin", "HOME": self.home, "XDG_RUNTIME_DIR": self.runtime,
               "XDG_CONFIG_HOME": self.config,
               "XDG_DATA_HOME": os.path.join(self.home, ".local", "share"), "LANG": "C.UTF-8"}
        env.update(extra)
        return env

    def command(self, args, env):
        prefix = []
        if self.user:
            # setpriv execs the command itself: the process we hold is the program.
            prefix = ["setpriv", f"--reuid={self.user.pw_uid}", f"--regid={self.user.pw_gid}",
                      "--clear-groups"]
        return prefix + ["env", "-i"] + [f"{k}={v}" for k, v in env.items()] + list(args)

    def spawn(self, args, env=None, **kw):
        process = subprocess.Popen(self.command(args, env or self.env()), cwd=self.root, **kw)
        self.processes.append(process)
        return process

    def _start_sway(self, scale, size):
        config = os.path.join(self.root, "sway.conf")
        with open(config, "w") as f:
            f.write(f"output HEADLESS-1 resolution {size} scale {scale}\n"
                    "xwayland disable\n"
                    # A player with its own caption and grip floats, as its
                    # users have it on a tiling compositor.
                    'for_window [app_id="uzeraz"] floating enable\n'
                    "focus_follows_mouse no\n")
        self.give(config)
        log = open(os.path.join(self.root, "sway.log"), "wb")
        self.sway = self.spawn(["sway", "-c", config],
                               env=self.env(WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
                                            WLR_RENDERER="pixman"),
                               stdout=log, stderr=subprocess.STDOUT)

        def ready():
            if self.sway.poll() is not None:
                return "ended"
            names = os.listdir(self.runtime)
            ipc = [n for n in names if n.startswith("sway-ipc.")]
            display = [n for n in names if n.startswith("wayland-") and not n.endswith(".lock")]
            if ipc and display:
                self.ipc = os.path.join(self.runtime, ipc[0])
                self.display = display[0]
                return "up"
            return None
        if wait_until(ready, START_LIMIT) != "up":
            with open(os.path.join(self.root, "sway.log"), errors="replace") as f:
                raise SessionError("sway did not start: " + f.read()[-2000:])
        self.outputs = wait_until(lambda: self.swaymsg("-t", "get_outputs"), START_LIMIT)

    def _start_vnc(self):
        self.port = free_port()
        log = open(os.path.join(self.root, "wayvnc.log"), "wb")
        self.vnc = self.spawn(["wayvnc", "127.0.0.1", str(self.port)],
                              env=self.env(WAYLAND_DISPLAY=self.display), stdout=log,
                              stderr=subprocess.STDOUT)
        self.input = RfbClient("127.0.0.1", self.port, timeout=START_LIMIT)

    # --- the compositor ---

    def swaymsg(self, *args):
        r = subprocess.run(["swaymsg", "-s", self.ipc, "-r", *args], capture_output=True,
                           text=True, timeout=20)
        if r.returncode != 0:
            return None
        return json.loads(r.stdout) if r.stdout.strip().startswith(("{", "[")) else r.stdout

    def views(self):
        """Every window of the program: dicts of sway's tree."""
        found = []

        def walk(node):
            if node.get("app_id") == "uzeraz":
                found.append(node)
            for child in node.get("nodes", []) + node.get("floating_nodes", []):
                walk(child)
        tree = self.swaymsg("-t", "get_tree")
        if tree:
            walk(tree)
        return found

    def player(self):
        views = [v for v in self.views() if is_player(v)]
        return views[0] if len(views) == 1 else None

    def rect(self):
        view = self.player()
        if not view:
            return None
        r = view["rect"]
        return (r["x"], r["y"], r["width"], r["height"])

    def wait_for_player(self):
        if not wait_until(self.player, START_LIMIT):
            raise SessionError("no player window appeared: " + json.dumps(self.views()))
        return self.player()

    def wait_for_size(self, width, height, timeout=START_LIMIT):
        return wait_until(lambda: self.rect() and self.rect()[2:] == (width, height), timeout)

    def wait_for_focus(self, timeout=START_LIMIT):
        return wait_until(lambda: self.player() and self.player()["focused"], timeout)

    def screenshot(self, name):
        path = os.path.join(self.shots, name)
        r = subprocess.run(self.command(["grim", path], self.env(WAYLAND_DISPLAY=self.display)),
                           capture_output=True, timeout=30)
        if r.returncode != 0:
            raise SessionError("grim: " + r.stderr.decode(errors="replace"))
        return path

    # --- the program ---

    def start(self, *args):
        env = self.env(WAYLAND_DISPLAY=self.display, QT_QPA_PLATFORM="wayland",
                       UZERAZ_AUDIO_OUTPUT="null")
        for name in ("UZERAZ_CONTROL_PATH",):
            if name in os.environ:
                env[name] = os.environ[name]
        return self.spawn([self.program, *args], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.PIPE)

    def close(self):
        if getattr(self, "input", None):
            self.input.close()
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(timeout=10)
            ended = process.returncode
            if ended is not None and ended < 0 and ended != -signal.SIGTERM:
                sys.stderr.write(f"{process.args[-2:]}: ended by signal {-ended}\n")
        shutil.rmtree(self.root, ignore_errors=True)

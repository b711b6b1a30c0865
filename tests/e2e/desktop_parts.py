"""The desktop's real parts around a player Session: the session bus the
test runs on (a private one: the test runs under dbus-run-session), the
MPRIS client playerctl, a screen-saver service on that bus, and the X
server's own screen saver."""

import os
import subprocess
import time

from uzeraz_session import SessionError, wait_until, START_LIMIT
import x11_saver

PLAYER = "uzeraz"
BUS_NAME = "org.mpris.MediaPlayer2.uzeraz"
MPRIS_PATH = "/org/mpris/MediaPlayer2"
HERE = os.path.dirname(os.path.abspath(__file__))
# The system's Python, which has the D-Bus bindings the logind stand-in needs.
SYSTEM_PYTHON = "/usr/bin/python3"


def require_private_bus():
    address = os.environ.get("DBUS_SESSION_BUS_ADDRESS", "")
    if not address:
        raise SessionError("no session bus: run the test under dbus-run-session")
    return address


def playerctl(*args, check=True):
    r = subprocess.run(["playerctl", "--player", PLAYER, *args], capture_output=True, text=True,
                       timeout=20)
    if check and r.returncode != 0:
        raise SessionError(f"playerctl {' '.join(args)}: {r.stderr.strip()}")
    return r.stdout.strip()


def players():
    r = subprocess.run(["playerctl", "--list-all"], capture_output=True, text=True, timeout=20)
    return r.stdout.split()


def wait_for_status(status, timeout=START_LIMIT):
    return wait_until(lambda: playerctl("status", check=False) == status, timeout)


def wait_for_title(title, timeout=START_LIMIT):
    return wait_until(lambda: playerctl("metadata", "xesam:title", check=False) == title, timeout)


def position():
    return float(playerctl("position"))


def wait_for_jump(target, asked, timeout=10):
    """Whether a playing film reaches the position target after a jump asked
    at asked (time.monotonic()): at it or past, and no further than it can
    have played on since, however long a loaded machine takes to answer."""
    def there():
        at = position()
        return target <= at <= target + (time.monotonic() - asked) + 0.25
    return wait_until(there, timeout)


def dbus_send(interface, member, *args, reply=True):
    command = ["dbus-send", "--session", "--dest=" + BUS_NAME, MPRIS_PATH,
               f"{interface}.{member}", *args]
    if reply:
        command.insert(2, "--print-reply")
    r = subprocess.run(command, capture_output=True, text=True, timeout=20)
    if r.returncode != 0:
        raise SessionError(f"dbus-send {member}: {r.stderr.strip()}")
    return r.stdout


def get_property(interface, name):
    """The property's value as dbus-send prints it, after its type."""
    out = dbus_send("org.freedesktop.DBus.Properties", "Get", "string:" + interface,
                    "string:" + name)
    return out.split("variant", 1)[1].strip()


def set_property(interface, name, typed_value):
    dbus_send("org.freedesktop.DBus.Properties", "Set", "string:" + interface,
              "string:" + name, "variant:" + typed_value)


class Follower:
    """playerctl --follow: the lines it prints as the player changes."""

    def __init__(self, *args):
        self.process = subprocess.Popen(["playerctl", "--player", PLAYER, "--follow", *args],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True)
        os.set_blocking(self.process.stdout.fileno(), False)
        self.lines = []

    def read(self):
        while True:
            line = self.process.stdout.readline()
            if not line:
                return self.lines
            self.lines.append(line.strip())

    def wait_for(self, line, timeout=START_LIMIT):
        return wait_until(lambda: line in self.read(), timeout)

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=10)


class ScreenSaverService:
    """xscreensaver-systemd: the screen saver's interface on the session bus
    (org.freedesktop.ScreenSaver), logging every Inhibit and UnInhibit. It
    wants logind's sleep lock on a system bus first: a private bus stands for
    that one, with a stand-in for the one logind call it makes."""

    def __init__(self, display, root):
        self.processes = []
        self.log_path = os.path.join(root, "xscreensaver-systemd.log")
        system_bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address"],
                                      stdout=subprocess.PIPE, text=True)
        self.processes.append(system_bus)
        address = system_bus.stdout.readline().strip()
        if not address:
            self.close()
            raise SessionError("the private system bus did not start")
        env = dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=address, DISPLAY=display)
        logind = subprocess.Popen([SYSTEM_PYTHON, os.path.join(HERE, "logind_standin.py")],
                                  env=env, stdout=subprocess.PIPE, text=True)
        self.processes.append(logind)
        if logind.stdout.readline().strip() != "ready":
            self.close()
            raise SessionError("the logind stand-in did not start")
        with open(self.log_path, "wb") as log:
            self.processes.append(subprocess.Popen(
                ["/usr/libexec/xscreensaver/xscreensaver-systemd", "-verbose"], env=env,
                stdout=log, stderr=subprocess.STDOUT))
        if not wait_until(lambda: "org.freedesktop.ScreenSaver" in self.bus_names(), START_LIMIT):
            said = self.log()
            self.close()
            raise SessionError("xscreensaver-systemd did not take its name: " + said)

    @staticmethod
    def bus_names():
        r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                            "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames"],
                           capture_output=True, text=True, timeout=20)
        return r.stdout

    def log(self):
        with open(self.log_path, errors="replace") as f:
            return f.read()

    def lines(self, word):
        return [line for line in self.log().splitlines() if word in line]

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait(timeout=10)


class PortalStandIn:
    """The desktop portal's Inhibit, as documented (portal_standin.py): for the
    way the player takes when the session has no screen-saver service."""

    def __init__(self, root):
        self.log_path = os.path.join(root, "portal.log")
        open(self.log_path, "w").close()
        self.process = subprocess.Popen(
            [SYSTEM_PYTHON, os.path.join(HERE, "portal_standin.py"), self.log_path],
            stdout=subprocess.PIPE, text=True)
        if self.process.stdout.readline().strip() != "ready":
            self.close()
            raise SessionError("the portal stand-in did not start")

    def lines(self, word):
        with open(self.log_path) as f:
            return [line.strip() for line in f if line.startswith(word)]

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)
        self.process.stdout.close()


# The desktop portal and its GTK backend, unpacked by scripts/setup where only
# these tests look: installed, the portal would be started on every session
# bus, and the sessions of the other tests have none.
PORTAL_ROOT = os.environ.get("UZERAZ_TEST_PORTAL", "/opt/uzeraz-test-portal")
PORTAL_NAME = "org.freedesktop.portal.Desktop"


def name_has_owner(name):
    r = subprocess.run(["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                        "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
                        "string:" + name], capture_output=True, text=True, timeout=20)
    return "boolean true" in r.stdout


class RealPortal:
    """The real xdg-desktop-portal on the test's bus, with the GTK backend
    showing its dialogs on the session's X server, as on a GNOME desktop."""

    def __init__(self, session):
        libexec = os.path.join(PORTAL_ROOT, "usr", "libexec")
        for program in ("xdg-desktop-portal", "xdg-desktop-portal-gtk"):
            if not os.access(os.path.join(libexec, program), os.X_OK):
                raise SessionError(f"no {program} in {libexec}: run scripts/setup")
        env = session.env(XDG_CURRENT_DESKTOP="gnome", GSETTINGS_BACKEND="memory",
                          GTK_USE_PORTAL="0", NO_AT_BRIDGE="1",
                          XDG_DESKTOP_PORTAL_DIR=os.path.join(
                              PORTAL_ROOT, "usr", "share", "xdg-desktop-portal", "portals"))
        self.log_path = os.path.join(session.root, "portal.log")
        self.log = open(self.log_path, "w")
        self.processes = []
        # The backend first: the portal looks for it when it starts.
        for program, name in (("xdg-desktop-portal-gtk", "org.freedesktop.impl.portal.desktop.gtk"),
                              ("xdg-desktop-portal", PORTAL_NAME)):
            self.processes.append(subprocess.Popen([os.path.join(libexec, program)], env=env,
                                                   stdout=self.log, stderr=self.log))
            if not wait_until(lambda: name_has_owner(name), START_LIMIT):
                self.close()
                raise SessionError(f"{program} did not start: " + open(self.log_path).read())

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                process.wait(timeout=10)
        self.log.close()


class X11ScreenSaver:
    """The X server's own screen saver, set to blank after 3 idle seconds."""

    TIMEOUT = 3

    def __init__(self, session):
        subprocess.run(["xset", "s", str(self.TIMEOUT), "0"], env=session.env(), check=True,
                       timeout=20)
        out = subprocess.run(["xset", "q"], env=session.env(), capture_output=True, text=True,
                             timeout=20).stdout
        if f"timeout:  {self.TIMEOUT} " not in out:
            raise SessionError("xset s did not take: " + out)
        self.display = x11_saver.Display(session.display)

    def blanked(self):
        return self.display.state() == x11_saver.ON

    def stays_unblanked(self, seconds):
        """Whether the screen never blanked for that long (checked every 0.1 s)."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.blanked():
                return False
            time.sleep(0.1)
        return True

    def close(self):
        self.display.close()

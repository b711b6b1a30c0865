"""The desktop portal's Inhibit interface as xdg-desktop-portal documents it,
for sessions whose portal has no screen saver of its own to stand on: owns
org.freedesktop.portal.Desktop on the session bus, answers Inhibit with a
request object whose Close gives the inhibition back, and writes one line a
call to the log named on its command line. Run with the system's Python
(python3-dbus, python3-gi); prints "ready" once it owns its name."""

import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

IDLE = 8


class Request(dbus.service.Object):
    def __init__(self, bus, path, log):
        super().__init__(bus, path)
        self.path, self.log = path, log

    @dbus.service.method("org.freedesktop.portal.Request", in_signature="", out_signature="")
    def Close(self):
        self.log(f"close {self.path}")
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.bus, self.log, self.count, self.requests = bus, log, 0, []

    @dbus.service.method("org.freedesktop.portal.Inhibit", in_signature="sua{sv}",
                         out_signature="o", sender_keyword="sender")
    def Inhibit(self, window, flags, options, sender=None):
        if not flags & IDLE:
            raise dbus.exceptions.DBusException("org.freedesktop.portal.Error.InvalidArgument")
        self.count += 1
        path = f"/org/freedesktop/portal/desktop/request/{sender[1:].replace('.', '_')}/{self.count}"
        self.requests.append(Request(self.bus, path, self.log))
        self.log(f"inhibit {path} flags={int(flags)} window={window} "
                 f"reason={options.get('reason', '')}")
        return dbus.ObjectPath(path)


def main():
    DBusGMainLoop(set_as_default=True)
    with open(sys.argv[1], "a", buffering=1) as out:
        bus = dbus.SessionBus()
        name = dbus.service.BusName("org.freedesktop.portal.Desktop", bus)
        portal = Portal(bus, lambda line: out.write(line + "\n"))
        print("ready", flush=True)
        GLib.MainLoop().run()
        del name, portal


if __name__ == "__main__":
    sys.exit(main())

"""Run inside a private session bus (dbus-run-session): starts tumbler's
thumbnail service, asks it for the thumbnails of the URIs given, and prints
what it answered as one JSON object: {"ready": [...], "errors": [...]}.

The service and the client are the real ones: tumblerd and gdbus."""

import json
import subprocess
import sys

NAME = "org.freedesktop.thumbnails.Thumbnailer1"
PATH = "/org/freedesktop/thumbnails/Thumbnailer1"
TUMBLERD = "/usr/lib/x86_64-linux-gnu/tumbler-1/tumblerd"


def main(uris):
    service = subprocess.Popen([TUMBLERD], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                               text=True)
    monitor = None
    try:
        subprocess.run(["gdbus", "wait", "--session", "--timeout", "30", NAME], check=True,
                       timeout=40)
        # The service sends its signals to the caller alone: a monitor of the
        # bus sees them.
        monitor = subprocess.Popen(["dbus-monitor", "--session",
                                    f"type='signal',interface='{NAME}'"],
                                   stdout=subprocess.PIPE, text=True)
        # Its first lines say it is a monitor: no signal can be missed after them.
        for line in monitor.stdout:
            if "member=NameLost" in line:
                break
        listed = "[" + ", ".join(f"'{u}'" for u in uris) + "]"
        types = "[" + ", ".join("'video/x-flv'" for _ in uris) + "]"
        call = subprocess.run(["gdbus", "call", "--session", "--dest", NAME, "--object-path", PATH,
                               "--method", NAME + ".Queue", listed, types, "normal", "default",
                               "0"], check=True, capture_output=True, text=True, timeout=30)
        handle = call.stdout.strip().strip("(,)").split()[-1]
        ready, errors = [], []
        member, lines = None, []
        for line in monitor.stdout:
            if line.startswith("signal "):
                if member == "Ready":
                    ready.append(" ".join(lines))
                elif member == "Error":
                    errors.append(" ".join(lines))
                member = line.rsplit("member=", 1)[-1].strip()
                lines = []
            else:
                lines.append(line.strip())
            if member == "Finished" and lines == [f"uint32 {handle}"]:
                break
        print(json.dumps({"ready": ready, "errors": errors}))
    finally:
        if monitor:
            monitor.terminate()
            monitor.wait()
        service.terminate()
        service.wait()


if __name__ == "__main__":
    main(sys.argv[1:])

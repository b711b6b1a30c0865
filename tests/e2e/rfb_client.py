"""A small RFB (VNC) client: enough of the protocol to move a pointer, press
its buttons and type keys on a server such as wayvnc, which turns them into
a Wayland compositor's virtual pointer and keyboard. No framebuffer is read:
screenshots come from the compositor."""

import socket
import struct
import time

BUTTON_LEFT = 1
BUTTON_RIGHT = 4

# X keysyms for the keys the tests press.
KEYSYMS = {
    "Escape": 0xFF1B, "Return": 0xFF0D, "space": 0x0020, "Alt_L": 0xFFE9, "Control_L": 0xFFE3,
    "Shift_L": 0xFFE1, "Super_L": 0xFFEB,
    "Up": 0xFF52, "Down": 0xFF54, "Left": 0xFF51, "Right": 0xFF53,
}


class RfbError(RuntimeError):
    pass


class RfbClient:
    def __init__(self, host, port, timeout=20):
        deadline = time.monotonic() + timeout
        while True:
            try:
                self.sock = socket.create_connection((host, port), timeout=timeout)
                break
            except OSError:
                if time.monotonic() > deadline:
                    raise
                time.sleep(0.1)
        self._handshake()
        self.x = self.y = 0
        self.buttons = 0

    def _read(self, n):
        data = b""
        while len(data) < n:
            chunk = self.sock.recv(n - len(data))
            if not chunk:
                raise RfbError("the server closed the connection")
            data += chunk
        return data

    def _handshake(self):
        version = self._read(12)
        if not version.startswith(b"RFB 003."):
            raise RfbError("not an RFB server: %r" % version)
        self.sock.sendall(b"RFB 003.008\n")
        count = self._read(1)[0]
        if count == 0:
            length = struct.unpack(">I", self._read(4))[0]
            raise RfbError("refused: " + self._read(length).decode(errors="replace"))
        types = self._read(count)
        if 1 not in types:
            raise RfbError("the server wants authentication: %r" % list(types))
        self.sock.sendall(bytes([1]))
        if struct.unpack(">I", self._read(4))[0] != 0:
            raise RfbError("security handshake failed")
        self.sock.sendall(bytes([1]))  # shared
        self.width, self.height = struct.unpack(">HH", self._read(4))
        self._read(16)  # pixel format
        length = struct.unpack(">I", self._read(4))[0]
        self.name = self._read(length).decode(errors="replace")

    def pointer(self, x, y, buttons=None):
        if buttons is not None:
            self.buttons = buttons
        self.x, self.y = int(x), int(y)
        self.sock.sendall(struct.pack(">BBHH", 5, self.buttons, self.x, self.y))

    def move(self, x, y, steps=1, pause=0.02):
        """To (x, y) in steps, as a hand moves, with the buttons as they are."""
        x0, y0 = self.x, self.y
        for i in range(1, steps + 1):
            self.pointer(x0 + (x - x0) * i / steps, y0 + (y - y0) * i / steps)
            time.sleep(pause)

    def press(self, button=BUTTON_LEFT):
        self.pointer(self.x, self.y, self.buttons | button)

    def release(self, button=BUTTON_LEFT):
        self.pointer(self.x, self.y, self.buttons & ~button)

    def click(self, x, y, button=BUTTON_LEFT):
        self.move(x, y)
        time.sleep(0.05)
        self.press(button)
        time.sleep(0.05)
        self.release(button)

    def drag(self, start, end, steps=20):
        self.move(*start)
        time.sleep(0.05)
        self.press()
        time.sleep(0.1)
        self.move(*end, steps=steps, pause=0.03)
        time.sleep(0.1)
        self.release()

    def key(self, name, down=None):
        sym = KEYSYMS[name] if name in KEYSYMS else ord(name)
        for flag in ((1, 0) if down is None else ((1,) if down else (0,))):
            self.sock.sendall(struct.pack(">BBxxI", 4, flag, sym))
            time.sleep(0.03)

    def chord(self, *names):
        """Keys held in order and let go in reverse: ("Alt_L", "Return")."""
        for name in names:
            self.key(name, down=True)
        for name in reversed(names):
            self.key(name, down=False)

    def close(self):
        self.sock.close()

"""The X server's screen saver as its extension reports it (Xlib through
ctypes): whether the screen is blanked now."""

import ctypes
import ctypes.util

OFF, ON, DISABLED = 0, 1, 3


class _Info(ctypes.Structure):
    _fields_ = [("window", ctypes.c_ulong), ("state", ctypes.c_int), ("kind", ctypes.c_int),
                ("til_or_since", ctypes.c_ulong), ("idle", ctypes.c_ulong),
                ("event_mask", ctypes.c_ulong)]


_x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
_xss = ctypes.CDLL(ctypes.util.find_library("Xss"))
_x11.XOpenDisplay.restype = ctypes.c_void_p
_x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
_x11.XDefaultRootWindow.restype = ctypes.c_ulong
_x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
_x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
_xss.XScreenSaverQueryInfo.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_Info)]


class Display:
    def __init__(self, name):
        self._display = _x11.XOpenDisplay(name.encode())
        if not self._display:
            raise RuntimeError("cannot open display " + name)

    def state(self):
        """OFF, ON or DISABLED."""
        info = _Info()
        if not _xss.XScreenSaverQueryInfo(self._display, _x11.XDefaultRootWindow(self._display),
                                          ctypes.byref(info)):
            raise RuntimeError("no screen saver extension")
        return info.state

    def close(self):
        if self._display:
            _x11.XCloseDisplay(self._display)
            self._display = None

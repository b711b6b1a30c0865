"""Clips whose every picture carries its own frame number, and a reader of
that number from the screen.

A coded clip shows 20 vertical bands: the first always white, the second
always black (the references), then bit 0, 1, 2, ... of the frame number,
white for 1. The bands survive scaling and compression, so the number can be
read back from any row across the picture, quickly, straight from the X
server (a row of pixels through libX11, no screenshot file).
"""

import ctypes
import ctypes.util
import subprocess

BANDS = 20
BITS = BANDS - 2


def make_coded_flv(path, seconds, rate=25, size="640x360", codec="flv1", gop=None, extra=()):
    """A coded clip; a key frame every `gop` frames (10 s of them unless told)."""
    width, height = size.split("x")
    code = ("if(eq(X\\,0)\\,255\\,if(eq(X\\,1)\\,0\\,"
            "255*mod(floor(N/pow(2\\,X-2))\\,2)))")
    graph = (f"nullsrc=size={BANDS}x2:rate={rate}:duration={seconds},format=gray,"
             f"geq=lum='{code}',scale={width}:{height}:flags=neighbor,setsar=1,format=yuv420p")
    args = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-nostdin", "-y",
            "-f", "lavfi", "-i", graph, "-c:v", codec]
    args += ["-q:v", "2"] if codec == "flv1" else ["-preset", "ultrafast", "-qp", "10"]
    args += [*extra, "-g", str(gop or rate * 10), "-f", "flv", path]
    subprocess.run(args, check=True, timeout=600)
    return path


class _Funcs(ctypes.Structure):
    _fields_ = [("create_image", ctypes.c_void_p), ("destroy_image", ctypes.c_void_p),
                ("get_pixel", ctypes.c_void_p), ("put_pixel", ctypes.c_void_p),
                ("sub_image", ctypes.c_void_p), ("add_pixel", ctypes.c_void_p)]


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int), ("red_mask", ctypes.c_ulong),
                ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("f", _Funcs)]


class Screen:
    """Rows of pixels of an X display's root window."""

    def __init__(self, display):
        self.x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x11.XGetImage.restype = ctypes.POINTER(_XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                       ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                       ctypes.c_ulong, ctypes.c_int]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError(f"cannot open display {display}")
        self.root = self.x11.XDefaultRootWindow(self.display)

    def close(self):
        if self.display:
            self.x11.XCloseDisplay(self.display)
            self.display = None

    def row(self, x, y, width):
        """Luminances of width pixels from (x, y), 0 to 255."""
        return [(299 * r + 587 * g + 114 * b) // 1000 for r, g, b in self.rgb(x, y, width)]

    def rgb(self, x, y, width):
        """(red, green, blue) of width pixels from (x, y)."""
        image = self.x11.XGetImage(self.display, self.root, x, y, width, 1,
                                   ctypes.c_ulong(-1).value, 2)  # AllPlanes, ZPixmap
        if not image:
            return None
        try:
            im = image.contents
            if im.bits_per_pixel != 32:
                raise RuntimeError(f"{im.bits_per_pixel} bits a pixel")
            raw = ctypes.string_at(im.data, width * 4)
            # B G R x in memory on a little-endian server.
            return [(raw[i + 2], raw[i + 1], raw[i]) for i in range(0, len(raw), 4)]
        finally:
            destroy = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.POINTER(_XImage))(
                image.contents.f.destroy_image)
            destroy(image)

    def frame(self, x, y, width):
        """The frame number shown in a coded picture spanning [x, x + width) at
        row y, or None when the row holds no coded picture."""
        lum = self.row(x, y, width)
        if not lum or len(lum) < width:
            return None
        band = width / BANDS
        values = [lum[int((i + 0.5) * band)] for i in range(BANDS)]
        if values[0] < 170 or values[1] > 85:
            return None
        if any(85 < v < 170 for v in values):
            return None  # caught between two pictures, or something over it
        return sum(1 << i for i, v in enumerate(values[2:]) if v >= 170)


def shows_message(screen, left, top, right, bottom):
    """Whether the player's on-screen message is in the box: its accent
    stripe (a clear blue) and its light text, neither of which a coded
    picture has."""
    blue = bright = False
    for y in range(top, bottom, 2):
        for r, g, b in screen.rgb(left, y, right - left):
            blue = blue or (b > 200 and b - r > 120 and g < 180)
            bright = bright or (r > 200 and g > 200 and b > 200)
    return blue and bright

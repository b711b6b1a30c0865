"""Reads a context menu's picture: its item rows, and which of them are greyed.

The picture is turned into a binary PPM by ImageMagick and read here; a row of
pixels belongs to an item when it holds text that stands out from the menu's
background (the menu is dark, its text light). Enabled items are drawn in the
text colour, far from the background; greyed ones much closer to it.
"""

import os
import subprocess
import time
from dataclasses import dataclass

ENABLED_CONTRAST = 130  # luminance this far from the background: the text colour


@dataclass
class ItemRow:
    top: int
    bottom: int
    contrast: int

    @property
    def enabled(self):
        return self.contrast > ENABLED_CONTRAST


def read_ppm(path):
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], capture_output=True,
                          check=True, timeout=30).stdout
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    if fields[0] != b"P6" or int(fields[3]) != 255:
        raise ValueError("not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos:pos + width * height * 3]


def luminance_rows(path):
    width, height, pixels = read_ppm(path)
    rows = []
    for y in range(height):
        line = pixels[y * width * 3:(y + 1) * width * 3]
        rows.append([(299 * line[i] + 587 * line[i + 1] + 114 * line[i + 2]) // 1000
                     for i in range(0, len(line), 3)])
    return width, rows


def item_rows(path, margin=4):
    width, rows = luminance_rows(path)
    inner = [row[margin:width - margin] for row in rows]
    background = sorted(v for row in inner for v in row)[len(inner) * len(inner[0]) // 2]
    items = []
    current = None
    for y, row in enumerate(inner):
        marked = [abs(v - background) for v in row if abs(v - background) > 25]
        # A highlight or a line across most of the width is no text.
        if not marked or len(marked) > 0.6 * len(row):
            continue
        contrast = max(marked)
        if current and current.bottom == y - 1:
            current.bottom = y
            current.contrast = max(current.contrast, contrast)
        else:
            current = ItemRow(y, y, contrast)
            items.append(current)
    # Glyph rows of one item are close together; items are a row height apart.
    merged = []
    for item in items:
        if merged and item.top - merged[-1].bottom <= 3:
            merged[-1].bottom = item.bottom
            merged[-1].contrast = max(merged[-1].contrast, item.contrast)
        else:
            merged.append(item)
    return merged


def _others(session, *known):
    return [w for w in session.windows_of_program() if w not in known]


def _wait(predicate, timeout=10.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(0.05)
    return None


def _rows(session, menu):
    return item_rows(session.screenshot(os.path.join(session.root, "menu.png"), menu))


def _point_at(session, menu, row):
    x, y, _, _ = session.geometry(menu)
    session.xdotool("mousemove", str(x + 60), str(y + (row.top + row.bottom) // 2))


def choose_from_menu(session, window, position, inner=None, at=(320, 200), deeper=()):
    """Right-clicks the window at `at` and clicks item `position` of the menu
    (counting items only), or item `inner` of the sub-menu that item opens,
    or further down, item `deeper[0]` of the sub-menu that one opens, and so
    on. Returns the menu's item count."""
    session.xdotool("mousemove", "--window", str(window), str(at[0]), str(at[1]))
    session.xdotool("click", "3")
    menus = _wait(lambda: _others(session, window))
    if not menus:
        raise AssertionError("no menu appeared")
    menu = menus[0]
    time.sleep(0.3)
    rows = _rows(session, menu)
    row = rows[position]
    _point_at(session, menu, row)
    opened = [menu]
    for place in ([inner, *deeper] if inner is not None else []):
        subs = _wait(lambda: _others(session, window, *opened))
        if not subs:
            raise AssertionError("no sub-menu opened")
        time.sleep(0.4)
        sub_rows = _rows(session, subs[0])
        # Into the sub-menu along the item's own row, so the pointer never
        # crosses another item of the menu.
        sx, _, _, _ = session.geometry(subs[0])
        _, y, _, _ = session.geometry(menu)
        session.xdotool("mousemove", str(sx + 10), str(y + (row.top + row.bottom) // 2))
        menu, row = subs[0], sub_rows[place]
        opened.append(menu)
        _point_at(session, menu, row)
    time.sleep(0.4)
    session.xdotool("click", "1")
    if not _wait(lambda: _others(session, window) == [] or None):
        raise AssertionError("the menu stayed")
    return len(rows)


if __name__ == "__main__":
    import sys
    for r in item_rows(sys.argv[1]):
        print(r.top, r.bottom, r.contrast, "enabled" if r.enabled else "greyed")

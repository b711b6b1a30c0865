"""Reads a context menu's picture: its item rows, and which of them are greyed.

The picture is turned into a binary PPM by ImageMagick and read here; a row of
pixels belongs to an item when it holds text darker than the menu's
background, and to a separator when a line runs across most of the width.
Enabled items are drawn in the text colour, greyed ones much lighter.
"""

import subprocess
from dataclasses import dataclass

ENABLED_DARKNESS = 120  # luminance below this: drawn in the text colour


@dataclass
class ItemRow:
    top: int
    bottom: int
    darkest: int

    @property
    def enabled(self):
        return self.darkest < ENABLED_DARKNESS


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
    background = max(sorted(v for row in inner for v in row)[len(inner) * len(inner[0]) // 2], 1)
    items = []
    current = None
    for y, row in enumerate(inner):
        marked = [v for v in row if v < background - 25]
        separator = len(marked) > 0.6 * len(row)
        text = bool(marked) and not separator
        if text:
            darkest = min(marked)
            if current and current.bottom == y - 1:
                current.bottom = y
                current.darkest = min(current.darkest, darkest)
            else:
                current = ItemRow(y, y, darkest)
                items.append(current)
    # Glyph rows of one item are close together; items are a row height apart.
    merged = []
    for item in items:
        if merged and item.top - merged[-1].bottom <= 3:
            merged[-1].bottom = item.bottom
            merged[-1].darkest = min(merged[-1].darkest, item.darkest)
        else:
            merged.append(item)
    return merged


if __name__ == "__main__":
    import sys
    for r in item_rows(sys.argv[1]):
        print(r.top, r.bottom, r.darkest, "enabled" if r.enabled else "greyed")

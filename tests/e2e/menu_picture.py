"""Reads a context menu's picture: its item rows, and which of them are greyed.

The picture is turned into a binary PPM by ImageMagick and read here; a row of
pixels belongs to an item when it holds text that stands out from the menu's
background (the menu is dark, its text light). Enabled items are drawn in the
text colour, far from the background; greyed ones much closer to it.
"""

import subprocess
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


if __name__ == "__main__":
    import sys
    for r in item_rows(sys.argv[1]):
        print(r.top, r.bottom, r.contrast, "enabled" if r.enabled else "greyed")

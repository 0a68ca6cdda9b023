#!/usr/bin/env python3
"""Draws the application icon: a mast sending waves on a blue tile.

Writes src/res/icons/tolvane-assistant.png (32 x 32, compiled into the programs) and, for the
Windows resource file, a .ico that carries the same PNG; and tolvane-assistant-128.png for the
desktop's icon theme, the same drawing at 128 x 128 with edges as sharp as the small one's. Only the standard library is used, so the icon can be redrawn anywhere:
    python3 scripts/make-icon.py
"""
import math
import pathlib
import struct
import zlib

SIZE = 32  # the drawing's own units: every coordinate below is in them
DESKTOP_SIZE = 128
TILE_TOP = (38, 92, 170)
TILE_BOTTOM = (18, 48, 110)
WAVE = (255, 214, 90)
MAST = (245, 248, 252)


def blend(under, over, alpha):
    return tuple(round(u + (o - u) * alpha) for u, o in zip(under, over))


def coverage(distance, half_width, scale=1.0):
    """Anti-aliased coverage of a stroke whose centre line is `distance` away; `scale` pixels
    to a unit keep the soft edge one pixel wide at any size."""
    return max(0.0, min(1.0, (half_width - distance) * scale + 0.5))


def tile_alpha(x, y, scale):
    """Rounded square with a 6-pixel corner radius, softly edged."""
    radius, lo, hi = 6.0, 1.0, SIZE - 1.0
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return coverage(math.hypot(x - cx, y - cy), radius - 0.5, scale) if (cx, cy) != (x, y) else 1.0


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def wave_alpha(x, y, scale):
    """Three arcs on each side of the mast head, opening upwards and outwards."""
    hx, hy = 16.0, 12.0
    r = math.hypot(x - hx, y - hy)
    angle = math.degrees(math.atan2(hy - y, abs(x - hx)))  # 0 = sideways, 90 = straight up
    if not -35.0 <= angle <= 40.0:
        return 0.0
    return max(coverage(abs(r - ring), 0.9, scale) for ring in (5.0, 9.0, 13.0))


def mast_alpha(x, y, scale):
    legs = min(segment_distance(x, y, 16, 12, 11, 28), segment_distance(x, y, 16, 12, 21, 28))
    brace = segment_distance(x, y, 13, 22, 19, 22)
    head = math.hypot(x - 16, y - 12)
    return max(coverage(legs, 0.9, scale), coverage(brace, 0.7, scale),
               coverage(head, 2.0, scale))


def pixel(col, row, size):
    scale = size / SIZE
    x, y = (col + 0.5) / scale, (row + 0.5) / scale
    shade = blend(TILE_TOP, TILE_BOTTOM, y / SIZE)
    shade = blend(shade, WAVE, wave_alpha(x, y, scale))
    shade = blend(shade, MAST, mast_alpha(x, y, scale))
    return shade + (round(255 * tile_alpha(x, y, scale)),)


def png_bytes(size=SIZE):
    rows = b"".join(b"\x00" + bytes(c for col in range(size) for c in pixel(col, row, size))
                    for row in range(size))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def ico_bytes(png):
    # One image; Windows reads PNG data inside an icon directory entry.
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 32, len(png), 6 + 16)
    return directory + entry + png


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "src" / "res" / "icons"
    out.mkdir(parents=True, exist_ok=True)
    png = png_bytes()
    (out / "tolvane-assistant.png").write_bytes(png)
    (out / "tolvane-assistant.ico").write_bytes(ico_bytes(png))
    (out / "tolvane-assistant-128.png").write_bytes(png_bytes(DESKTOP_SIZE))


if __name__ == "__main__":
    main()

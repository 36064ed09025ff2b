"""Draws the web app's icons: a car parked in a marked bay, seen from above, on the game's
night-blue. Written as PNG with the standard library only.
  make_icons.py SITE
"""
import os
import struct
import sys
import zlib

BACKGROUND = (16, 32, 46)
ASPHALT = (44, 58, 72)
LINE = (236, 240, 244)
BODY = (245, 184, 61)
GLASS = (40, 70, 96)


def rounded_box(x, y, cx, cy, hw, hh, r):
    """Inside test of a rounded rectangle centred on (cx, cy)."""
    dx = max(abs(x - cx) - (hw - r), 0.0)
    dy = max(abs(y - cy) - (hh - r), 0.0)
    return abs(x - cx) <= hw and abs(y - cy) <= hh and dx * dx + dy * dy <= r * r


def colour_at(u, v):
    """The icon in unit coordinates (0..1 across, 0..1 down)."""
    if not rounded_box(u, v, 0.5, 0.5, 0.5, 0.5, 0.18):
        return None
    colour = BACKGROUND
    if rounded_box(u, v, 0.5, 0.5, 0.40, 0.40, 0.08):
        colour = ASPHALT
    # The bay: two side lines and an end line.
    for cx in (0.24, 0.76):
        if rounded_box(u, v, cx, 0.5, 0.025, 0.30, 0.01):
            colour = LINE
    if rounded_box(u, v, 0.5, 0.205, 0.285, 0.025, 0.01):
        colour = LINE
    # The car, nose toward the end line, with its windscreen and rear window.
    if rounded_box(u, v, 0.5, 0.53, 0.16, 0.25, 0.07):
        colour = BODY
    if rounded_box(u, v, 0.5, 0.43, 0.12, 0.05, 0.02) or rounded_box(u, v, 0.5, 0.69, 0.11, 0.035, 0.02):
        colour = GLASS
    return colour


def render(size, samples=3):
    rows = []
    for y in range(size):
        row = bytearray([0])  # PNG filter: none
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                for sx in range(samples):
                    c = colour_at((x + (sx + 0.5) / samples) / size, (y + (sy + 0.5) / samples) / size)
                    if c is not None:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 255
            n = samples * samples
            covered = acc[3] // 255
            if covered:
                row += bytes((acc[0] // covered, acc[1] // covered, acc[2] // covered, acc[3] // n))
            else:
                row += bytes((0, 0, 0, 0))
        rows.append(bytes(row))
    return b"".join(rows)


def write_png(path, size, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9))
                + chunk(b"IEND", b""))


def main():
    site = sys.argv[1]
    for size in (192, 512):
        path = os.path.join(site, f"icon-{size}.png")
        if not os.path.exists(path):
            write_png(path, size, render(size, 3 if size <= 192 else 2))


if __name__ == "__main__":
    main()

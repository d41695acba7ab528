#!/usr/bin/env python3
"""Draws the home-screen icon of the phone page: a drawn bow with its arrow
pointing up and to the right, over a sky-to-meadow ground.
Usage: icon.py SIZE OUT.png   (only the standard library; shapes are
distance fields, so every size has smooth edges)."""

import math
import struct
import sys
import zlib


def seg(px, py, ax, ay, bx, by):
    """Distance from p to the segment a-b."""
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def convex(px, py, pts):
    """Signed distance (inside < 0, exact on the edges) to a convex polygon
    given counter-clockwise."""
    d = -1e9
    for i in range(len(pts)):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % len(pts)]
        ex, ey = bx - ax, by - ay
        n = math.hypot(ex, ey)
        # outward normal of a counter-clockwise edge
        d = max(d, ((px - ax) * ey - (py - ay) * ex) / n)
    return d


def mix(c0, c1, t):
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def hexcolor(h):
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


SKY = hexcolor("#6ec3f4")
MEADOW = hexcolor("#3c9f4f")
DISC = hexcolor("#fff1c4")
WOOD = hexcolor("#7a4a22")
WOOD_LIGHT = hexcolor("#b37a3c")
STRING = hexcolor("#f7f1e3")
SHAFT = hexcolor("#f4e3c1")
HEAD = hexcolor("#dfe6ea")
FLETCH = hexcolor("#e23b3b")

# the bow and arrow, drawn pointing along +x around the centre, then turned
ANGLE = math.radians(40.0)
BOW_CX, BOW_R, BOW_SPAN = 0.36, 0.31, math.radians(64.0)
BOW_TIP_X = BOW_CX + BOW_R * math.cos(BOW_SPAN)
BOW_TIP_Y = BOW_R * math.sin(BOW_SPAN)
NOCK_X = 0.25


def bow_distance(x, y):
    """Distance to the bow's limb (an arc bulging toward +x)."""
    a = math.atan2(y, x - BOW_CX)
    if abs(a) <= BOW_SPAN:
        return abs(math.hypot(x - BOW_CX, y) - BOW_R)
    return min(math.hypot(x - BOW_TIP_X, y - BOW_TIP_Y), math.hypot(x - BOW_TIP_X, y + BOW_TIP_Y))


def limb_width(x, y):
    """The limb is thick at the grip and thin at the tips."""
    a = abs(math.atan2(y, x - BOW_CX)) / BOW_SPAN
    return 0.052 - 0.026 * min(1.0, a)


def shade(u, v, px):
    """Colour at unit coordinates (u right, v up); px is one pixel in units."""
    def cover(d):
        return max(0.0, min(1.0, 0.5 - d / px))

    col = mix(MEADOW, SKY, max(0.0, min(1.0, (v - 0.15) / 0.8)))
    col = mix(col, DISC, 0.55 * cover(math.hypot(u - 0.5, v - 0.53) - 0.36))

    # into the drawing's frame: centre at the origin, arrow along +x
    cu, cv = u - 0.5, v - 0.5
    ca, sa = math.cos(-ANGLE), math.sin(-ANGLE)
    x, y = cu * ca - cv * sa + 0.5, cu * sa + cv * ca
    if abs(y) > 0.42 or x < 0.08 or x > 0.95:
        return col

    # the string, pulled back to the nock
    d = min(seg(x, y, BOW_TIP_X, BOW_TIP_Y, NOCK_X, 0.0), seg(x, y, BOW_TIP_X, -BOW_TIP_Y, NOCK_X, 0.0)) - 0.007
    col = mix(col, STRING, cover(d))
    # the limb, with a lighter inner edge
    d = bow_distance(x, y) - limb_width(x, y) / 2
    col = mix(col, WOOD, cover(d))
    d = bow_distance(x - 0.012, y) - limb_width(x, y) / 5
    col = mix(col, WOOD_LIGHT, 0.8 * cover(d))
    # fletching, shaft and head
    for sign in (1.0, -1.0):
        fl = [(NOCK_X + 0.02, 0.0), (NOCK_X + 0.13, 0.0), (NOCK_X + 0.05, sign * 0.075), (NOCK_X - 0.015, sign * 0.075)]
        if sign < 0:
            fl.reverse()
        col = mix(col, FLETCH, cover(convex(x, y, fl)))
    col = mix(col, SHAFT, cover(seg(x, y, NOCK_X, 0.0, 0.80, 0.0) - 0.014))
    head = [(0.76, -0.055), (0.90, 0.0), (0.76, 0.055)]
    col = mix(col, HEAD, cover(convex(x, y, head)))
    return col


def png(size, rows):
    raw = b"".join(b"\x00" + bytes(r) for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: icon.py SIZE OUT.png")
    size = int(sys.argv[1])
    px = 1.0 / size
    rows = []
    for j in range(size):
        v = 1.0 - (j + 0.5) * px
        row = []
        for i in range(size):
            c = shade((i + 0.5) * px, v, px)
            row.extend(int(round(max(0.0, min(1.0, ch)) * 255)) for ch in c)
        rows.append(row)
    with open(sys.argv[2], "wb") as f:
        f.write(png(size, rows))


if __name__ == "__main__":
    main()

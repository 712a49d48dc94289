#!/usr/bin/env python3
"""Compares two folders of screenshots (PNG files of the same names) pixel by pixel.

A pixel that differs counts as an edge difference when its 3x3 neighbourhood in the first
picture is not of one colour (it lies on the edge of a shape or glyph), else as a flat
difference: a change of what the picture shows rather than of how an edge was smoothed.

    scripts/compare-screenshots.py BEFORE_DIR AFTER_DIR [--tolerance N]

Prints one line per picture and exits 1 when any picture has flat differences or differs in
size. Reads 8-bit RGB and RGBA PNG files (what the game writes) with the standard library only.
"""

import argparse
import os
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB or RGBA, not interlaced")
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(channels, stride):
                line[i] = (line[i] + line[i - channels]) & 255
        elif kind == 2:
            for i in range(stride):
                line[i] = (line[i] + prev[i]) & 255
        elif kind == 3:
            for i in range(stride):
                left = line[i - channels] if i >= channels else 0
                line[i] = (line[i] + ((left + prev[i]) >> 1)) & 255
        elif kind == 4:
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    pixels = [[tuple(row[x * channels:x * channels + 3]) for x in range(width)] for row in rows]
    return width, height, pixels


def compare(before, after, tolerance):
    w, h, a = before
    w2, h2, b = after
    if (w, h) != (w2, h2):
        return None
    edge = flat = 0
    worst = 0
    for y in range(h):
        for x in range(w):
            pa, pb = a[y][x], b[y][x]
            d = max(abs(pa[i] - pb[i]) for i in range(3))
            if d <= tolerance:
                continue
            worst = max(worst, d)
            neighbours = {a[j][i] for j in range(max(0, y - 1), min(h, y + 2))
                          for i in range(max(0, x - 1), min(w, x + 2))}
            if len(neighbours) > 1:
                edge += 1
            else:
                flat += 1
    return edge, flat, worst


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("before")
    parser.add_argument("after")
    parser.add_argument("--tolerance", type=int, default=2,
                        help="largest channel difference that counts as equal (default 2)")
    args = parser.parse_args()
    failed = False
    for name in sorted(os.listdir(args.before)):
        if not name.endswith(".png"):
            continue
        other = os.path.join(args.after, name)
        if not os.path.exists(other):
            print(f"{name}: missing in {args.after}")
            failed = True
            continue
        result = compare(read_png(os.path.join(args.before, name)), read_png(other),
                         args.tolerance)
        if result is None:
            print(f"{name}: sizes differ")
            failed = True
            continue
        edge, flat, worst = result
        print(f"{name}: {edge} edge pixels and {flat} flat pixels differ (largest {worst})")
        failed |= flat > 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())

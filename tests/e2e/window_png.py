#!/usr/bin/env python3
"""Reads a PNG with zlib alone and checks that a screenshot of a level shows a level.

usage: window_png.py level SHOT.png [WIDTHxHEIGHT] [--no-opponents]
       window_png.py sky SHOT.png      (little sky: a sliver at the top of the frame)
       window_png.py banner SHOT.png   (the gold GOAL! banner across the upper middle)
Prints one line per failed check and exits 1 if any failed.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, width, height, ctype = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise ValueError(f"{path}: only 8-bit RGB/RGBA, not interlaced (got depth {depth}, type {ctype})")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    bpp = 3 if ctype == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append([tuple(line[x * bpp:x * bpp + 3]) for x in range(width)])
        prev = line
    return width, height, rows


def is_pitch(p):
    r, g, b = p
    return g > r + 25 and g > b + 25


def check_level(path, size=(1280, 720), opponents=True):
    w, h, rows = read_png(path)
    failures = []
    if (w, h) != size:
        failures.append(f"size {w}x{h}, expected {size[0]}x{size[1]}")
    lower = [p for row in rows[h // 2:] for p in row[::2]]
    green = sum(map(is_pitch, lower)) / len(lower)
    if green < 0.6:
        failures.append(f"pitch colour covers {green:.0%} of the lower half (expected at least 60%)")
    colours = {(r >> 3, g >> 3, b >> 3) for row in rows[::3] for (r, g, b) in row[::3]}
    if len(colours) < 60:
        failures.append(f"only {len(colours)} distinct colours: a flat or empty picture")
    # The units: pixels that are neither pitch, sky, nor grey between the goal and the holder.
    band = [p for row in rows[int(h * 0.15):int(h * 0.5)] for p in row]
    figures = sum(1 for (r, g, b) in band
                  if not is_pitch((r, g, b)) and not (b > r + 40 and b > g) and max(r, g, b) - min(r, g, b) > 60)
    # The camera frames the whole pitch width, so figures are small: a level without opponents
    # shows about 120 such pixels (the side's own units), level 8 about 190, one with every kind
    # about 270.
    if opponents and figures < 160 * (w * h) / (1280 * 720):
        failures.append(f"only {figures} coloured pixels on the pitch ahead: no opponents drawn?")
    # Screen text is white (or gold) with a dark outline: rows crossing a line of text change
    # from outline to letter many times, unlike the single-stroke outline of a picture.
    text_rows = 0
    for row in rows:
        strokes, dark_seen = 0, -10
        for x, p in enumerate(row):
            if max(p) < 45:
                dark_seen = x
            elif min(p) > 200 or (p[0] > 200 and p[1] > 150 and p[2] < 90):
                if x - dark_seen <= 3:
                    strokes += 1
                    dark_seen = -10
        if strokes >= 6:
            text_rows += 1
    if text_rows < 8:  # a 28-unit line of text crosses about 30 rows at 1280 wide
        failures.append(f"no outlined text on screen ({text_rows} rows cross letters)")
    return failures


def check_sky(path):
    """The camera shows the play, not the sky: sky-blue pixels (bright, bluer than red and green)
    are a sliver of the frame, at its top."""
    w, h, rows = read_png(path)
    def is_sky(p):
        return p[2] > p[0] + 10 and p[2] > p[1] and sum(p) > 450
    samples = [(y, rows[y][x]) for y in range(0, h, 4) for x in range(0, w, 4)]
    sky = [y for y, p in samples if is_sky(p)]
    share = len(sky) / len(samples)
    if share > 0.06:
        return [f"{100 * share:.1f} % of the frame is sky"]
    # Rows mostly of sky (a blue shirt is not a sky), and how far down they reach.
    per_row = {}
    for y in sky:
        per_row[y] = per_row.get(y, 0) + 1
    sky_rows = [y for y, n in per_row.items() if n > 0.3 * (w // 4)]
    if sky_rows and max(sky_rows) > h * 0.2:
        return [f"rows of sky as low as row {max(sky_rows)} of {h}"]
    return []


def check_banner(path):
    """The end-of-play banner: a band of gold letters across the upper middle of the frame."""
    w, h, rows = read_png(path)
    band = rows[int(h * 0.25):int(h * 0.5)]
    gold = sum(1 for row in band for (r, g, b) in row if r > 215 and 160 < g < 230 and b < 110)
    if gold < 0.01 * w * h:
        return [f"only {gold} gold pixels where the banner stands"]
    return []


def main(argv):
    if len(argv) == 3 and argv[1] == "banner":
        failures = check_banner(argv[2])
        for f in failures:
            print(f)
        return 1 if failures else 0
    if len(argv) == 3 and argv[1] == "sky":
        failures = check_sky(argv[2])
        for f in failures:
            print(f)
        return 1 if failures else 0
    args = [a for a in argv[1:] if a != "--no-opponents"]
    if len(args) not in (2, 3) or args[0] != "level":
        print(__doc__)
        return 2
    size = tuple(int(v) for v in args[2].split("x")) if len(args) == 3 else (1280, 720)
    failures = check_level(args[1], size, opponents="--no-opponents" not in argv)
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

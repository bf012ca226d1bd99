#!/usr/bin/env python3
"""Reads a PNG with zlib alone (or a binary PPM) and checks that a screenshot of a level shows a level.

usage: window_png.py level SHOT.png [WIDTHxHEIGHT] [--no-opponents]
       window_png.py sky SHOT.png      (little sky: a sliver at the top of the frame)
       window_png.py banner SHOT.png   (the gold GOAL! banner across the upper part)
       window_png.py mates SHOT.png    (prints "X Y" under each blue-shirted unit on the pitch,
                                        left to right; the holder's line ends in " holder")
       window_png.py goal SHOT.png     (prints "X Y" inside the drawn goal mouth, just over its line)
Prints one line per failed check and exits 1 if any failed.
"""
import struct
import sys
import zlib


def read_ppm(data):
    """A binary PPM (what `import` writes fastest): "P6", width, height, 255, then RGB bytes."""
    fields, pos = [], 2
    while len(fields) < 3:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b"#":
            pos = data.index(b"\n", pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(int(data[pos:end]))
        pos = end
    width, height, top = fields
    if top != 255:
        raise ValueError("only 8-bit PPM")
    pix = data[pos + 1:]
    stride = width * 3
    rows = [[tuple(pix[y * stride + x * 3:y * stride + x * 3 + 3]) for x in range(width)] for y in range(height)]
    return width, height, rows


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"P6":
        return read_ppm(data)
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
    """The end-of-play banner: a band of gold letters across the upper part of the frame (over
    the stands: lower on a wide screen, higher on a tall one)."""
    w, h, rows = read_png(path)
    band = rows[int(h * 0.1):int(h * 0.5)]
    gold = sum(1 for row in band for (r, g, b) in row if r > 215 and 160 < g < 230 and b < 110)
    if gold < 0.01 * w * h:
        return [f"only {gold} gold pixels where the banner stands"]
    return []


def pitch_top(w, h, rows):
    """The first row, from the top, that is mostly grass: the stands and their blue shirts end there."""
    for y in range(h):
        if sum(1 for x in range(0, w, 4) if is_pitch(rows[y][x])) > 0.6 * (w // 4):
            return y
    return h


def find_mates(path):
    """Where the player's units stand: clusters of their blue shirts on the grass, each given by
    the point under its feet (the shirt is the top of the figure, its legs as long again)."""
    w, h, rows = read_png(path)
    def is_kit(p):
        r, g, b = p
        return b > 150 and b > r + 100 and b > g + 50
    top = pitch_top(w, h, rows)
    seen, found = set(), []
    for y in range(top, h):
        for x in range(w):
            if (x, y) in seen or not is_kit(rows[y][x]):
                continue
            stack, pts = [(x, y)], []
            seen.add((x, y))
            while stack:
                cx, cy = stack.pop()
                pts.append((cx, cy))
                # Neighbours up to two pixels away: an arm or a stripe does not split a shirt.
                for dx in range(-2, 3):
                    for dy in range(-2, 3):
                        nx, ny = cx + dx, cy + dy
                        if top <= ny < h and 0 <= nx < w and (nx, ny) not in seen and is_kit(rows[ny][nx]):
                            seen.add((nx, ny))
                            stack.append((nx, ny))
            if len(pts) < 25:
                continue
            xs, ys = [p[0] for p in pts], [p[1] for p in pts]
            found.append((sum(xs) // len(xs), max(ys) + (max(ys) - min(ys)), max(ys)))
    if not found:
        return None
    holder = max(found, key=lambda f: f[2])
    return [(x, min(y, h - 1), f == holder) for f in sorted(found) for x, y in [f[:2]]]


def find_goal(path):
    """The goal mouth: two upright white posts standing on the grass with the crossbar, a white
    row, joining their tops. The point returned is between them, a quarter of their height over
    the goal line, so a kick there comes down behind the line."""
    w, h, rows = read_png(path)
    def is_white(p):
        # Posts are white, shaded toward grey.
        return min(p) > 140 and max(p) - min(p) < 35
    def white_at(x, y):
        # A post seen from the side leans a little: a pixel either side continues it.
        return any(is_white(rows[y][c]) for c in (x - 1, x, x + 1) if 0 <= c < w)
    shortest = max(8, h // 80)
    # Per column, the longest white run whose foot stands on grass.
    uprights = []
    for x in range(w):
        best, run = None, 0
        for y in range(h):
            if white_at(x, y):
                run += 1
                continue
            if run >= shortest and is_pitch(rows[y][x]) and (not best or run > best[1] - best[0]):
                best = (y - run, y)
            run = 0
        if best:
            uprights.append((x, best[0], best[1]))
    # Neighbouring columns are one post.
    posts = []
    for x, top, foot in uprights:
        if posts and x - posts[-1][0][-1] <= 2:
            posts[-1][0].append(x)
            posts[-1][1] = min(posts[-1][1], top)
            posts[-1][2] = max(posts[-1][2], foot)
        else:
            posts.append([[x], top, foot])
    best = None
    for i, (xs_a, top_a, foot_a) in enumerate(posts):
        for xs_b, top_b, foot_b in posts[i + 1:]:
            xa, xb = sum(xs_a) // len(xs_a), sum(xs_b) // len(xs_b)
            if xb - xa < 15 or abs(foot_a - foot_b) > 0.04 * h:
                continue
            bar = min(top_a, top_b)
            # The crossbar: some row near the posts' tops that is white most of the way across.
            joined = any(sum(1 for x in range(xa, xb + 1) if white_at(x, y)) >= 0.8 * (xb - xa + 1)
                         for y in range(max(0, bar - 2), min(h, bar + 5)))
            if joined and (not best or xb - xa > best[1] - best[0]):
                best = (xa, xb, bar, max(foot_a, foot_b))
    if not best:
        return None
    xa, xb, bar, foot = best
    return (xa + xb) // 2, foot - max(2, (foot - bar) // 4)


def main(argv):
    if len(argv) == 3 and argv[1] in ("mates", "goal"):
        found = find_mates(argv[2]) if argv[1] == "mates" else find_goal(argv[2])
        if not found:
            print(f"no {'units' if argv[1] == 'mates' else 'goal'} found in {argv[2]}")
            return 1
        if argv[1] == "mates":
            for x, y, holder in found:
                print(f"{x} {y}{' holder' if holder else ''}")
        else:
            print(f"{found[0]} {found[1]}")
        return 0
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

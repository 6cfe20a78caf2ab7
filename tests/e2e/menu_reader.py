#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reads a menu screen of the game's window as a player does: Down lights
the next item (a white frame around it), so pressing it and looking at the
window after each press finds every item that can be chosen, in order, with
no knowledge of the layout. Nothing is chosen; only the lit item moves.

  menu_reader.py items WINDOW_ID [SECONDS]
      one line per item, top to bottom: x y width height of its frame in
      window pixels; exit 1 when the frames could not be read in SECONDS
  menu_reader.py frames SHOT.png X Y WIDTH HEIGHT
      the white frames in a region of a screenshot, one a line (region
      pixels)
  menu_reader.py amber SHOT.png X Y WIDTH HEIGHT
      x y width height around the titles' amber in the region (region
      pixels), or nothing
"""
import re
import struct
import subprocess
import sys
import time

# A frame's side is at least this long; the text's own strokes are shorter.
MIN_SIDE = 24
WHITE = 235
# Each press must show its new lit item within this long (a loaded machine
# may draw a frame a second or less).
STEP_SECONDS = 20
# A screen with more items than this is not a menu.
MAX_ITEMS = 40


def xwd_rgb(window):
    """The window's pixels as packed RGB, with its width and height."""
    raw = subprocess.run(["xwd", "-id", window, "-silent"], check=False, capture_output=True).stdout
    if len(raw) < 100:
        return None
    header_size = struct.unpack(">I", raw[0:4])[0]
    width, height = struct.unpack(">II", raw[16:24])
    byte_order = struct.unpack(">I", raw[28:32])[0]
    bits = struct.unpack(">I", raw[44:48])[0]
    stride = struct.unpack(">I", raw[48:52])[0]
    colors = struct.unpack(">I", raw[76:80])[0]
    data = raw[header_size + colors * 12:]
    if bits != 32 or len(data) < stride * height:
        return None
    r, g, b = (2, 1, 0) if byte_order == 0 else (1, 2, 3)
    rows = [data[y * stride:y * stride + 4 * width] for y in range(height)]
    flat = b"".join(rows)
    return (flat[r::4], flat[g::4], flat[b::4]), width, height


def png_rgb(path, x, y, width, height):
    out = subprocess.run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    return (out[0::3], out[1::3], out[2::3]), width, height


def mask(planes, test):
    """One byte a pixel, 1 where test(r, g, b) holds per channel tables."""
    result = None
    for plane, table in zip(planes, test):
        bits = int.from_bytes(plane.translate(table), "big")
        result = bits if result is None else result & bits
    return result.to_bytes(len(planes[0]), "big")


def frames(planes, width, height):
    """White rectangles (1 or 2 pixels thick) as (x, y, width, height)."""
    table = bytes(1 if v >= WHITE else 0 for v in range(256))
    white = mask(planes, (table, table, table))
    runs = {}
    for m in re.finditer(rb"\x01{%d,}" % MIN_SIDE, white):
        start = m.start()
        y = start // width
        end = min(m.end(), (y + 1) * width)
        if end - start >= MIN_SIDE:
            runs.setdefault((start - y * width, end - y * width), []).append(y)

    def column_white(x, top, bottom):
        return all(white[y * width + x] for y in range(top, bottom + 1))

    found = []
    for (x0, x1), ys in runs.items():
        ys.sort()
        used = set()
        for i, top in enumerate(ys):
            if top in used:
                continue
            # The nearest line below with the same ends, joined by two sides.
            for bottom in ys[i + 1:]:
                if bottom - top < 8:
                    continue
                if column_white(x0, top, bottom) and column_white(x1 - 1, top, bottom):
                    found.append((x0, top, x1 - x0, bottom - top + 1))
                    used.update(y for y in ys if top <= y <= bottom)
                    break
    return sorted(set(found), key=lambda f: (f[1], f[0]))


def amber_box(planes, width, height):
    """Around the largest patch of amber (the titles' and guides' 255, 217,
    89): rows of a good few such pixels close together, and within them the
    columns close together; a star of that colour nearby is left out."""
    red = bytes(1 if v >= 225 else 0 for v in range(256))
    green = bytes(1 if 185 <= v <= 245 else 0 for v in range(256))
    blue = bytes(1 if 50 <= v <= 130 else 0 for v in range(256))
    amber = mask(planes, (red, green, blue))
    counts = [amber[y * width:(y + 1) * width].count(1) for y in range(height)]
    rows = group([y for y in range(height) if counts[y] >= 3], 3)
    if not rows:
        return None
    rows = max(rows, key=lambda ys: sum(counts[y] for y in ys))
    columns = [0] * width
    for y in rows:
        line = amber[y * width:(y + 1) * width]
        for x in range(width):
            columns[x] += line[x]
    spans = group([x for x in range(width) if columns[x] >= 2], 12)
    if not spans:
        return None
    xs = max(spans, key=lambda span: sum(columns[x] for x in span))
    return xs[0], rows[0], xs[-1] - xs[0] + 1, rows[-1] - rows[0] + 1


def group(values, gap):
    """Sorted values cut where two lie more than gap apart."""
    groups = []
    for v in values:
        if groups and v - groups[-1][-1] <= gap:
            groups[-1].append(v)
        else:
            groups.append([v])
    return groups


def read_items(window, seconds):
    """Presses Down until the lit item comes round again; the frames that
    stay put throughout (a read-out's box) are not items."""
    deadline = time.time() + seconds

    def look():
        shot = xwd_rgb(window)
        return frozenset(frames(*shot)) if shot else None

    seen = [look()]
    if seen[0] is None:
        return None
    while len(seen) <= MAX_ITEMS:
        subprocess.run(["xdotool", "key", "Down"], check=False, capture_output=True)
        step_end = min(deadline, time.time() + STEP_SECONDS)
        while True:
            now = look()
            if now is not None and now != seen[-1]:
                break
            if time.time() >= step_end:
                return None
            time.sleep(0.1)
        if now in seen[1:]:
            break
        seen.append(now)
    else:
        return None
    fixed = frozenset.intersection(*seen)
    items = set()
    for s in seen:
        lit = s - fixed
        if len(lit) > 1:
            return None  # two frames changed at once: not a lit item
        items |= lit
    return sorted(items, key=lambda f: f[1])


def main():
    if len(sys.argv) >= 3 and sys.argv[1] == "items":
        seconds = float(sys.argv[3]) if len(sys.argv) > 3 else 120
        items = read_items(sys.argv[2], seconds)
        if not items:
            return 1
        for item in items:
            print(*item)
        return 0
    if len(sys.argv) == 7 and sys.argv[1] in ("frames", "amber"):
        x, y, width, height = map(int, sys.argv[3:7])
        shot = png_rgb(sys.argv[2], x, y, width, height)
        if sys.argv[1] == "frames":
            for f in frames(*shot):
                print(*f)
        else:
            box = amber_box(*shot)
            if box:
                print(*box)
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A test pilot that flies a real race through the window, as a player does:
it sees only screenshots of the game's window (taken through the X server)
and steers with the pointer and the throttle keys (xdotool). It knows nothing
of the world's state or its asteroids. It follows the amber gate marker (or
its edge arrow), eases off and turns aside when the danger band lights the
view's edges, and after a stop (the red flash) turns away before it throttles
up again. It counts gates by the cockpit's gate read-out changing.

  screen_pilot.py GAME FIELD SECONDS [--data DIR] [--json FILE]

Runs in the current environment (its own X server must be $DISPLAY, its user
folders private); prints one line of JSON with what it saw: the race's time
when it finished (from the field's record, written at the finish), the
field's par (the pilot's, from `--par`), dead stops, gates seen, seconds.
"""
import glob
import json
import os
import re
import struct
import subprocess
import sys
import time

W, H = 1024, 768
# The cockpit's read-outs take the bottom of the view; the marker is looked
# for above them, inside the edges where the danger band is drawn.
VIEW_BOTTOM = int(H * 0.86)
COCKPIT_LEFT, COCKPIT_RIGHT = int(W * 0.26), int(W * 0.68)
EDGE = 8
# The gate read-out ("1/8") under the throttle gauge.
GATE_TEXT = (298, 727, 328, 745)


def run(*args, **kw):
    return subprocess.run(list(args), check=False, capture_output=True, text=True, **kw)


def xdo(*args):
    subprocess.run(["xdotool", *args], check=False, capture_output=True)


class Frame:
    """One screenshot of the window, 32 bits a pixel."""

    def __init__(self, window):
        raw = subprocess.run(["xwd", "-id", window, "-silent"], check=False, capture_output=True).stdout
        self.ok = len(raw) > 100
        if not self.ok:
            return
        header_size = struct.unpack(">I", raw[0:4])[0]
        self.width, self.height = struct.unpack(">II", raw[16:24])
        byte_order = struct.unpack(">I", raw[28:32])[0]
        bits = struct.unpack(">I", raw[44:48])[0]
        self.stride = struct.unpack(">I", raw[48:52])[0]
        colors = struct.unpack(">I", raw[76:80])[0]
        self.data = raw[header_size + colors * 12:]
        self.ok = bits == 32 and len(self.data) >= self.stride * self.height
        # LSB first: blue, green, red in bytes 0, 1, 2.
        self.r, self.g, self.b = (2, 1, 0) if byte_order == 0 else (1, 2, 3)

    def rgb(self, x, y):
        i = y * self.stride + 4 * x
        d = self.data
        return d[i + self.r], d[i + self.g], d[i + self.b]


def is_marker(r, g, b):
    # The marker's amber (about 255, 215, 90), not the band's orange.
    return r > 200 and 170 < g < 235 and 40 < b < 150


def is_band(r, g, b):
    return r > 180 and 80 < g < 200 and b < 80


def is_red(r, g, b):
    return r > 150 and g < 70 and b < 70


def find_marker(frame):
    """The centre of the marker's amber pixels, or None."""
    xs = ys = n = 0
    for y in range(EDGE, H - EDGE, 3):
        row = y * frame.stride
        d = frame.data
        for x in range(EDGE, frame.width - EDGE, 3):
            if y > VIEW_BOTTOM and COCKPIT_LEFT < x < COCKPIT_RIGHT:
                continue
            i = row + 4 * x
            r = d[i + frame.r]
            if r <= 200:
                continue
            if is_marker(r, d[i + frame.g], d[i + frame.b]):
                xs += x
                ys += y
                n += 1
    return (xs / n, ys / n) if n >= 3 else None


def edge_share(frame, test):
    """How much of the view's outermost rows and columns pass the test."""
    hits = total = 0
    for x in range(20, frame.width - 20, 16):
        for y in (1, frame.height - 2):
            hits += test(*frame.rgb(x, y))
            total += 1
    for y in range(20, frame.height - 20, 16):
        for x in (1, frame.width - 2):
            hits += test(*frame.rgb(x, y))
            total += 1
    return hits / total


def stars_ahead(frame):
    """Bright points in the middle of the view: open space shows stars, a
    rock face close ahead (unlit, black) hides them."""
    n = 0
    d = frame.data
    for y in range(int(H * 0.36), int(H * 0.64), 2):
        row = y * frame.stride
        for x in range(int(W * 0.36), int(W * 0.64), 2):
            i = row + 4 * x
            if d[i] + d[i + 1] + d[i + 2] > 240:
                n += 1
    return n


def view_signature(frame):
    """A coarse look at the view, to see when nothing in it moves."""
    return [sum(frame.rgb(x, y)) // 24 for y in range(40, VIEW_BOTTOM, 37) for x in range(40, W - 40, 41)]


def gate_text_signature(frame):
    x0, y0, x1, y1 = GATE_TEXT
    bits = []
    for y in range(y0, y1):
        for x in range(x0, x1):
            r, g, b = frame.rgb(x, y)
            # The read-out's lavender, not the white and yellow of stars.
            bits.append(r > 140 and b > r + 35 and abs(r - g) < 8)
    return bits


def differing(a, b):
    return sum(1 for p, q in zip(a, b) if p != q)


class Pilot:
    def __init__(self, window):
        self.window = window
        self.throttle = 0  # fifths, as pressed
        self.stops = 0
        self.gates = 0
        self.red = False
        self.turn_away_until = 0.0
        self.away = (0.0, -1.0)
        self.dodge_until = 0.0
        self.dodges = 0
        self.signature = None
        self.pending = None
        self.held = 0
        self.seen = []
        self.open_sky = None
        self.view = None
        self.view_since = 0.0
        self.stills = 0
        self.samples = []
        self.recovering = False
        self.turn_away_from = 0.0
        self.creep_until = 0.0
        self.shots = os.environ.get("SCREEN_PILOT_SHOTS")
        self.last_shot = 0.0

    def press(self, key, times=1):
        for _ in range(times):
            xdo("key", "--window", self.window, key)

    def set_throttle(self, fifths):
        fifths = max(0, min(5, fifths))
        if fifths > self.throttle:
            self.press("w", fifths - self.throttle)
        elif fifths < self.throttle:
            self.press("s", self.throttle - fifths)
        self.throttle = fifths

    def point(self, dx, dy):
        """Pointer offset from the view's centre, each within -1..1."""
        dx = max(-1.0, min(1.0, dx))
        dy = max(-1.0, min(1.0, dy))
        xdo("mousemove", "--window", self.window, str(int(W / 2 + dx * W / 2 * 0.95)),
            str(int(H / 2 + dy * H / 2 * 0.95)))

    def count_gates(self, frame):
        # Stars and rocks pass behind the read-out's text; its own change is
        # a new text that holds for a while and differs in many pixels.
        signature = gate_text_signature(frame)
        if self.pending is not None and differing(signature, self.pending) <= 1:
            self.held += 1
        else:
            self.pending = signature
            self.held = 0
        if self.held == 8:
            # The count only rises: each text is new, unlike any seen before.
            if self.signature is None:
                self.seen.append(self.pending)
                self.signature = self.pending
            elif all(differing(self.pending, old) > 3 for old in self.seen) and sum(self.pending) > 12:
                self.gates += 1
                self.seen.append(self.pending)
                self.signature = self.pending

    def step(self, frame, now):
        self.count_gates(frame)
        if self.shots and now - self.last_shot > 1.5:
            self.last_shot = now
            subprocess.run(["import", "-window", self.window, os.path.join(self.shots, f"{now:.1f}.png")],
                           check=False, capture_output=True)
        stars = stars_ahead(frame)
        if self.open_sky is None:
            self.samples.append(stars)
            if len(self.samples) >= 10:
                self.open_sky = max(8, sorted(self.samples)[len(self.samples) // 2])
        blocked = self.open_sky is not None and stars < 0.2 * self.open_sky
        red = edge_share(frame, is_red) > 0.3
        # A view that stands still for two seconds is a ship at rest: the
        # throttle is down (a stop missed between looks, or none set yet).
        view = view_signature(frame)
        if self.view is None or differing(view, self.view) > 3:
            self.view = view
            self.view_since = now
        elif now - self.view_since > 2.0 and not self.recovering:
            self.view_since = now
            self.stills += 1
            self.throttle = 0
            red = True
            self.red = False
        if red and not self.red:
            # A dead stop: the throttle is down to nothing. Turn away, a
            # different way each time, until the middle of the view shows
            # open space again, before going on.
            self.stops += 1
            self.throttle = 0
            ways = [(0.0, -1.0), (1.0, 0.0), (0.0, 1.0), (-1.0, 0.0)]
            self.away = ways[self.stops % 4]
            self.turn_away_from = now
            self.recovering = True
        self.red = red
        if self.recovering:
            turned = now - self.turn_away_from
            if turned < 0.6 or (blocked and turned < 5.0):
                self.point(*self.away)
                return
            # Creep out straight before following the marker again.
            self.recovering = False
            self.creep_until = now + 1.2
            self.set_throttle(1)
        if now < self.creep_until:
            self.point(0.0, 0.0)
            return
        band = edge_share(frame, is_band) > 0.3
        marker = find_marker(frame)
        if band and now >= self.dodge_until:
            # Something is close ahead: slow down and turn aside for a moment.
            self.dodges += 1
            self.dodge_until = now + 0.6
            self.set_throttle(min(self.throttle, 2))
            ways = [(0.9, -0.9), (-0.9, -0.9), (0.9, 0.9), (-0.9, 0.9)]
            self.away = ways[self.dodges % 4]
        if now < self.dodge_until:
            self.point(*self.away)
            return
        if marker is None:
            # Nothing to follow yet (the marker hides behind a card): hold on.
            self.point(0.0, 0.0)
            self.set_throttle(max(self.throttle, 2))
            return
        dx = (marker[0] - W / 2) / (W / 2)
        dy = (marker[1] - H / 2) / (H / 2)
        off = max(abs(dx), abs(dy))
        # Turn hard onto a marker far off; gently when it is near the centre.
        gain = 2.5 if off > 0.3 else 1.6
        self.point(dx * gain, dy * gain)
        # Off screen (the arrow at an edge), slower turns tighter.
        self.set_throttle(1 if off > 0.85 else (2 if off > 0.5 else 3))


def find_window(seconds=30):
    end = time.time() + seconds
    while time.time() < end:
        for line in run("xwininfo", "-root", "-tree").stdout.splitlines():
            if '"Vortlane"' in line:
                return line.split()[0]
        time.sleep(0.2)
    return None


def record_of(data_home, code):
    paths = glob.glob(os.path.join(data_home, "vortlane", "records", code.replace("-", "")[:8] + "*.json"))
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                return json.load(f)
        except (OSError, ValueError):
            pass
    return None


def main():
    args = sys.argv[1:]
    if len(args) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    game, code, seconds = args[0], args[1], float(args[2])
    extra = []
    out_json = None
    if "--data" in args:
        extra = ["--data", args[args.index("--data") + 1]]
    if "--json" in args:
        out_json = args[args.index("--json") + 1]
    data_home = os.environ["XDG_DATA_HOME"]

    par = run(game, *extra, "--par", code)
    m = re.search(r"\((\d+) ms\)", par.stdout)
    par_ms = int(m.group(1)) if m else 0

    log = open(os.path.join(os.environ.get("TMPDIR", "/tmp"), f"screen-pilot-{os.getpid()}.log"), "w")
    proc = subprocess.Popen([game, *extra, "--windowed", "--field", code], stdout=log, stderr=log)
    result = {"field": code, "par_ms": par_ms, "finished": False}
    try:
        window = find_window()
        if window is None:
            result["error"] = "no window"
            return 1
        pilot = Pilot(window)
        pilot.point(0.0, 0.0)
        time.sleep(1.0)
        # The count is running: set the throttle the race starts with.
        pilot.set_throttle(3)
        start = time.time() + 2.5
        while time.time() < start:
            time.sleep(0.1)
        looks = 0
        while time.time() - start < seconds and proc.poll() is None:
            frame = Frame(window)
            if not frame.ok:
                time.sleep(0.1)
                continue
            looks += 1
            pilot.step(frame, time.time())
            if looks % 10 == 0:
                record = record_of(data_home, code)
                if record and record.get("finishes", 0) >= 1:
                    result["finished"] = True
                    result["time_ms"] = record.get("best_ms", 0)
                    break
        flown = time.time() - start
        result.update({"seconds": round(flown, 1), "stops": pilot.stops, "gates_seen": pilot.gates, "dodges": pilot.dodges, "stills": pilot.stills,
                       "stops_per_minute": round(pilot.stops / max(flown, 1.0) * 60.0, 2), "looks": looks})
        if result["finished"] and par_ms > 0:
            result["ratio"] = round(result["time_ms"] / par_ms, 3)
    finally:
        proc.terminate()
        try:
            proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            proc.kill()
        line = json.dumps(result)
        print(line)
        if out_json:
            with open(out_json, "w", encoding="utf-8") as f:
                f.write(line + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""A test pilot that flies a real race through the window, as a player does:
it sees only screenshots of the game's window (taken through the X server)
and steers with the pointer and the throttle keys (xdotool). It knows nothing
of the world's state or its asteroids. It follows the racing line's beads
(or, with none in sight, the gate marker and its edge arrow); when the
warning band lights the view's edges it eases off and turns the way the
warning's chevron points; after a dead stop (the red flash) it turns on the
spot toward the chevron before it throttles up again. It counts gates by
reading the digit of the cockpit's gate read-out ("3/8").

  screen_pilot.py GAME FIELD SECONDS [--data DIR] [--json FILE]

Runs in the current environment (its own X server must be $DISPLAY, its user
folders private); prints one line of JSON with what it saw: the race's time
when it finished (from the field's record, written at the finish), the
field's par (the pilot's, from `--par`), dead stops (red flashes, and still
views where a flash was missed), gates read, misread digits, seconds.
"""
import glob
import json
import os
import re
import struct
import subprocess
import sys
import time

# Where things are is read relative to the window; the default window is
# 1024 x 768, the size the read-out's digits below were taken at.
BASE_W, BASE_H = 1024, 768
EDGE = 8

# The cockpit's read-outs across the bottom: speed and distance, the gate
# count, the instruments, the clock and the last split. Nothing to steer by
# is looked for there.
COCKPIT_TOP = 0.88
COCKPIT_LEFT, COCKPIT_RIGHT = 0.25, 0.76

# The gate read-out ("3/8") under the speed: its first digit's cell, at the
# default window size (scaled for another).
GATE_DIGIT = (302, 732, 8, 8)
# The read-out's digits (its font at the default size, as the ink test below
# sees it over the dark sky), one row a string.
DIGITS = {
    1: ["...##...", ".####...", "...##...", "...##...", "...##...", "...##...", "...##...", ".######."],
    2: ["..####..", ".#...#..", ".....#..", "....##..", "...##...", "..##....", ".##.....", ".#####.."],
    3: ["..####..", ".#...#..", ".....#..", "...##...", ".....#..", ".....##.", ".#...#..", "..####.."],
    4: ["....##..", "...###..", "..####..", "..#.##..", ".#..##..", ".######.", "....##..", "....##.."],
    5: [".#####..", ".#......", ".#......", ".#####..", ".....#..", ".....##.", ".#...#..", "..####.."],
    6: ["..####..", ".##..#..", ".#......", ".#####..", ".##..#..", ".#...##.", ".##..#..", "..####.."],
    7: [".######.", ".....#..", "....#...", "....#...", "...#....", "...#....", "...#....", "..##...."],
    8: ["..####..", ".#...#..", ".#...#..", "..####..", ".#...#..", ".#...##.", ".#...#..", "..####.."],
}


def folders_are_private():
    """The pilot runs --par and races, which write records: only into folders
    of its own under the temporary folder (play_common.sh's play_begin makes
    them), never the player's."""
    tmp = os.path.realpath(os.environ.get("TMPDIR", "/tmp"))
    for name in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"):
        path = os.environ.get(name)
        if not path or not os.path.realpath(path).startswith(tmp + os.sep):
            print(f"screen_pilot: {name} must be a private folder under {tmp}", file=sys.stderr)
            return False
    return True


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
        self.ok = bits == 32 and len(self.data) >= self.stride * self.height and self.width > 64
        # LSB first: blue, green, red in bytes 0, 1, 2.
        self.r, self.g, self.b = (2, 1, 0) if byte_order == 0 else (1, 2, 3)

    def rgb(self, x, y):
        i = y * self.stride + 4 * x
        d = self.data
        return d[i + self.r], d[i + self.g], d[i + self.b]

    def in_cockpit(self, x, y):
        return y > COCKPIT_TOP * self.height and COCKPIT_LEFT * self.width < x < COCKPIT_RIGHT * self.width


def is_marker(r, g, b):
    # The gate marker's amber (about 230, 200, 85), not the warning's orange
    # (its bracket and band: green about two thirds of red, hardly any blue).
    return r > 200 and 170 < g < 235 and 40 < b < 150


def is_band(r, g, b):
    return r > 180 and 80 < g < 200 and b < 80


def is_red(r, g, b):
    return r > 150 and g < 70 and b < 70


def scan(frame):
    """One pass over the view: the marker's centre, and the racing line's
    beads (pale green diamonds, or their arrow at an edge) as a centre that
    leans toward the brighter, nearer ones. Each is None when not seen."""
    mx = my = mn = 0
    bx = by = bw = 0.0
    d = frame.data
    ro, go, bo = frame.r, frame.g, frame.b
    w, h = frame.width, frame.height
    top = COCKPIT_TOP * h
    left, right = COCKPIT_LEFT * w, COCKPIT_RIGHT * w
    for y in range(EDGE, h - EDGE, 2):
        row = y * frame.stride
        low = y > top
        for x in range(EDGE, w - EDGE, 2):
            i = row + 4 * x
            g = d[i + go]
            if g < 60:
                continue
            if low and left < x < right:
                continue
            r = d[i + ro]
            b = d[i + bo]
            if r > 200:
                if 170 < g < 235 and 40 < b < 150:
                    mx += x
                    my += y
                    mn += 1
            elif 0.3 * g < r < 0.62 * g and 0.45 * g < b < 0.78 * g:
                # The line's colour (115, 255, 150) dimmed; the cockpit's own
                # green has no red in it.
                weight = (g - 40) ** 2
                bx += x * weight
                by += y * weight
                bw += weight
    marker = (mx / mn, my / mn) if mn >= 3 else None
    beads = (bx / bw, by / bw) if bw > 3 * 60.0 ** 2 else None
    return marker, beads


def find_chevron(frame):
    """The warning's white chevron round the view's centre: its offset from
    the centre, as a unit direction, or None."""
    w, h = frame.width, frame.height
    cx, cy = w // 2, h // 2
    inner, outer = (0.05 * h) ** 2, (0.19 * h) ** 2
    reach = int(0.19 * h)
    d = frame.data
    ro, go, bo = frame.r, frame.g, frame.b
    sx = sy = n = 0
    for y in range(cy - reach, cy + reach, 2):
        row = y * frame.stride
        for x in range(cx - reach, cx + reach, 2):
            i = row + 4 * x
            g = d[i + go]
            if g < 215:
                continue
            r, b = d[i + ro], d[i + bo]
            if r > 195 and b > 195 and abs(r - b) < 30:
                q = (x - cx) ** 2 + (y - cy) ** 2
                if inner < q < outer:
                    sx += x - cx
                    sy += y - cy
                    n += 1
    if n < 15:
        return None
    length = (sx * sx + sy * sy) ** 0.5
    return (sx / length, sy / length) if length > 0 else None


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


def view_signature(frame):
    """A coarse look at the view, to see when nothing in it moves."""
    w, h = frame.width, frame.height
    return [sum(frame.rgb(x, y)) // 24 for y in range(40, int(COCKPIT_TOP * h), h // 20) for x in range(40, w - 40, w // 25)]


def read_gate_digit(frame):
    """The digit the gate read-out shows (the gate flown for, 1 to 8), or
    None when the cell matches no digit well (a star or rock behind it)."""
    x0, y0, cw, ch = GATE_DIGIT
    sx, sy = frame.width / BASE_W, frame.height / BASE_H
    ink = []
    for row in range(ch):
        for col in range(cw):
            r, g, b = frame.rgb(int((x0 + col) * sx), int((y0 + row) * sy))
            # The read-out's lavender, even anti-aliased; not white stars.
            ink.append(b > 90 and b > r + 12)
    scores = []
    for digit, rows in DIGITS.items():
        bits = [c == "#" for line in rows for c in line]
        scores.append((sum(p != q for p, q in zip(ink, bits)), digit))
    scores.sort()
    (best, digit), (second, _) = scores[0], scores[1]
    return digit if best <= 7 and second - best >= 3 else None


def differing(a, b):
    return sum(1 for p, q in zip(a, b) if p != q)


class Pilot:
    def __init__(self, window):
        self.window = window
        self.width, self.height = BASE_W, BASE_H
        self.throttle = 0  # fifths, as pressed
        self.stops = 0
        self.armed = False  # throttled up since the last stop
        self.red = False
        self.digit = None
        self.digit_seen = None
        self.digit_held = 0
        self.gates = 0
        self.misreads = 0
        self.recovering = False
        self.recover_from = 0.0
        self.away = (0.0, -1.0)
        self.dodges = 0
        self.warned = False
        self.aside_since = 0.0
        self.turning_in = False
        self.dodge = (0.0, 0.0)
        self.dodge_until = 0.0
        self.view = None
        self.view_since = 0.0
        self.stills = 0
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
            self.armed = True
        elif fifths < self.throttle:
            self.press("s", self.throttle - fifths)
        self.throttle = fifths

    def point(self, dx, dy):
        """Pointer offset from the view's centre, each within -1..1."""
        dx = max(-1.0, min(1.0, dx))
        dy = max(-1.0, min(1.0, dy))
        w, h = self.width, self.height
        xdo("mousemove", "--window", self.window, str(int(w / 2 + dx * w / 2 * 0.95)),
            str(int(h / 2 + dy * h / 2 * 0.95)))

    def count_gates(self, frame):
        # The read-out names the gate flown for; a gate is counted when it
        # reads the next number for a few looks running. Any other steady
        # reading is a misread, kept to report.
        digit = read_gate_digit(frame)
        if digit is not None and digit == self.digit_seen:
            self.digit_held += 1
        else:
            self.digit_seen = digit
            self.digit_held = 0
        if digit is None or self.digit_held != 4:
            return
        if self.digit is None:
            self.digit = digit
        elif digit == self.digit + 1:
            self.digit = digit
            self.gates += 1
        elif digit != self.digit:
            self.misreads += 1

    def toward(self, target, frame):
        dx = (target[0] - frame.width / 2) / (frame.width / 2)
        dy = (target[1] - frame.height / 2) / (frame.height / 2)
        return dx, dy

    def step(self, frame, now):
        self.width, self.height = frame.width, frame.height
        self.count_gates(frame)
        if self.shots and now - self.last_shot > 1.5:
            self.last_shot = now
            subprocess.run(["import", "-window", self.window, os.path.join(self.shots, f"{now:.1f}.png")],
                           check=False, capture_output=True)
        red = edge_share(frame, is_red) > 0.3
        band = edge_share(frame, is_band) > 0.3
        # A view that stands still for two seconds is a ship at rest: the
        # throttle is down (a stop missed between looks, or none set yet).
        view = view_signature(frame)
        stood = False
        if self.view is None or differing(view, self.view) > 3:
            self.view = view
            self.view_since = now
        elif now - self.view_since > 2.0 and not self.recovering:
            self.view_since = now
            self.stills += 1
            stood = True
        if (red and not self.red and self.armed) or stood:
            # A refused step: the ship stands and its throttle is at nothing.
            # Only one stop a throttle-up: the red fades over several looks.
            if not stood:
                self.stops += 1
            self.armed = False
            self.throttle = 0
            self.recovering = True
            self.recover_from = now
            self.turning_in = False
            self.aside_since = now + 3.0
            ways = [(0.0, -1.0), (1.0, 0.0), (0.0, 1.0), (-1.0, 0.0)]
            self.away = ways[(self.stops + self.stills) % 4]
        self.red = red
        chevron = find_chevron(frame) if band else None
        if self.recovering:
            # Turn on the spot toward the open way the chevron shows (or a
            # new way each time when it shows none) until the warning is
            # gone or a while has passed; then creep out.
            turned = now - self.recover_from
            if chevron is not None:
                self.away = chevron
            if turned < 0.5 or (band and turned < 3.0):
                self.point(self.away[0], self.away[1])
                return
            self.recovering = False
            self.creep_until = now + 0.8
            self.set_throttle(1)
        if now < self.creep_until:
            self.point(self.away[0] * 0.3, self.away[1] * 0.3)
            return
        marker, beads = scan(frame)
        if band:
            # Something is close ahead: ease off and turn the chevron's way.
            if not self.warned:
                self.dodges += 1
            self.warned = True
            self.set_throttle(min(self.throttle, 2) if self.throttle else 1)
            if chevron is not None:
                self.point(chevron[0], chevron[1])
                # Keep turning that way a moment after the warning goes, or
                # the line pulls the ship straight back onto the rock.
                self.dodge = chevron
                self.dodge_until = now + 0.4
                return
        else:
            self.warned = False
        if now < self.dodge_until:
            self.point(self.dodge[0], self.dodge[1])
            return
        target = beads if beads is not None else marker
        if target is None:
            # Nothing to follow yet (the marker hides behind a card): hold on.
            self.point(0.0, 0.0)
            self.set_throttle(max(self.throttle, 2))
            return
        dx, dy = self.toward(target, frame)
        off = max(abs(dx), abs(dy))
        # Turn hard onto a target far off; gently when it is near the centre.
        gain = 2.5 if off > 0.3 else 1.8
        self.point(dx * gain, dy * gain)
        # A target that stays well off the centre for long is one the ship
        # circles (too fast to turn inside it): stop and turn onto it.
        if off < 0.5 or self.aside_since == 0.0:
            self.aside_since = now
        if self.turning_in:
            if off < 0.15:
                self.turning_in = False
                self.aside_since = now
            else:
                return
        elif now - self.aside_since > 4.0:
            self.turning_in = True
            self.set_throttle(0)
            return
        if band:
            return
        # Off screen (an arrow at an edge), slower turns tighter.
        self.set_throttle(1 if off > 0.85 else (2 if off > 0.5 else (3 if off > 0.25 else 4)))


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
    if not folders_are_private():
        return 2
    data_home = os.environ["XDG_DATA_HOME"]

    par = run(game, *extra, "--par", code)
    m = re.search(r"\((\d+) ms\)", par.stdout)
    par_ms = int(m.group(1)) if m else 0

    # The game's log beside its user folders, which the caller removes.
    log_path = os.path.join(os.environ["HOME"], f"screen-pilot-{os.getpid()}.log")
    log = open(log_path, "w")
    proc = subprocess.Popen([game, *extra, "--windowed", "--field", code], stdout=log, stderr=log)
    result = {"field": code, "par_ms": par_ms, "finished": False}
    try:
        window = find_window(60)
        if window is None:
            with open(log_path, encoding="utf-8", errors="replace") as f:
                result["error"] = "no window; the game said: " + f.read()[-400:]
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
        # A still view is a stop the red flash was missed for: both count.
        stops = pilot.stops + pilot.stills
        result.update({"seconds": round(flown, 1), "stops": stops, "flashes": pilot.stops, "stills": pilot.stills,
                       "gates_seen": pilot.gates, "gate_read": pilot.digit, "misreads": pilot.misreads,
                       "dodges": pilot.dodges, "stops_per_minute": round(stops / max(flown, 1.0) * 60.0, 2),
                       "looks": looks})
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

#!/bin/bash
# SPDX-License-Identifier: MIT
# A whole race on a real field at the default density, through the real
# program in a window on a private X server: the par pilot flies the field
# without a window (--par), then a race starts on it and shows its start card
# with the par, `r` restarts it at once, and the pilot's inputs fly it to the
# finish (--autopilot, twice as fast), where the end screen shows the
# medal. Checked on screenshots and on the field's record.
#   play_with_pilot.sh PATH_TO_VORTLANE [DATA_DIR]
# Screenshots are kept in $E2E_SHOTS (default: a temporary folder).
set -u

game=$1
data=${2:-}
code=0000-002T
work=$(mktemp -d "${TMPDIR:-/tmp}/vortlane-pilot.XXXXXX")
shots=${E2E_SHOTS:-$work/shots}
mkdir -p "$shots" "$work/config" "$work/data"

xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -z "${E2E_SHOTS:-}" ] && [ "${E2E_KEEP:-0}" = 0 ] && rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
die() { echo "FAIL: $*"; [ -f "$work/game.log" ] && cat "$work/game.log"; exit 1; }

export XDG_CONFIG_HOME="$work/config"
export XDG_DATA_HOME="$work/data"
export SDL_AUDIODRIVER=dummy
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
args=()
[ -n "$data" ] && args+=(--data "$data")
record="$work/data/vortlane/records/$(echo $code | tr -d -)-"
field() {
    python3 -c 'import glob,json,sys; d=json.load(open(glob.glob(sys.argv[1]+"*.json")[0])); print(eval(sys.argv[2], {}, {"r": d}))' \
        "$record" "$1" 2>/dev/null
}

# --- The pilot flies the field headless; its recording verifies.
"$game" "${args[@]}" --par $code --out "$work/par.vlreplay" >"$work/par.txt" 2>&1 ||
    die "the pilot did not finish $code: $(cat "$work/par.txt")"
par_ms=$(field 'r["par"]["ms"]')
[ -n "$par_ms" ] && pass "the par ($par_ms ms) is in the field's record" || die "no par in the record"
"$game" "${args[@]}" --replay "$work/par.vlreplay" --verify >"$work/verify.txt" 2>&1 &&
    pass "the pilot's recording verifies" || fail "the pilot's recording does not verify: $(cat "$work/verify.txt")"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || die "Xvfb did not start"
export DISPLAY=":$(head -n1 "$work/display")"

"$game" "${args[@]}" --windowed --field $code --autopilot "$work/par.vlreplay" --autopilot-speed 2 \
    >"$work/game.log" 2>&1 &
game_pid=$!
wx=""
for _ in $(seq 200); do
    line=$(xwininfo -root -tree 2>/dev/null | grep '"Vortlane"' | head -n1)
    if [ -n "$line" ]; then
        pos=$(echo "$line" | grep -o '[0-9]*x[0-9]*+[0-9]*+[0-9]*' | head -n1)
        pos=${pos#*+}
        wx=${pos%%+*}
        wy=${pos#*+}
        break
    fi
    sleep 0.1
done
[ -n "$wx" ] || die "no game window appeared"
W=1024
H=768
shot() { import -window root "$shots/$1.png"; }
# Bright pixels (text) in a region of the screenshot named $1, in window pixels: x y width height.
bright() {
    convert "$shots/$1.png" -crop "$4x$5+$((wx + $2))+$((wy + $3))" +repage -colorspace Gray \
        -threshold 50% -format '%[fx:round(mean*w*h)]' info:
}
wait_until() {
    local seconds=$1 name=$2
    shift 2
    local end=$((SECONDS + seconds))
    while :; do
        shot "$name"
        "$@" && return 0
        [ $SECONDS -ge $end ] && return 1
        sleep 0.3
    done
}
# The start card stands from 60 % of the height, centred; the end screen's
# items from mid-height at the centre line.
card_region="$((W / 4)) $((H * 6 / 10)) $((W / 2)) 110"
card_shown() { [ "$(bright "$1" $card_region)" -gt 300 ]; }
card_gone() { [ "$(bright "$1" $card_region)" -lt 100 ]; }
end_region="$((W / 2)) $((H / 2)) 400 400"
# The finish is in the record as the end screen is built.
end_shown() { [ "$(field 'r["finishes"]')" = "1" ] && [ "$(bright "$1" $end_region)" -gt 600 ]; }
# The medal line, the ninth item, 40 pixels apart from mid-height.
medal_region="$((W / 2)) $((H / 2 + 40 * 8)) 300 30"

wait_until 30 card1 card_shown card1 && pass "the start card shows the field and its par" || fail "no start card"

# --- r restarts the race on the same field at once (the card lasts six
# seconds of race, three seconds here).
sleep 1
xdotool key r
wait_until 5 after_retry card_shown after_retry && pass "the restarted race shows its start card" ||
    fail "no start card after r"
attempts=$(field 'r["attempts"]')
[ "$attempts" = "2" ] && pass "r restarted the race and the record counts 2 attempts" ||
    fail "attempts after r: '$attempts'"
wait_until 20 card_over card_gone card_over && pass "the start card goes after its seconds" ||
    fail "the start card stays"

# --- The pilot's inputs fly it to the finish; the end screen shows the medal.
if wait_until $((par_ms / 2000 + 60)) finish end_shown finish; then
    pass "the race finishes and the end screen shows"
else
    fail "no end screen"
fi
sleep 1
shot end_screen
[ "$(bright end_screen $medal_region)" -gt 100 ] && pass "the end screen shows the medal line" ||
    fail "no medal line on the end screen"
finishes=$(field 'r["finishes"]')
best=$(field 'r["best_ms"]')
[ "$finishes" = "1" ] && [ "$best" = "$par_ms" ] && pass "the finish ($best ms, the par) is in the record" ||
    fail "record after the finish: finishes '$finishes', best '$best' (par $par_ms)"

if [ $failures -ne 0 ]; then
    echo "--- game log"
    cat "$work/game.log"
    exit 1
fi
echo "all checks passed; screenshots in $shots"

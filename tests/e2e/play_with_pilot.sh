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
. "$(dirname "$0")/play_common.sh"
play_begin pilot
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
# A field never raced keeps the par apart (it adds no row to Records) until
# its first race takes it into the record.
par_ms=$(record="${record%/*}/pars/${record##*/}" field 'r["par"]["ms"]')
[ -n "$par_ms" ] && pass "the par ($par_ms ms) is kept for the field" || die "no par kept for the field"
[ -z "$(ls "${record%/*}" | grep -v '^pars$')" ] && pass "the par adds no record" || fail "the par made a record"
"$game" "${args[@]}" --replay "$work/par.vlreplay" --verify >"$work/verify.txt" 2>&1 &&
    pass "the pilot's recording verifies" || fail "the pilot's recording does not verify: $(cat "$work/verify.txt")"

start_private_x

"$game" "${args[@]}" --windowed --field $code --autopilot "$work/par.vlreplay" --autopilot-speed 2 \
    >"$work/game.log" 2>&1 &
game_pid=$!
find_game_window
W=1024
H=768
# The start card stands from 8 % of the height, centred; the end screen's
# items from mid-height at the centre line.
card_region="$((W / 4)) $((H * 8 / 100)) $((W / 2)) 110"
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

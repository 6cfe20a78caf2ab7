#!/bin/bash
# SPDX-License-Identifier: MIT
# A race sent to a real board: a vortlane-board on a loopback port, the
# player joins from the command line, then the real program in a window on a
# private X server races the field by the par pilot's inputs to the finish;
# the run shows on the board's API and on its field page, the end screen
# gives the rank, and the outbox is empty again. Then, with the board
# stopped, a second race waits in the outbox; the board started again, the
# next start sends it, once.
#   play_online.sh PATH_TO_VORTLANE PATH_TO_VORTLANE_BOARD [DATA_DIR]
set -u

game=$1
board=$2
data=${3:-}
code=0000-002T
. "$(dirname "$0")/play_common.sh"
play_begin online
args=()
[ -n "$data" ] && args+=(--data "$data")
board_pid=""
stop_board() {
    [ -n "$board_pid" ] && kill "$board_pid" 2>/dev/null && wait "$board_pid" 2>/dev/null
    board_pid=""
}
# start_board [PORT]: a free port, or the one the board had before (its
# address is what the player's token belongs to).
start_board() {
    rm -f "$work/board.port"
    "$board" --listen "127.0.0.1:${1:-0}" --database "$work/board.sqlite" --workers 2 >"$work/board.port" 2>>"$work/board.log" &
    board_pid=$!
    for _ in $(seq 300); do grep -q '127.0.0.1:' "$work/board.port" 2>/dev/null && break; sleep 0.1; done
    port=$(grep -o '127.0.0.1:[0-9]*' "$work/board.port" | head -n1 | cut -d: -f2)
    [ -n "$port" ] || die "the board did not start: $(cat "$work/board.log")"
    url="http://127.0.0.1:$port"
}
get() { python3 -c 'import sys,urllib.request; print(urllib.request.urlopen(sys.argv[1], timeout=5).read().decode())' "$url$1"; }
outbox_count() { ls "$work/data/vortlane/outbox" 2>/dev/null | grep -c '\.vlreplay$'; }
trap 'stop_board; cleanup' EXIT

"$game" "${args[@]}" --par $code --out "$work/par.vlreplay" >"$work/par.txt" 2>&1 ||
    die "the pilot did not finish $code: $(cat "$work/par.txt")"
start_board

# --- Joining from the command line keeps the token for the user alone.
joined=$("$game" --board "$url" --join Ana 2>&1)
[ "$joined" = "Joined as Ana" ] && pass "joined from the command line" || fail "join said: $joined"
[ "$(stat -c %a "$work/config/vortlane/board-token")" = 600 ] && pass "the token file is the user's alone" ||
    fail "token file mode $(stat -c %a "$work/config/vortlane/board-token")"
taken=$("$game" --board "$url" --join ana 2>&1)
[ "$taken" = "Name taken" ] && pass "a taken name is refused" || fail "second join said: $taken"

# --- A race flown by the pilot's inputs goes to the board as it ends.
start_private_x
"$game" "${args[@]}" --windowed --board "$url" --field $code --autopilot "$work/par.vlreplay" \
    --autopilot-speed 4 >"$work/game.log" 2>&1 &
game_pid=$!
find_game_window
for _ in $(seq 600); do grep -q 'Board: 1st of 1, new best' "$work/game.log" && break; sleep 0.2; done
sleep 1
shot end_screen
grep -q 'Board: 1st of 1, new best' "$work/game.log" && pass "the end screen gives the rank" ||
    fail "no rank from the board"
get "/api/1/fields/$code" | grep -q '"name":"Ana"' && pass "the run is on the board's API" ||
    fail "the run is not on the API: $(get "/api/1/fields/$code")"
get "/fields/$code" | grep -q 'Ana' && pass "the run is on the field's page" || fail "the run is not on the page"
[ "$(outbox_count)" = 0 ] && pass "the outbox is empty again" || fail "outbox holds $(outbox_count)"
stop_game

# --- The board stopped: the next race waits in the outbox.
stop_board
"$game" "${args[@]}" --windowed --board "$url" --field $code --autopilot "$work/par.vlreplay" \
    --autopilot-speed 4 >"$work/game2.log" 2>&1 &
game_pid=$!
for _ in $(seq 600); do grep -q 'Board: will send later' "$work/game2.log" && break; sleep 0.2; done
grep -q 'Board: will send later' "$work/game2.log" && pass "with the board down the end screen says so" ||
    fail "no word with the board down"
[ "$(outbox_count)" = 1 ] && pass "the run waits in the outbox" || fail "outbox holds $(outbox_count)"
stop_game

# --- The board up again at its address: the next start sends it, once.
start_board "$port"
"$game" "${args[@]}" --windowed --board "$url" >"$work/game3.log" 2>&1 &
game_pid=$!
for _ in $(seq 300); do [ "$(outbox_count)" = 0 ] && break; sleep 0.2; done
sleep 2
[ "$(outbox_count)" = 0 ] && pass "the next start sent the waiting run" || fail "outbox still holds $(outbox_count)"
stop_game
stop_board
runs=$(grep -c 'POST /api/1/runs' "$work/board.log")
[ "$runs" = 2 ] && pass "the board got each run once" || fail "the board got $runs submissions"

# --- The ghost row on WORLD: Ana's run comes from the board, verified, as
# the ghost; it is kept in the replays folder only once it has verified.
start_board "$port"
python3 - "$work/config/vortlane/settings.json" <<'PY'
import json, sys
path = sys.argv[1]
try:
    settings = json.load(open(path))
except (OSError, ValueError):
    settings = {}
settings["Ghost"] = 3
json.dump(settings, open(path, "w"))
PY
"$game" "${args[@]}" --windowed --board "$url" --field $code >"$work/game4.log" 2>&1 &
game_pid=$!
find_game_window
# Its check flies the whole run, which takes a while on a busy machine.
ghost_end=$((SECONDS + 180))
while [ $SECONDS -lt $ghost_end ]; do
    ls "$work/data/vortlane/replays" 2>/dev/null | grep -q '^ghost-' && break
    sleep 0.2
done
sleep 1
shot world_ghost_card
ls "$work/data/vortlane/replays" 2>/dev/null | grep -q "^ghost-$code-" && pass "the world ghost verified and is kept" ||
    fail "no world ghost in the replays folder: $(ls -a "$work/data/vortlane/replays" 2>/dev/null)"
ls -a "$work/data/vortlane/replays" 2>/dev/null | grep -q '\.part$' && fail "a download was left half-checked" ||
    pass "nothing half-checked is left"
stop_game
stop_board

if [ $failures -ne 0 ]; then
    echo "--- game logs"
    cat "$work/game.log" "$work/game2.log" "$work/game3.log" "$work/game4.log" 2>/dev/null
    echo "--- board log"
    cat "$work/board.log"
    exit 1
fi
echo "all checks passed; screenshots in $shots"

# SPDX-License-Identifier: MIT
# What the play-throughs share, sourced by each: a private work folder that
# holds every user folder the game could reach, the pass/fail tally, a
# private X server, the game's window on it and screenshots of it.
#   play_begin NAME   the work folder ($work, $shots) and the user folders
#   start_private_x   an X server of the run's own, as $DISPLAY
#   find_game_window  $window_id, $size and the window's place $wx, $wy
#   wait_window_gone ID  until the X server has dropped an ended game's window
#   stop_game         ends the running game and clears $game_pid

xvfb_pid=""
game_pid=""
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }
die() { echo "FAIL: $*"; [ -f "$work/game.log" ] && cat "$work/game.log"; exit 1; }

cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    [ -z "${E2E_SHOTS:-}" ] && [ "${E2E_KEEP:-0}" = 0 ] && rm -rf "$work"
}

play_begin() {
    work=$(mktemp -d "${TMPDIR:-/tmp}/vortlane-$1.XXXXXX")
    shots=${E2E_SHOTS:-$work/shots}
    trap cleanup EXIT
    # Settings, records and replays, screenshots ($HOME/Pictures) and the GL
    # driver's caches all stay in the run's folder.
    export HOME="$work/home"
    export XDG_CONFIG_HOME="$work/config"
    export XDG_DATA_HOME="$work/data"
    export XDG_CACHE_HOME="$work/cache"
    export XDG_STATE_HOME="$work/state"
    mkdir -p "$shots" "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
    export SDL_AUDIODRIVER=dummy
    export LP_NUM_THREADS=${LP_NUM_THREADS:-2}
}

# A private server, so that no other window covers ours or takes the clicks.
start_private_x() {
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    local end=$((SECONDS + 60))
    while [ ! -s "$work/display" ] && [ $SECONDS -lt $end ]; do sleep 0.1; done
    [ -s "$work/display" ] || die "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$work/display")"
    # It names its display once it listens; that it answers is checked too,
    # so a server that went away says so here and not as a game without a
    # window.
    while ! xwininfo -root >/dev/null 2>&1; do
        [ $SECONDS -ge $end ] && die "Xvfb on $DISPLAY does not answer: $(cat "$work/xvfb.log")"
        sleep 0.1
    done
}

# The window's place is read once it is mapped: a window can be made at one
# place and moved before it shows (as a system message box is).
find_game_window() {
    wx=""
    local end=$((SECONDS + 60)) line info
    while [ $SECONDS -lt $end ]; do
        line=$(xwininfo -root -tree 2>/dev/null | grep '"Vortlane"' | head -n1)
        if [ -n "$line" ]; then
            window_id=$(echo "$line" | awk '{print $1}')
            info=$(xwininfo -id "$window_id" 2>/dev/null)
            if echo "$info" | grep -q 'Map State: IsViewable'; then
                wx=$(echo "$info" | awk '/Absolute upper-left X:/ {print $4}')
                wy=$(echo "$info" | awk '/Absolute upper-left Y:/ {print $4}')
                size="$(echo "$info" | awk '/Width:/ {print $2}')x$(echo "$info" | awk '/Height:/ {print $2}')"
                return 0
            fi
        fi
        sleep 0.1
    done
    die "no game window appeared"
}

# The X server drops a window once it has seen its client go, which on a
# busy machine can come a while after the process has ended: until then
# the next copy's window search would find the old one.
wait_window_gone() {
    local end=$((SECONDS + 30))
    while xwininfo -id "$1" >/dev/null 2>&1; do
        [ $SECONDS -ge $end ] && die "window $1 stays after its game ended"
        sleep 0.1
    done
}

# The game's exit status once it has ended, within thirty seconds, as
# $status ("" when it has not); $game_pid is then cleared.
wait_for_game_exit() {
    status=""
    local end=$((SECONDS + 30))
    while :; do
        if ! kill -0 "$game_pid" 2>/dev/null; then
            wait "$game_pid"
            status=$?
            break
        fi
        [ $SECONDS -ge $end ] && break
        sleep 0.1
    done
    game_pid_was=$game_pid
    game_pid=""
}

# Ends the running game and waits for it; $game_pid is then cleared.
stop_game() {
    kill "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=""
}

shot() { import -window root "$shots/$1.png"; }
# Bright pixels (text) in a region of the screenshot named $1, given in
# window pixels: x y width height.
bright() {
    convert "$shots/$1.png" -crop "$4x$5+$((wx + $2))+$((wy + $3))" +repage -colorspace Gray \
        -threshold 50% -format '%[fx:round(mean*w*h)]' info:
}
# Takes screenshot $2 until the check that follows passes, for $1 seconds.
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

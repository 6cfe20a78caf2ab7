#!/bin/bash
# SPDX-License-Identifier: MIT
# Plays the real game as a player would: a window of 1024 x 768 on a private
# X server, driven with pointer moves, clicks and key presses, checked on
# screenshots and on the settings file.
#   play_as_player.sh PATH_TO_VORTLANE [DATA_DIR]
# Screenshots are kept in $E2E_SHOTS (default: a temporary folder) so that a
# person can look at them.
set -u

game=$1
data=${2:-}
. "$(dirname "$0")/play_common.sh"
play_begin e2e
settings="$work/config/vortlane/settings.json"
start_private_x
args=(--windowed)
[ -n "$data" ] && args+=(--data "$data")
"$game" "${args[@]}" >"$work/game.log" 2>&1 &
game_pid=$!
find_game_window
[ "$size" = "1024x768" ] || die "window is $size, not 1024x768"
# Task bars and window switchers show the game's own icon. It is set once
# the GL context is up, a moment after the window appears.
has_icon=""
for _ in $(seq 100); do
    xprop -id "$window_id" _NET_WM_ICON 2>/dev/null | grep -q '=' && { has_icon=1; break; }
    sleep 0.1
done
[ -n "$has_icon" ] && pass "the window carries the game's icon" || fail "the window has no icon"
# Desktops match the window to its menu entry (StartupWMClass) by its class.
xprop -id "$window_id" WM_CLASS 2>/dev/null | grep -q '"io.github.vortlane.Vortlane"' &&
    pass "the window's class is the application id" || fail "the window's class is not the application id"
W=1024
H=768

# Pixels of the guides' amber (the goal card, the gate marker) in a region of
# screenshot $1, in window pixels: x y width height.
amber() {
    convert "$shots/$1.png" -crop "$4x$5+$((wx + $2))+$((wy + $3))" +repage -fuzz 14% -fill white \
        -opaque 'rgb(255,217,89)' -fill black +opaque white -colorspace Gray -format '%[fx:round(mean*w*h)]' info:
}
same_region() {
    local a b
    a=$(convert "$shots/$1.png" -crop "$4x$5+$((wx + $2))+$((wy + $3))" +repage rgb:- | md5sum)
    b=$(convert "$shots/$6.png" -crop "$4x$5+$((wx + $2))+$((wy + $3))" +repage rgb:- | md5sum)
    [ "$a" = "$b" ]
}
move() { xdotool mousemove $((wx + $1)) $((wy + $2)); }
# The main menu's nine items end above the news line, so its column starts
# a pitch above mid-height.
main_top=$((H / 2 - 40))
# Item i of a menu in the base layout: left edge at the centre line, top at
# mid-height (or at $3), 40 pixels apart; the click lands inside the box's
# left part.
click_item() {
    move $((W / 2 + 20)) $((${3:-$((H / 2))} + 40 * $1 + 12))
    sleep 0.3
    xdotool click 1
    sleep "${2:-1}"
}
# Retries a check, taking a fresh screenshot named $2 each time, for up to
# $1 seconds (frames may come slowly on a busy machine).
more_than() { [ "$(bright "$1" $3 $4 $5 $6)" -gt "$2" ]; }
less_than() { [ "$(bright "$1" $3 $4 $5 $6)" -lt "$2" ]; }
# (The first race's card stands where the title would, so the title's
# region says nothing about the race.)
cockpit_shown() { less_than "$1" 150 $items_region && more_than "$1" 40 $clock_region; }
menu_shown() { more_than "$1" 200 $items_region; }
main_menu_shown() { more_than "$1" 150 $title_region && more_than "$1" 300 $items_region; }
setting_is() {
    local end=$((SECONDS + 5))
    while [ "$(setting "$settings" "$1")" != "$2" ]; do
        [ $SECONDS -ge $end ] && return 1
        sleep 0.2
    done
}
setting() {
    python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2]))' "$settings" "$2" 2>/dev/null
}

# Regions: the item column, the title box and the race clock read-out.
items_region="$((W / 2)) $((H / 2)) 260 200"
title_region="$((W / 2)) $((H / 5)) 200 60"
clock_region="$((5 * W / 9 - 10)) $((9 * H / 10 - 4)) 140 40"

# --- The main menu shows, over the drifting field.
wait_until 60 main main_menu_shown main && pass "main menu shows" || die "main menu did not show"

# --- "Start Race" shows the cockpit and no menu.
move 5 5
sleep 0.3
click_item 0 0 $main_top
if wait_until 20 race1 cockpit_shown race1; then
    pass "Start Race shows the cockpit"
else
    fail "Start Race: items $(bright race1 $items_region), clock $(bright race1 $clock_region)"
fi
# The first race says what to do, and marks the first gate (ahead of the
# ship at the start) in the same amber.
card_region="0 $((H / 4 - 10)) $W 70"
[ "$(amber race1 $card_region)" -gt 300 ] && pass "the first race's card names the goal" ||
    fail "no goal on the card: $(amber race1 $card_region) amber pixels"
[ "$(amber race1 0 $((H / 4 + 80)) $W $((H / 2)))" -gt 40 ] && pass "the gate marker shows" ||
    fail "no gate marker: $(amber race1 0 $((H / 4 + 80)) $W $((H / 2))) amber pixels"
# The clock starts after the count of three.
sleep 3.5
shot race2
same_region race1 $clock_region race2 && fail "the race clock does not run"

# --- Escape pauses: the pause menu shows and the clock stands still.
xdotool key Escape
wait_until 10 pause1 menu_shown pause1 && pass "Escape shows the pause menu" || fail "no pause menu"
sleep 2.2
shot pause2
same_region pause1 $clock_region pause2 && pass "the clock is frozen while paused" || fail "clock runs while paused"

# The pause screen's thirteen lines end above the cockpit (at 87 % of the
# height, less the 4-pixel margin and one 24-pixel box), so its column starts
# higher than mid-height.
pause_top=$((H * 87 / 100 - 4 - 40 * 12 - 24))

# --- "Continue Race" resumes.
click_item 0 0 $pause_top
wait_until 10 resume1 cockpit_shown resume1 && pass "Continue Race hides the menu" || fail "menu still shown"
sleep 2.2
shot resume2
same_region resume1 $clock_region resume2 && fail "the clock does not run after Continue Race" ||
    pass "Continue Race resumes the clock"

# --- Escape, then "Main Menu" returns to the main menu.
xdotool key Escape
wait_until 10 pause3 menu_shown pause3 || fail "no pause menu the second time"
click_item 1 0 $pause_top
wait_until 10 back_main main_menu_shown back_main && pass "Main Menu returns" || fail "Main Menu did not return"

# --- Options, Sound: a click on "Music Volume" stores the next level.
click_item 2 1 $main_top
click_item 2
shot sound_before
before=$(setting "$settings" MusicVolume)
click_item 1
if { [ "$before" = "None" ] || [ -z "$before" ]; } && setting_is MusicVolume 1.0; then
    pass "Music Volume click stored 1.0"
else
    fail "Music Volume: before '$before', after '$(setting "$settings" MusicVolume)'"
fi
shot sound_after
same_region sound_before $((W / 2)) $((H / 2 + 40)) 300 30 sound_after &&
    fail "the Music Volume item did not change"

# --- Back, Mouse and Keyboard: rebind "Increase Throttle Key" to e. Its
# fourteen lines would run past the bottom, so the column stands higher.
kb_top=$((H - 4 - 40 * 13 - 24))
click_item 3
click_item 1
click_item 0 1 $kb_top
shot key_wait
xdotool key e
setting_is KeyDefaultThrustUp e && pass "throttle key e stored" ||
    fail "throttle key is '$(setting "$settings" KeyDefaultThrustUp)'"
shot key_taken

# --- Back to the main menu, then "Quit" ends the game with exit code 0.
click_item 13 1 $kb_top
click_item 6
shot before_quit
click_item 8 0 $main_top
wait_for_game_exit
if [ "$status" = "0" ]; then
    pass "Quit ends the game with exit code 0"
elif [ -z "$status" ]; then
    fail "Quit did not end the game"
    kill "$game_pid_was" 2>/dev/null
else
    fail "Quit ended the game with exit code $status"
fi

# --- Full screen with no window manager: the window keeps its 1024 x 768,
# and the frame is laid out for that size (the title at its own place in
# the window), not for the screen's.
"$game" "${args[@]/--windowed/--fullscreen}" >"$work/game-full.log" 2>&1 &
game_pid=$!
wait_until 30 fullscreen main_menu_shown fullscreen && pass "full screen without a window manager lays out for the window" ||
    fail "full screen laid out for another size: title $(bright fullscreen $title_region)"
kill "$game_pid" 2>/dev/null
wait "$game_pid" 2>/dev/null
game_pid=""

if [ $failures -ne 0 ]; then
    echo "--- game log"
    cat "$work/game.log"
    echo "$failures check(s) failed; screenshots in $shots"
    exit 1
fi
echo "all checks passed"

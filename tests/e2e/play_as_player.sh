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
icon_end=$((SECONDS + 60))
while [ $SECONDS -lt $icon_end ]; do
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
reader() { python3 "$(dirname "$0")/menu_reader.py" "$@"; }
# The screen's items, as a player finds them: Down lights one after another
# (menu_reader.py), so no layout is assumed. A screen's own items come first
# in their order and its way back last, whatever items are added between.
# menu_items NAME MIN: the frames of the screen's items in $items (one
# "x y width height" a line, top to bottom); fails when fewer than MIN.
items=()
menu_items() {
    mapfile -t items < <(reader items "$window_id" 60)
    shot "$1"
    [ "${#items[@]}" -ge "$2" ] || die "$1: ${#items[@]} items read, at least $2 expected"
}
# Points at item $1 of $items ("last" for the way back) and clicks it.
click_item() {
    local i=$1 x y w h
    [ "$i" = last ] && i=$((${#items[@]} - 1))
    read -r x y w h <<<"${items[$i]}"
    move $((x + 12)) $((y + h / 2))
    sleep 0.3
    xdotool click 1
}
# The title's amber ("x y width height"), which names the screen, in the
# upper half of screenshot $1.
title_box() { reader amber "$shots/$1.png" "$wx" "$wy" "$W" $((H / 2)); }
# Two such boxes within a few pixels (a star of the same colour may stand
# beside a title).
near_box() {
    [ -n "$1" ] && [ -n "$2" ] || return 1
    local a b i
    read -r -a a <<<"$1"
    read -r -a b <<<"$2"
    for i in 0 1 2 3; do
        [ $((a[i] - b[i])) -le 4 ] && [ $((b[i] - a[i])) -le 4 ] || return 1
    done
}
# Clicks item $1 and waits (taking screenshots named $2) until another
# screen stands: its title has changed and holds still.
open_item() {
    local before last="" now end=$((SECONDS + 30))
    shot "$2"
    before=$(title_box "$2")
    click_item "$1"
    while :; do
        sleep 0.3
        shot "$2"
        now=$(title_box "$2")
        ! near_box "$now" "$before" && near_box "$now" "$last" && return 0
        last=$now
        [ $SECONDS -ge $end ] && die "$2: no other screen after item $1 (title '$now')"
    done
}
# Retries a check, taking a fresh screenshot named $2 each time, for up to
# $1 seconds (frames may come slowly on a busy machine).
more_than() { [ "$(bright "$1" $3 $4 $5 $6)" -gt "$2" ]; }
less_than() { [ "$(bright "$1" $3 $4 $5 $6)" -lt "$2" ]; }
# (The first race's card stands where the title would, so the title's
# region says nothing about the race.)
cockpit_shown() { less_than "$1" 150 $items_region && more_than "$1" 40 $clock_region; }
menu_shown() { more_than "$1" 200 $items_region; }
# The main menu: its title over a column of items.
main_menu_shown() { near_box "$(title_box "$1")" "$main_title" && more_than "$1" 300 $items_region; }
setting_is() {
    local end=$((SECONDS + 10))
    while [ "$(setting "$settings" "$1")" != "$2" ]; do
        [ $SECONDS -ge $end ] && return 1
        sleep 0.2
    done
}
setting() {
    python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get(sys.argv[2]))' "$settings" "$2" 2>/dev/null
}

# Regions: the middle of the view, where every screen's items stand, and the
# race clock read-out.
items_region="$((W / 2)) $((H / 2)) 260 200"
clock_region="$((5 * W / 9 - 10)) $((9 * H / 10 - 4)) 140 40"

# --- The main menu shows, over the drifting field: its title, once it holds
# still, and items under it.
main_title=""
main_up() {
    local now
    now=$(title_box "$1")
    near_box "$now" "$main_title" && more_than "$1" 300 $items_region && return 0
    main_title=$now
    return 1
}
wait_until 60 main main_up main && pass "main menu shows" || die "main menu did not show"
menu_items main 9

# --- "Start Race" shows the cockpit and no menu.
click_item 0
if wait_until 60 race1 cockpit_shown race1; then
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
# The clock starts after the count of three (of race time, which a busy
# machine's slow frames stretch).
clock_moved() { ! same_region "$1" $clock_region "$2"; }
wait_until 30 race2 clock_moved race1 race2 || fail "the race clock does not run"

# --- Escape pauses: the pause menu shows and the clock stands still.
xdotool key Escape
wait_until 30 pause1 menu_shown pause1 && pass "Escape shows the pause menu" || fail "no pause menu"
sleep 2.2
shot pause2
same_region pause1 $clock_region pause2 && pass "the clock is frozen while paused" || fail "clock runs while paused"

# --- "Continue Race" resumes.
menu_items pause_items 3
click_item 0
wait_until 30 resume1 cockpit_shown resume1 && pass "Continue Race hides the menu" || fail "menu still shown"
wait_until 30 resume2 clock_moved resume1 resume2 && pass "Continue Race resumes the clock" ||
    fail "the clock does not run after Continue Race"

# --- Escape, then "Main Menu" returns to the main menu.
xdotool key Escape
wait_until 30 pause3 menu_shown pause3 || fail "no pause menu the second time"
menu_items pause3_items 3
click_item 1
wait_until 30 back_main main_menu_shown back_main && pass "Main Menu returns" || fail "Main Menu did not return"

# --- Options, Sound: a click on "Music Volume" stores the next level.
menu_items back_main_items 9
open_item 2 options
menu_items options_items 7
open_item 2 sound
menu_items sound_items 3
before=$(setting "$settings" MusicVolume)
read -r music_x music_y _ music_h <<<"${items[1]}"
music_region="$music_x $music_y 300 $music_h"
move 5 5
sleep 1
shot sound_before
click_item 1
if { [ "$before" = "None" ] || [ -z "$before" ]; } && setting_is MusicVolume 1.0; then
    pass "Music Volume click stored 1.0"
else
    fail "Music Volume: before '$before', after '$(setting "$settings" MusicVolume)'"
fi
move 5 5
sleep 1
shot sound_after
same_region sound_before $music_region sound_after && fail "the Music Volume item did not change"

# --- Back, Mouse and Keyboard: rebind "Increase Throttle Key" to e.
open_item last options2
menu_items options2_items 7
open_item 1 keyboard
menu_items keyboard_items 13
click_item 0
sleep 1
shot key_wait
xdotool key e
setting_is KeyDefaultThrustUp e && pass "throttle key e stored" ||
    fail "throttle key is '$(setting "$settings" KeyDefaultThrustUp)'"
shot key_taken

# --- Back to the main menu, then "Quit" ends the game with exit code 0.
open_item last options3
menu_items options3_items 7
open_item last before_quit
menu_items before_quit_items 9
click_item last
wait_for_game_exit
if [ "$status" = "0" ]; then
    pass "Quit ends the game with exit code 0"
elif [ -z "$status" ]; then
    fail "Quit did not end the game"
    kill "$game_pid_was" 2>/dev/null
else
    fail "Quit ended the game with exit code $status"
fi
wait_window_gone "$window_id"

# --- Full screen with no window manager: the window keeps its 1024 x 768,
# and the frame is laid out for that size (the title at its own place in
# the window), not for the screen's.
"$game" "${args[@]/--windowed/--fullscreen}" >"$work/game-full.log" 2>&1 &
game_pid=$!
find_game_window
wait_until 60 fullscreen main_menu_shown fullscreen && pass "full screen without a window manager lays out for the window" ||
    fail "full screen laid out for another size: the title at '$(title_box fullscreen)', in a window at '$main_title'"
stop_game

if [ $failures -ne 0 ]; then
    echo "--- game log"
    cat "$work/game.log"
    echo "$failures check(s) failed; screenshots in $shots"
    exit 1
fi
echo "all checks passed"

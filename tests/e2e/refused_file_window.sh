#!/bin/bash
# SPDX-License-Identifier: MIT
# A recording that cannot be raced, opened as a file manager opens it (the
# file alone, no terminal for the refusal's line), says why in a window that
# OK or Return closes: other race rules, a damaged file, a custom field that
# does not verify, a FIFO and a huge file.
#   refused_file_window.sh PATH_TO_VORTLANE DEMO_REPLAY [DATA_DIR]
set -u
game=$1
demo=$2
. "$(dirname "$0")/play_common.sh"
play_begin refused
[ -n "${3:-}" ] && export VORTLANE_DATA_DIR=$3
start_private_x

files=$work/files
mkdir -p "$files"
sed 's/^rules .*/rules 1/' "$demo" >"$files/other-rules.vlreplay"
head -c 700 "$demo" >"$files/damaged.vlreplay"
sed -e 's/^set _AsteroidsMinR .*/set _AsteroidsMinR 0.2/' -e 's/^result [0-9]* /result 1000 /' "$demo" \
    >"$files/custom.vlreplay"
mkfifo "$files/fifo.vlreplay"
truncate -s 70M "$files/huge.vlreplay"

check() {
    local name=$1 says=$2 key=$3
    "$game" "$files/$name.vlreplay" >"$work/$name.out" 2>"$work/$name.log" &
    game_pid=$!
    find_game_window
    wait_until 60 "$name" has_text "$name" || fail "$name: the window shows no text"
    grep -q "$says" "$work/$name.log" || fail "$name: the log does not say '$says'"
    xdotool windowfocus "$window_id" 2>/dev/null
    xdotool key "$key"
    wait_for_game_exit
    if [ "$status" = 2 ]; then pass "$name: shown, closed by $key, exit 2"; else fail "$name: exit '$status' after $key"; fi
    [ -n "$status" ] || kill "$game_pid_was" 2>/dev/null
    # The next copy's window must not be mistaken for this one.
    wait_window_gone "$window_id"
}
# Text on the screen: bright pixels beyond the stars' few.
has_text() { [ "$(bright "$1" 0 0 "${size%x*}" "${size#*x}")" -gt 1500 ]; }

check other-rules "race rules version 1" Return
check damaged "cannot race against" KP_Enter
check custom "does not verify" Return
check fifo "not a regular file" Return
check huge "larger than any recording" Escape
[ $failures -eq 0 ] || exit 1

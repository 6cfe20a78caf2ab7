#!/bin/bash
# SPDX-License-Identifier: MIT
# CPU the game takes while it idles in the main menu: a window on a private
# Xvfb, measured from /proc over a few seconds once it has settled, and its
# resident memory there. Prints the share of one core (goals: at most 0.25
# at 1280 x 720, 0.4 at 1920 x 1080) and the resident set (goal: at most
# 130 MiB). LP_NUM_THREADS passes through to the renderer.
#   bench/idle/idle_cpu.sh PATH_TO_VORTLANE [SECONDS] [WIDTHxHEIGHT]
set -eu

game=$1
seconds=${2:-10}
size=${3:-1280x720}
work=$(mktemp -d "${TMPDIR:-/tmp}/vortlane-idle.XXXXXX")
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_CONFIG_HOME="$work/config"
export SDL_AUDIODRIVER=dummy

"$game" --windowed >"$work/game.log" 2>&1 &
game_pid=$!
window=""
for _ in $(seq 200); do
    window=$(xwininfo -root -tree 2>/dev/null | awk '/"Vortlane"/ {print $1; exit}')
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no game window appeared" >&2; exit 1; }
xdotool windowsize "$window" "${size%x*}" "${size#*x}"
sleep 3 # start-up, first textures
actual=$(xwininfo -id "$window" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}')
[ "$actual" = "$size" ] || { echo "the window is $actual, not $size" >&2; exit 1; }

ticks() { awk '{print $14 + $15}' "/proc/$game_pid/stat"; }
hz=$(getconf CLK_TCK)
t0=$(ticks)
start=$(date +%s.%N)
sleep "$seconds"
t1=$(ticks)
end=$(date +%s.%N)
kill -0 "$game_pid" 2>/dev/null || { echo "the game ended early" >&2; exit 1; }
rss=$(awk '/^VmRSS:/ {printf "%.1f", $2 / 1024}' "/proc/$game_pid/status")
goal=0.25
[ "${size%x*}" -gt 1280 ] && goal=0.4
threads=${LP_NUM_THREADS:-default}
echo "main menu idle at $size, LP_NUM_THREADS=$threads:" \
    "$(echo "($t1 - $t0) / $hz / ($end - $start)" | bc -l | xargs printf '%.2f') core (goal <= $goal)," \
    "resident $rss MiB (goal <= 130)"

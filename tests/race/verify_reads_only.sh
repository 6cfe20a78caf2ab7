#!/bin/sh
# SPDX-License-Identifier: MIT
# vortlane --replay DEMO --verify with a damaged settings file and a stale
# temporary file in the settings folder: the check must leave both as they
# are (it only reads), still check the demo, and exit 2 for a file it
# cannot read. Usage: verify_reads_only.sh VORTLANE DEMO
set -eu
game=$1
demo=$2
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -p "$home/config/vortlane"
printf '{"MouseInvert": ' > "$home/config/vortlane/settings.json"
printf '{' > "$home/config/vortlane/settings.json.tmp-AAAAAA"
export HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" SDL_AUDIODRIVER=dummy
"$game" --replay "$demo" --verify > "$home/out.txt" 2>&1 || {
  cat "$home/out.txt"
  echo "the demo did not verify"
  exit 1
}
listing=$(ls -A "$home/config/vortlane" | tr '\n' ' ')
if [ "$listing" != "settings.json settings.json.tmp-AAAAAA " ]; then
  echo "--verify changed the settings folder: $listing"
  exit 1
fi
status=0
"$game" --replay "$home/config/vortlane" --verify > /dev/null 2>&1 || status=$?
if [ "$status" -ne 2 ]; then
  echo "an unreadable recording gave status $status, not 2"
  exit 1
fi

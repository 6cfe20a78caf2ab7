#!/bin/sh
# SPDX-License-Identifier: MIT
# The replay file type: update-mime-database takes it without a complaint
# into a database of its own, which then knows the type, its glob and its
# magic, and the desktop entry offers the game for it with a file argument.
#   mime_type.sh UPDATE_MIME_DATABASE MIME_XML DESKTOP_FILE
set -u
update=$1
xml=$2
desktop=$3
type=application/x-vortlane-replay
work=$(mktemp -d "${TMPDIR:-/tmp}/vortlane-mime.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

mkdir -p "$work/mime/packages"
cp "$xml" "$work/mime/packages/vortlane.xml"
PKGSYSTEM_ENABLE_FSYNC=0 "$update" -V "$work/mime" >"$work/log" 2>&1 || fail "update-mime-database failed"
if grep -Eiq "warning|error|unknown|invalid" "$work/log"; then
  cat "$work/log"
  fail "update-mime-database complained"
fi
[ -s "$work/mime/$type.xml" ] || fail "no $type in the database"
grep -q "^$type:\*\.vlreplay$" "$work/mime/globs" || fail "no *.vlreplay glob for $type"
grep -aq "vortlane-replay " "$work/mime/magic" || fail "no magic match on the first line"
grep -q "^MimeType=.*$type;" "$desktop" || fail "the desktop entry does not offer the game for $type"
grep -q "^Exec=.* %f$" "$desktop" || fail "the desktop entry takes no file"
exit $((failures > 0))

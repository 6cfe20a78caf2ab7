#!/bin/sh
# SPDX-License-Identifier: MIT
# Installs the build into a DESTDIR and runs the installed game from there,
# then again after moving the whole prefix, and checks that the layout holds
# what the desktop and a packager look for.
#   install_and_run.sh BUILD_DIR VERSION APP_ID PREFIX [BINDIR]
# BINDIR is the executable's folder below the prefix (bin; games for Debian).
set -u
build=$1
version=$2
app_id=$3
prefix=$4
bindir=${5:-bin}
work=$(mktemp -d "${TMPDIR:-/tmp}/vortlane-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
unset VORTLANE_DATA_DIR
# The game never reaches the player's own folders from here.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache"
export XDG_STATE_HOME="$work/state"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

DESTDIR="$work/dest" cmake --install "$build" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  echo "FAIL: cmake --install"
  exit 1
}
root="$work/dest$prefix"

for file in \
  "$bindir/vortlane" \
  share/vortlane/Images/roid-128.jpg \
  share/vortlane/Icons/vortlane-256.png \
  "share/applications/$app_id.desktop" \
  "share/metainfo/$app_id.metainfo.xml" \
  "share/mime/packages/$app_id.xml" \
  share/man/man6/vortlane.6 \
  share/doc/vortlane/README.md \
  share/doc/vortlane/LICENSE \
  share/doc/vortlane/THIRD-PARTY-NOTICES.md \
  share/locale/de/LC_MESSAGES/vortlane.mo \
  share/locale/fr/LC_MESSAGES/vortlane.mo \
  share/locale/es/LC_MESSAGES/vortlane.mo; do
  [ -s "$root/$file" ] || fail "$file is not installed"
done
for size in 16 32 48 64 128 256 512; do
  [ -s "$root/share/icons/hicolor/${size}x$size/apps/$app_id.png" ] || fail "no ${size}px icon"
done

# Runs the installed game from wherever its prefix now lies.
check_from() {
  where=$1
  out=$("$where/$bindir/vortlane" --version 2>&1)
  [ "$out" = "vortlane $version" ] || fail "--version from $where says '$out'"
  data=$("$where/$bindir/vortlane" --print-data-dir 2>&1)
  [ "$(readlink -f "$data")" = "$(readlink -f "$where/share/vortlane")" ] ||
    fail "the game in $where uses the data folder '$data'"
}
check_from "$root"
mv "$root" "$work/moved"
check_from "$work/moved"

# Alone, without a data folder beside it, it falls back to the configured one.
mkdir -p "$work/alone"
cp "$work/moved/$bindir/vortlane" "$work/alone/"
data=$("$work/alone/vortlane" --print-data-dir)
[ "$data" = "$prefix/share/vortlane" ] || fail "the game alone uses '$data', not $prefix/share/vortlane"

[ $failures -eq 0 ] && echo "ok: installed, run, moved and run again"
exit $failures

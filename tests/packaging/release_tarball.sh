#!/bin/sh
# SPDX-License-Identifier: MIT
# Makes the release tarball, checks what it holds, makes it again to see the
# same bytes, then builds the unpacked tree with no .git anywhere above it
# and runs a quick part of its tests there.
#   release_tarball.sh SOURCE_DIR VERSION APP_ID RELEASE_URL [PYTHON3]
# With PYTHON3, the Flatpak manifest published beside the tarball is checked too.
set -eu
src=$1
version=$2
app_id=$3
release_url=$4
python=${5:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/vortlane-release.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

mkdir "$work/a" "$work/b"
# The releaser's umask changes nothing: the same bytes under 077 as under 022.
tarball=$( (umask 022 && sh "$src/scripts/make-release" "$work/a"))
(umask 077 && sh "$src/scripts/make-release" "$work/b" >/dev/null)
[ "$(basename "$tarball")" = "vortlane-$version.tar.xz" ] || fail "the tarball is named $(basename "$tarball")"
cmp -s "$tarball" "$work/b/vortlane-$version.tar.xz" ||
  fail "the tarballs made under umask 022 and 077 differ: $(tar -tvJf "$work/b/vortlane-$version.tar.xz" | grep -m3 -v -e '^-rw-r--r--' -e '^-rwxr-xr-x' -e '^drwxr-xr-x')"
# The manifest published beside it builds exactly this tarball.
if [ -n "$python" ]; then
  "$python" "$src/tests/packaging/flatpak_manifest.py" "$work/a/$app_id.yml" "$app_id" "$version" \
    "$release_url" "$tarball" || [ $? -eq 77 ] || fail "the published Flatpak manifest"
fi
tar -tJf "$tarball" >"$work/list"
grep -v -q "^vortlane-$version/" "$work/list" && fail "files outside vortlane-$version/"
grep -E "^vortlane-$version/(build[^/]*|obj-[^/]*)/|(^|/)\.git(/|ignore|\$)" "$work/list" &&
  fail "build folders or version-control files in the tarball"
for file in CMakeLists.txt NEWS.md LICENSE check debian/rules debian/control scripts/make-release \
  dist/flatpak/io.github.vortlane.Vortlane.yml dist/rpm/vortlane.spec po/LINGUAS; do
  grep -q -x "vortlane-$version/$file" "$work/list" || fail "the tarball lacks $file"
done
[ $status -eq 0 ] || exit $status

tar -xJf "$tarball" -C "$work"
tree="$work/vortlane-$version"
export GIT_CEILING_DIRECTORIES="$work"
if ! cmake -S "$tree" -B "$tree/build" -DVORTLANE_BENCH=OFF -DVORTLANE_WERROR=ON >"$work/configure.log" 2>&1; then
  cat "$work/configure.log"
  echo "FAIL: the unpacked tarball does not configure"
  exit 1
fi
if ! cmake --build "$tree/build" -j"${VORTLANE_PACKAGE_JOBS:-4}" >"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log"
  echo "FAIL: the unpacked tarball does not build"
  exit 1
fi
# The tests that read the tree itself: catalogues, desktop files, release
# notes, the packaging recipes, and one suite of the game's own.
(cd "$tree/build" && ctest --output-on-failure --no-tests=error \
  -R '^(catalogues_complete|desktop_entry_valid|metainfo_valid|release_notes_agree|french_typography|flatpak_manifest|rpm_recipe|test_settings)$') ||
  fail "tests of the unpacked tarball"
# The release's screenshot, taken by the game just built, has the size the
# metainfo gives.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
  if (cd "$tree" && sh scripts/make-release --screenshots build "$work/published" >/dev/null 2>"$work/shots.log"); then
    size=$(od -An -tu1 -j16 -N8 "$work/published/screenshot-race.png" |
      awk '{ print ($1 * 2^24 + $2 * 2^16 + $3 * 2^8 + $4) "x" ($5 * 2^24 + $6 * 2^16 + $7 * 2^8 + $8) }')
    grep -q "width=\"${size%x*}\" height=\"${size#*x}\">[^<]*/screenshot-race.png<" \
      "$tree/build/dist/$app_id.metainfo.xml" || fail "the screenshot is $size, not the metainfo's size"
  else
    cat "$work/shots.log"
    fail "make-release --screenshots"
  fi
else
  echo "note: no Xvfb or xdotool; the release's screenshot is not taken"
fi
[ $status -eq 0 ] && echo "ok: vortlane-$version.tar.xz is reproducible, clean, and builds and tests without git"
exit $status

#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the Debian source package's binary packages from the release
# tarball, as an archive maintainer would (dpkg-buildpackage -us -uc -b), and
# the source package with the tarball as its orig tarball, and checks both
# with lintian: no error, no warning. The game's tests are
# skipped in this build (nocheck); the other CTest runs cover them.
#   source_package.sh SOURCE_DIR
# Exits 77 (skipped) where the Debian packaging tools or build dependencies
# are missing.
set -eu
src=$1
for tool in dpkg-buildpackage dh lintian dpkg-checkbuilddeps; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIPPED: $tool is not installed (apt-get install debhelper lintian)"
    exit 77
  fi
done
if ! missing=$(cd "$src" && dpkg-checkbuilddeps -Pnocheck 2>&1); then
  echo "SKIPPED: the build dependencies are missing: $missing"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/vortlane-deb.XXXXXX")
trap 'rm -rf "$work"' EXIT
tarball=$(sh "$src/scripts/make-release" "$work")
tar -xJf "$tarball" -C "$work"
tree=$(find "$work" -mindepth 1 -maxdepth 1 -type d)
status=0
fail() { echo "FAIL: $*"; status=1; }
# A tree outside every git checkout, as the archive's builders see it.
if ! (cd "$tree" && GIT_CEILING_DIRECTORIES="$work" \
  DEB_BUILD_OPTIONS="nocheck parallel=${VORTLANE_PACKAGE_JOBS:-4}" \
  dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1); then
  tail -n 40 "$work/build.log"
  echo "FAIL: dpkg-buildpackage"
  exit 1
fi
changes=$(ls "$work"/*.changes)
lintian --fail-on error,warning --tag-display-limit 0 "$changes" || fail "lintian found errors or warnings"

game=$(ls "$work"/vortlane_*.deb)
data=$(ls "$work"/vortlane-data_*_all.deb)
ls "$work"/vortlane-dbgsym_*.deb >/dev/null 2>&1 || fail "no debug symbols package"
depends=$(dpkg-deb --field "$game" Depends)
for dep in libgl1 fonts-liberation2 vortlane-data libsndfile1; do
  case ", $depends," in *", $dep"[\ ,]*) ;; *) fail "vortlane does not depend on $dep: $depends" ;; esac
done
dpkg-deb --contents "$game" >"$work/contents"
grep -q ' \./usr/games/vortlane$' "$work/contents" || fail "vortlane lacks /usr/games/vortlane"
grep -q '/usr/share/vortlane/' "$work/contents" && fail "the game data is in the arch-dependent package"
dpkg-deb --contents "$data" | grep -q '/usr/share/vortlane/Images/' || fail "vortlane-data lacks the images"
grep -q ' \./usr/share/doc/vortlane/README\.Debian' "$work/contents" || fail "vortlane lacks README.Debian"
# The manual page names the documentation as the package installs it.
named=$(dpkg-deb --fsys-tarfile "$game" | tar -xOf - ./usr/share/man/man6/vortlane.6.gz | gzip -dc |
  sed -n '/^\.SH FILES/,/^\.SH SEE/p' | grep -o '/usr/share/doc/[^ ]*' || true)
[ -n "$named" ] || fail "the manual page's FILES names no documentation"
for file in $named; do
  grep -q " \.$file\$" "$work/contents" || fail "the manual page names $file, which vortlane does not install"
done

# The source package, from a fresh copy of the tarball.
mkdir "$work/source"
upstream=$(basename "$tree" | sed 's/^vortlane-//')
cp "$tarball" "$work/source/vortlane_$upstream.orig.tar.xz"
tar -xJf "$tarball" -C "$work/source"
if (cd "$work/source/$(basename "$tree")" && dpkg-source -b . >"$work/source.log" 2>&1); then
  lintian --fail-on error,warning --tag-display-limit 0 "$work"/source/*.dsc ||
    fail "lintian found errors or warnings in the source package"
else
  cat "$work/source.log"
  fail "dpkg-source -b"
fi
[ $status -eq 0 ] && echo "ok: $(basename "$changes") and the source package build, and lintian finds no error or warning"
exit $status

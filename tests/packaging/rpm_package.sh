#!/bin/sh
# SPDX-License-Identifier: MIT
# Builds the RPM from the release tarball as a Fedora packager would
# (rpmbuild -ta, the recipe found inside the tarball), with the few Fedora
# macros Debian's rpm lacks, and checks what it holds and what it depends
# on; rpmlint checks the recipe and the packages where it is installed.
# The build dependencies are Fedora's names and are not looked up here.
#   rpm_package.sh SOURCE_DIR [--with-check]
# --with-check builds and runs the game's test suite in %check as well.
# Exits 77 (skipped) where rpmbuild is missing.
set -eu
src=$1
with_check=--without=check
[ "${2:-}" = "--with-check" ] && with_check=--with=check
if ! command -v rpmbuild >/dev/null 2>&1; then
  echo "SKIPPED: rpmbuild is not installed (apt-get install rpm)"
  exit 77
fi
work=$(mktemp -d "${TMPDIR:-/tmp}/vortlane-rpm.XXXXXX")
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }
# rpm reads ~/.rpmmacros and keeps its database below the home folder.
export HOME="$work/home"
mkdir -p "$HOME"

tarball=$(sh "$src/scripts/make-release" "$work")
if ! GIT_CEILING_DIRECTORIES="$work" rpmbuild -ta "$tarball" --nodeps "$with_check" \
  --load="$src/tests/packaging/rpm-macros" --define "_topdir $work/rpmbuild" \
  --define "_smp_mflags -j${VORTLANE_PACKAGE_JOBS:-4}" >"$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log"
  echo "FAIL: rpmbuild -ta"
  exit 1
fi
rpm=$(ls "$work"/rpmbuild/RPMS/*/vortlane-[0-9]*.rpm)
srpm=$(ls "$work"/rpmbuild/SRPMS/vortlane-*.src.rpm)
q() { rpm -qp --dbpath "$work/db" "$@" "$rpm" 2>/dev/null; }

q --list >"$work/files"
for file in /usr/bin/vortlane /usr/share/licenses/vortlane/LICENSE /usr/share/doc/vortlane/README.md \
  /usr/share/vortlane/Images /usr/share/locale/de/LC_MESSAGES/vortlane.mo \
  /usr/share/metainfo/io.github.vortlane.Vortlane.metainfo.xml; do
  grep -q -x "$file" "$work/files" || fail "the package lacks $file"
done
grep -q -x /usr/share/doc/vortlane/LICENSE "$work/files" && fail "the licence is in the documentation folder too"
# What the build links, found by rpm itself: the GL libraries among them.
q --requires >"$work/requires"
for dep in 'libSDL2-2.0.so.0()(64bit)' 'libGLU.so.1()(64bit)' 'libGLX.so.0()(64bit)' 'font(liberationsans)'; do
  grep -q -F -x "$dep" "$work/requires" || fail "the package does not require $dep"
done
grep -q -x 'libGL' "$work/requires" && fail "the package requires libGL by name"

if command -v rpmlint >/dev/null 2>&1; then
  # Errors fail; warnings are shown. The filters are of what only a check
  # outside Fedora's build system finds.
  if ! rpmlint -r "$src/tests/packaging/rpmlintrc" "$src/dist/rpm/vortlane.spec" "$srpm" "$rpm" \
    >"$work/rpmlint.log" 2>&1; then
    cat "$work/rpmlint.log"
    fail "rpmlint found errors"
  fi
  grep -E '^[^ ]+: W: ' "$work/rpmlint.log" || true
else
  echo "note: rpmlint is not installed; the recipe and packages are not linted"
fi
[ $status -eq 0 ] && echo "ok: $(basename "$rpm") builds from the release tarball and holds the game"
exit $status

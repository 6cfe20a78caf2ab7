#!/bin/sh
# SPDX-License-Identifier: MIT
# The release named in one place agrees everywhere it is repeated: NEWS.md's
# newest entry, the metainfo's newest <release> (its note is the entry's
# first paragraph), the Debian changelog and the RPM recipe; and the two
# recipes name the homepage of cmake/ProjectInfo.cmake.
#   release_notes_agree.sh SOURCE_DIR METAINFO VERSION DATE HOMEPAGE
set -eu
src=$1
metainfo=$2
version=$3
date=$4
homepage=$5
status=0
fail() { echo "FAIL: $*"; status=1; }

heading=$(grep -m1 '^## ' "$src/NEWS.md" || true)
[ "$heading" = "## $version ($date)" ] || fail "NEWS.md's newest entry is '$heading', not '## $version ($date)'"
# The entry's first paragraph, joined into one line.
note=$(awk -v h="$heading" '
  $0 == h { inside = 1; next }
  inside && /^## / { exit }
  inside && /^$/ { if (text != "") exit; next }
  inside { text = text (text == "" ? "" : " ") $0 }
  END { print text }' "$src/NEWS.md")
[ -n "$note" ] || fail "NEWS.md's entry has no first paragraph"

release=$(grep -m1 '<release ' "$metainfo" || true)
case $release in
  *"version=\"$version\""*"date=\"$date\""*) ;;
  *) fail "the metainfo's newest release is '$release', not $version of $date" ;;
esac
# The English note of that release (the translations carry xml:lang).
meta_note=$(awk '/<release /,/<\/release>/' "$metainfo" | grep -m1 '<p>' |
  sed -e 's/^ *<p>//' -e 's/<\/p> *$//')
[ "$meta_note" = "$note" ] || fail "the metainfo's release note '$meta_note' is not NEWS.md's '$note'"

changelog=$(head -n1 "$src/debian/changelog")
case $changelog in
  "vortlane ($version-"*) ;;
  *) fail "debian/changelog starts with '$changelog', not version $version" ;;
esac
rpm_version=$(sed -n 's/^Version: *//p' "$src/dist/rpm/vortlane.spec")
[ "$rpm_version" = "$version" ] || fail "the RPM recipe's version is '$rpm_version', not $version"
grep -q -x "Homepage: $homepage" "$src/debian/control" || fail "debian/control does not name the homepage $homepage"
grep -q -x "URL: *$homepage" "$src/dist/rpm/vortlane.spec" || fail "the RPM recipe does not name the homepage $homepage"
[ $status -eq 0 ] && echo "ok: release $version of $date agrees in NEWS.md, the metainfo, debian/changelog and the RPM recipe"
exit $status

#!/bin/sh
# SPDX-License-Identifier: MIT
# The release named in one place agrees everywhere it is repeated: NEWS.md's
# newest entry, the metainfo's newest <release> (its note is the entry's
# first paragraph), the Debian changelog and the RPM recipe; the two
# recipes name the homepage of cmake/ProjectInfo.cmake, and the RPM recipe,
# debian/watch and the metainfo's screenshots its release downloads.
#   release_notes_agree.sh SOURCE_DIR METAINFO VERSION DATE HOMEPAGE RELEASE_URL
set -eu
src=$1
metainfo=$2
version=$3
date=$4
homepage=$5
release_url=$6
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

# Where this release's tarball is published, as each recipe finds it.
tarball_url="$release_url/v$version/vortlane-$version.tar.xz"
rpm_source=$(sed -n 's/^Source0: *//p' "$src/dist/rpm/vortlane.spec" |
  sed -e "s/%{version}/$version/g" -e 's/%{name}/vortlane/g')
[ "$rpm_source" = "$tarball_url" ] || fail "the RPM recipe's Source0 is $rpm_source, not $tarball_url"
# uscan's last field is a Perl regular expression with its own shorthands;
# the version it captures is the tarball's. (Perl is part of every Debian
# system, not of every other build root.)
watched=$version
command -v perl >/dev/null && watched=$(TARBALL_URL="$tarball_url" perl -ne '
  next if /^\s*(#|version=)/ || !/\S/;
  $line .= $_;
  END {
    $line =~ s/\\\n//g;
    my $pattern = (split " ", $line)[-1];
    $pattern =~ s/\@ANY_VERSION\@/[-_]?(\\d[\\-+\\.:\\~\\da-zA-Z]*)/g;
    $pattern =~ s/\@ARCHIVE_EXT\@/(?i)(?:\\.(?:tar\\.xz|tar\\.bz2|tar\\.gz|zip|tgz|tbz|txz))/g;
    print $1 if $ENV{TARBALL_URL} =~ /^$pattern$/;
  }' "$src/debian/watch")
[ "$watched" = "$version" ] || fail "debian/watch does not find $tarball_url as version $version (found '$watched')"
screenshots=$(grep -o '<image[^>]*>[^<]*' "$metainfo" | sed 's/.*>//')
[ -n "$screenshots" ] || fail "the metainfo shows no screenshot"
for shot in $screenshots; do
  case $shot in
    "$release_url/v$version/screenshot-"*.png) ;;
    *) fail "the screenshot $shot is not one of this release's downloads" ;;
  esac
done
[ $status -eq 0 ] && echo "ok: release $version of $date agrees in NEWS.md, the metainfo, debian/changelog, debian/watch and the RPM recipe"
exit $status

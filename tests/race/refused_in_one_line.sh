#!/bin/sh
# SPDX-License-Identifier: MIT
# refused_in_one_line.sh PATTERN COMMAND...: passes when the command exits
# with 2, prints nothing on stdout and exactly one line on stderr, and that
# line matches PATTERN (a grep -E pattern).
pattern=$1
shift
out=$(mktemp) && err=$(mktemp) || exit 1
trap 'rm -f "$out" "$err"' EXIT
"$@" >"$out" 2>"$err"
status=$?
cat "$out" "$err"
[ "$status" -eq 2 ] || { echo "exit status $status, not 2"; exit 1; }
[ ! -s "$out" ] || { echo "printed on stdout"; exit 1; }
[ "$(wc -l <"$err")" -eq 1 ] || { echo "not one line on stderr"; exit 1; }
grep -Eq "$pattern" "$err" || { echo "the line does not say: $pattern"; exit 1; }

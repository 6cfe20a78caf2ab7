#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs a checker and fails when it fails or says anything at all, so that
# warnings count as much as errors.  Usage: quiet.sh COMMAND [ARG]...
out=$("$@" 2>&1)
status=$?
[ -n "$out" ] && printf '%s\n' "$out"
[ $status -eq 0 ] && [ -z "$out" ]

#!/bin/sh
# SPDX-License-Identifier: MIT
# French typography in a catalogue: a no-break space (U+00A0) before ":", a
# narrow no-break space (U+202F) before "!", "?" and ";", and typographic
# apostrophes, never straight ones. Lists every translation that breaks one.
#   french_typography.sh fr.po
# Keyword lists (desktop entry), whose ";" separates words, are skipped.
set -eu
po=$1
if ! command -v msgcat >/dev/null 2>&1; then
  echo "SKIPPED: msgcat is not installed (apt-get install gettext)"
  exit 77
fi
# One line per text; the header (empty msgid) is skipped.
LC_ALL=C msgcat --no-wrap "$po" | LC_ALL=C awk '
  function check(text,    t, problem) {
    # The two allowed spaces become one control byte each, so that a byte of
    # theirs is not mistaken for a letter.
    t = text
    gsub(/\302\240/, "\001", t)
    gsub(/\342\200\257/, "\002", t)
    problem = ""
    if (t ~ /\047/) problem = problem " straight apostrophe;"
    if (t ~ /[ \002]:/) problem = problem " \":\" wants U+00A0 before it;"
    if (t ~ /[A-Za-z\200-\277)]:( |$)/) problem = problem " no space before \":\";"
    if (t ~ /[ \001][!?;]/) problem = problem " \"!\" \"?\" \";\" want U+202F before them;"
    if (t ~ /[A-Za-z\200-\277)][!?;]/) problem = problem " no space before \"!\", \"?\" or \";\";"
    if (problem != "") { printf "%s: %s:%s\n    %s\n", po, msgid, problem, text; bad++ }
  }
  /^msgid / { msgid = $0; instr = 0; skip = (msgid == "msgid \"\"" || msgid ~ /;"$/); next }
  /^msgstr / { instr = 1; sub(/^msgstr "/, ""); sub(/"$/, ""); if (!skip) check($0); next }
  /^"/ { if (instr && !skip) { t = $0; sub(/^"/, "", t); sub(/"$/, "", t); check(t) } next }
  END { if (bad) { printf "%d French translations break the typography above\n", bad; exit 1 } }
' po="$po"
echo "ok: $po follows French typography"

#!/bin/bash
# SPDX-License-Identifier: MIT
# The screen-reading test pilot (screen_pilot.py) flies one real race in the
# real program's window on a private X server, seeing only screenshots and
# steering with the pointer and the throttle keys. Bounded in time: it must
# touch gates (as the digit of the cockpit's read-out shows them) within the time given,
# and not stand stuck.
#   fly_by_screen.sh PATH_TO_VORTLANE [DATA_DIR] [FIELD] [SECONDS]
set -u

game=$1
data=${2:-}
code=${3:-0000-01P9-H}
seconds=${4:-75}
. "$(dirname "$0")/play_common.sh"
play_begin screen
args=()
[ -n "$data" ] && args+=(--data "$data")
start_private_x

# The pilot keeps to its seconds; the timeout only catches a hung look.
result=$(timeout $((seconds + 60)) python3 "$(dirname "$0")/screen_pilot.py" "$game" "$code" "$seconds" "${args[@]}")
echo "$result"
field() { python3 -c 'import json,sys; print(json.loads(sys.argv[1]).get(sys.argv[2], ""))' "$result" "$1"; }
[ -z "$(field error)" ] || die "the pilot could not fly: $(field error)"
[ "$(field par_ms)" -gt 0 ] 2>/dev/null && pass "the field has a par" || fail "no par for $code"
gates=$(field gates_seen)
if [ "$(field finished)" = "True" ] || [ "${gates:-0}" -ge 2 ]; then
    pass "it flew through gates by the screen alone (the read-out went up $gates times)"
else
    fail "the read-out went up ${gates:-0} times in $seconds s"
fi
# A steady reading that is not the next gate is the pilot misreading.
[ "$(field misreads)" -le 1 ] 2>/dev/null && pass "it read the gate count steadily" || fail "it misread the gate count $(field misreads) times"
[ "$(field stills)" -le 3 ] 2>/dev/null && pass "it did not stand stuck" || fail "it stood still $(field stills) times"
[ $failures -eq 0 ] || exit 1
echo "all checks passed"

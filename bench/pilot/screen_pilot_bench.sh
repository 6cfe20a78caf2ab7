#!/bin/bash
# SPDX-License-Identifier: MIT
# The screen-reading test pilot (tests/e2e/screen_pilot.py) over several
# default-density fields, each raced in real time in the real program on a
# private X server of its own, all at once. Goals: every field finished
# within Bronze (3 x par), the median within 2 x par, at most 3 dead stops
# a minute.
#   screen_pilot_bench.sh PATH_TO_VORTLANE [DATA_DIR] [FIELD...]
set -u
game=$1
data=${2:-}
shift 2 2>/dev/null || shift $#
fields=("$@")
[ ${#fields[@]} -gt 0 ] || fields=(0000-0352 0000-06A4 0000-09F6 0000-0CM8 0000-0FSA)
here=$(cd "$(dirname "$0")" && pwd)
e2e="$here/../../tests/e2e"
results=$(mktemp -d "${TMPDIR:-/tmp}/vortlane-screen-bench.XXXXXX")
trap 'rm -rf "$results"' EXIT

fly() {
    local code=$1
    (
        . "$e2e/play_common.sh"
        play_begin "screen-$code"
        export LP_NUM_THREADS=1
        start_private_x
        args=()
        [ -n "$data" ] && args+=(--data "$data")
        par=$("$game" "${args[@]}" --par "$code" | sed -n 's/.*(\([0-9]*\) ms).*/\1/p')
        # Up to Bronze, and a little over, to see how far past it a run goes.
        cap=$(((${par:-200000} * 3 + 30000) / 1000))
        python3 "$e2e/screen_pilot.py" "$game" "$code" "$cap" "${args[@]}" >"$results/$code.json"
    )
}

for code in "${fields[@]}"; do
    fly "$code" &
done
wait
python3 - "$results" <<'PY'
import glob, json, statistics, sys
runs = [json.load(open(p)) for p in sorted(glob.glob(sys.argv[1] + "/*.json"))]
ratios = []
def medal(ratio):
    # The field card's medals: pilot (par), Gold, Silver, Bronze.
    for name, most in (("pilot", 1.0), ("Gold", 1.25), ("Silver", 1.6), ("Bronze", 3.0)):
        if ratio <= most:
            return name
    return "none"
for r in runs:
    ratio = r.get("ratio")
    ratios.append(ratio if ratio is not None else float("inf"))
    print(f'{r["field"]}: par {r.get("par_ms", 0) / 1000:.2f} s, '
          + (f'finished {r["time_ms"] / 1000:.2f} s ({ratio:.2f} x par, {medal(ratio)})' if r.get("finished")
             else f'not finished in {r.get("seconds", 0)} s, {r.get("gates_seen", 0)} gates read')
          + f', {r.get("stops", 0)} stops ({r.get("stops_per_minute", 0)} a minute)')
bronze = sum(1 for x in ratios if x <= 3.0)
stops = [r.get("stops_per_minute", 0) for r in runs]
median = statistics.median(ratios) if ratios else float("inf")
print(f"\nwithin Bronze: {bronze} of {len(runs)} (goal: all)")
print(f"median time / par: {median:.2f} (goal: <= 2.00)")
print(f"dead stops a minute: median {statistics.median(stops) if stops else 0:.2f}, most {max(stops) if stops else 0:.2f} (goal: <= 3)")
sys.exit(0 if bronze == len(runs) and median <= 2.0 and max(stops or [0]) <= 3 else 1)
PY

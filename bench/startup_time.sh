#!/usr/bin/env bash
# Start to the field for a returning player, against `herofield --version` (the cost of starting
# the program at all), each run as its own process on one fresh data directory.
#
# usage: bench/startup_time.sh [RUNS] [BINARY]   (RUNS defaults to 21; BINARY to the release build)
#
# A first run makes the account; every timed run then comes back to it, signs in from the kept
# sign-in, loads the record, enters the field and plays one frame, then saves and quits. Start to
# the field ends when the run prints "entered the field" (its progress lines reach the pipe as they
# are printed); the whole run also holds the frame, the save and the exit. The kinds of run
# alternate, so a busy machine slows them alike. Prints the minimum and median of each and their
# ratios to --version.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
runs="${1:-21}"
bin="${2:-$root/build/release/src/app/herofield}"

if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
    echo "startup_time: RUNS must be a positive whole number, not '$runs'" >&2
    exit 2
fi
if [[ ! -x "$bin" ]]; then
    echo "startup_time: no program at $bin (build it first: make build)" >&2
    exit 2
fi

data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT

field_run() { "$bin" --data-dir "$data" run --account bench --nickname Bench --seconds 0.001; }
version_run() { "$bin" --version >/dev/null; }

# Microseconds from `start` to `end`, two readings of the shell's own clock.
us_between() { echo $(( ${2//[.,]/} - ${1//[.,]/} )); }

# Microseconds of one run of "$@" (no process of its own to time).
elapsed_us() {
    local start="$EPOCHREALTIME"
    "$@"
    us_between "$start" "$EPOCHREALTIME"
}

# "to_field whole" in microseconds for one field run; the line is read as the run prints it.
field_run_us() {
    local start="$EPOCHREALTIME" field="" line
    while IFS= read -r line; do
        [[ -z "$field" && "$line" == "entered the field" ]] && field="$EPOCHREALTIME"
    done < <(field_run)
    local end="$EPOCHREALTIME"
    if [[ -z "$field" ]]; then
        echo "startup_time: a run did not reach the field" >&2
        exit 1
    fi
    echo "$(us_between "$start" "$field") $(us_between "$start" "$end")"
}

field_run >/dev/null || { echo "startup_time: the first run (making the account) failed" >&2; exit 1; }
field_run >/dev/null  # a warm-up: caches filled, the record stored

to_field_times=()
whole_times=()
version_times=()
for ((i = 0; i < runs; ++i)); do
    read -r to_field whole <<<"$(field_run_us)"
    [[ -n "$whole" ]] || exit 1  # the run's own message said why
    to_field_times+=("$to_field")
    whole_times+=("$whole")
    version_times+=("$(elapsed_us version_run)")
done

# Prints "min median" of the microsecond values given.
min_median() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { print v[1], v[int((NR + 1) / 2)] }'; }

read -r field_min field_median <<<"$(min_median "${to_field_times[@]}")"
read -r whole_min whole_median <<<"$(min_median "${whole_times[@]}")"
read -r version_min version_median <<<"$(min_median "${version_times[@]}")"

awk -v runs="$runs" -v fmin="$field_min" -v fmed="$field_median" -v wmin="$whole_min" -v wmed="$whole_median" \
    -v vmin="$version_min" -v vmed="$version_median" 'BEGIN {
    printf "runs of each:                 %d\n", runs
    printf "start to the field:           min %7.2f ms   median %7.2f ms\n", fmin / 1000, fmed / 1000
    printf "whole run (field, save, exit): min %6.2f ms   median %7.2f ms\n", wmin / 1000, wmed / 1000
    printf "herofield --version:          min %7.2f ms   median %7.2f ms\n", vmin / 1000, vmed / 1000
    printf "ratio (field / version):      min %7.2f      median %7.2f      (goal: at most 3)\n", fmin / vmin, fmed / vmed
    printf "ratio (whole run / version):  min %7.2f      median %7.2f\n", wmin / vmin, wmed / vmed
}'

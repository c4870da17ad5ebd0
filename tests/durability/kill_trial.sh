#!/usr/bin/env bash
# The kill -9 trial: a writer makes acknowledged database writes in a loop and is killed with
# SIGKILL at a random moment, TRIALS times on one data directory; after each kill the database is
# reopened and every acknowledged write must be there, each update whole.
#
#   tests/durability/kill_trial.sh WRITER [TRIALS] [MAX_MS]
#
# WRITER is the built kill_trial_writer (build/release/tests/kill_trial_writer); TRIALS defaults
# to 100; each writer lives up to MAX_MS milliseconds (default 500). Exits 1 at the first loss.
set -euo pipefail

writer=${1:?usage: kill_trial.sh WRITER [TRIALS] [MAX_MS]}
trials=${2:-100}
max_ms=${3:-500}
dir=$(mktemp -d "${TMPDIR:-/tmp}/herofield-kill-trial-XXXXXX")
trap 'rm -rf "$dir"' EXIT
acks="$dir/acks"
: >"$acks"

for ((trial = 1; trial <= trials; ++trial)); do
    "$writer" write "$dir/data" >>"$acks" 2>"$dir/writer.err" &
    pid=$!
    delay=$((RANDOM % max_ms + 1))
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [[ -s "$dir/writer.err" ]]; then
        echo "trial $trial: the writer failed before the kill:" >&2
        cat "$dir/writer.err" >&2
        exit 1
    fi
    # A line the kill cut short was never acknowledged: end the file on a whole line.
    if [[ -s "$acks" && $(tail -c 1 "$acks" | od -An -c | tr -d ' ') != '\n' ]]; then
        printf '\n' >>"$acks"
    fi
    if ! result=$("$writer" check "$dir/data" "$acks"); then
        echo "trial $trial (killed after ${delay} ms): $result" >&2
        exit 1
    fi
done
echo "kill -9 trial: $trials trials, $result: every acknowledged write was found"

#!/usr/bin/env bash
# The game's boot as a player waits for it: a whole headless process, from its start to its exit
# after one frame of the Main scene, timed over repeated runs. Prints the median, fastest and
# slowest wall and CPU (user + system) times, for a returning player (the data folder of an earlier
# run) and for a first start (an empty data folder each run).
#
# Usage: bench/boot.sh [RUNS]     (default 21; build first: scripts/build)
# TOAD=path/to/toad picks another executable.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
toad=${TOAD:-$root/build/toad}
runs=${1:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One boot; bash's `time` appends "wall user system" in seconds to the file named first.
boot() {
    local times=$1 data=$2
    local TIMEFORMAT='%3R %3U %3S'
    { time "$toad" --headless --frames 1 --data-dir "$data" >/dev/null 2>&1; } 2>>"$times"
}

# Median, fastest and slowest of a column of seconds, in milliseconds.
summary() {
    sort -n | awk '{ v[NR] = $1 * 1000 } END {
        m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "median %6.1f ms   fastest %6.1f   slowest %6.1f", m, v[1], v[NR] }'
}

report() {
    local label=$1 times=$2
    printf '%-18s wall %s\n' "$label" "$(awk '{ print $1 }' "$times" | summary)"
    printf '%-18s cpu  %s\n' "" "$(awk '{ print $2 + $3 }' "$times" | summary)"
}

# A first run fills the page cache and leaves the returning player's data folder.
boot "$work/warm-up" "$work/returning"
for ((i = 0; i < runs; i++)); do
    boot "$work/returning.times" "$work/returning"
    boot "$work/first.times" "$work/first-$i"
done
echo "$runs runs of: $toad --headless --frames 1"
report "returning player" "$work/returning.times"
report "first start" "$work/first.times"

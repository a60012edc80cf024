#!/bin/sh
# The whole game on the headless runner: the autoplayed 90 rounds at the default quantum (real
# time, statements per second, peak memory) and the start-up to the first statement (a run that
# reaches its time limit at the first pump).
#
#     bench/game_bench.sh [build/bin/ptpn98-headless]
set -eu
runner=${1:-$(dirname "$0")/../build/bin/ptpn98-headless}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

now_ns() { date +%s%N; }

start=$(now_ns)
/usr/bin/time -v "$runner" --autoplay --round-log >"$tmp/out" 2>"$tmp/time"
end=$(now_ns)
last=$(tail -n 1 "$tmp/out")
rounds=$(grep -c '^round ' "$tmp/out")
statements=$(echo "$last" | awk '{print $4}')
seconds=$(echo "$end $start" | awk '{printf "%.3f", ($1 - $2) / 1e9}')
peak_kb=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$tmp/time")
echo "autoplay: $rounds rounds, $last"
echo "autoplay: real ${seconds} s, $(echo "$statements $seconds" | awk '{printf "%.1f", $1 / $2 / 1e6}') M statements/s (goal <= 5 s)"
echo "autoplay: peak memory $(echo "$peak_kb" | awk '{printf "%.1f", $1 / 1024}') MB (goal <= 32 MB)"

# Start-up: the best of ten runs that end at the first statement's pump.
best=""
for i in 1 2 3 4 5 6 7 8 9 10; do
    s=$(now_ns)
    "$runner" --max-seconds 0 >/dev/null
    e=$(now_ns)
    t=$(( (e - s) / 1000 ))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
done
echo "start-up to the first statement and out: $(echo "$best" | awk '{printf "%.1f", $1 / 1000}') ms (goal <= 30 ms)"

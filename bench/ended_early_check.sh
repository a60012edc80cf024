#!/usr/bin/env bash
# An in-program benchmark run that the program's end cuts short fails loudly: a non-zero exit
# (not a crash) and a message on stderr, whether the end unwinds out of a benchmark (a statement
# takes the close) or the benchmarks go on after a pump took it; a whole run exits 0.
#
#     bench/ended_early_check.sh BUILD_DIR/bin/host_bench
set -uo pipefail
bench=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
err=$work/stderr
# An ended program writes its report to the registry: the scratch folder's, never the user's.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config Z1O0_REGISTRY=$work/registry
mkdir -p "$XDG_CONFIG_HOME"
failures=0

# name; expected exit ("loud": a failure with the message, 0: a whole run); arguments
cases=(
    "statement takes the close;loud;--headless_time_limit_us=1000 --benchmark_filter=^BM_StatementWithPumpEveryEleventh$"
    "pump takes the close, later ones go on;loud;--headless_time_limit_us=1000"
    "no limit, every figure;0;--benchmark_filter=^(BM_PumpFindingNoMessage|BM_StatementWithPumpEveryEleventh)$"
)
for c in "${cases[@]}"; do
    IFS=';' read -r name expect args <<<"$c"
    # shellcheck disable=SC2086
    "$bench" $args --benchmark_min_time=0.01 >/dev/null 2>"$err"
    rc=$?
    if [[ $expect == loud ]]; then
        if [[ $rc -eq 0 || $rc -ge 128 ]] || ! grep -q "before every benchmark reported its figure" "$err"; then
            echo "FAIL: $name: exit $rc, stderr: $(tail -n 2 "$err")"
            failures=$((failures + 1))
        fi
    elif [[ $rc -ne 0 ]]; then
        echo "FAIL: $name: exit $rc, stderr: $(tail -n 2 "$err")"
        failures=$((failures + 1))
    fi
done
[[ $failures -eq 0 ]] && echo "ended_early_check: all cases pass"
exit $((failures != 0))

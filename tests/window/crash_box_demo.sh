#!/usr/bin/env bash
# The crash filter end to end in the real window: the demonstration program crashes at line 40;
# its box must appear (the crash box helper's window) with the message, and once it is closed
# the program must die of SIGSEGV with the message on standard error: in UTF-8 under a UTF-8
# locale, in CP932 under any other. Each case runs the program under its own locale.
#
# crash_box_demo.sh PROGRAM
#
# Exit 77 (skipped) when no X server can be started.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_lib.sh
source "$here/xvfb_lib.sh"

[[ $# -eq 1 ]] || { echo "crash_box_demo: need the program" >&2; exit 2; }
program=$1
title=$(basename "$program")

begin_window_test
export ASAN_OPTIONS="handle_segv=0:$ASAN_OPTIONS"
export Z1O0_REGISTRY="$work/registry"
export Z1O0_DEMO_CRASH=1
ulimit -c 0

visible_box() {
    xdotool search --onlyvisible --class ptpn98-crashbox 2>/dev/null | head -n 1
}

# LOCALE ENCODING: the locale the program runs under and the encoding of its crash line.
cases=(
    "C.UTF-8 UTF-8"
    "C CP932"
)

for case in "${cases[@]}"; do
    read -r locale encoding <<<"$case"
    echo "case LC_ALL=$locale: the crash line in $encoding"

    fail() {
        echo "FAIL: LC_ALL=$locale: $*"
        echo "--- standard error ($encoding shown as UTF-8)"
        iconv -f "$encoding" -t UTF-8 "$work/stderr" || cat "$work/stderr"
        exit 1
    }

    LC_ALL=$locale "$program" >"$work/stdout" 2>"$work/stderr" </dev/null &
    pid=$!

    box=""
    for ((i = 0; i < 100; i++)); do
        box=$(visible_box)
        [[ -n $box ]] && break
        sleep 0.1
    done
    [[ -n $box ]] || fail "no crash box appeared"
    box_title=$(xdotool getwindowname "$box")
    [[ $box_title == "$title" ]] || fail "the box's caption is '$box_title', not '$title'"
    # The program waits for its box.
    kill -0 "$pid" 2>/dev/null || fail "the program did not wait for its box"

    # The box has the focus, so xdotool presses the key on the server (XTEST); the box is gone
    # before the release, which then fails, and Return would stay down for the next case.
    xdotool key --window "$box" Return 2>/dev/null
    xdotool keyup Return 2>/dev/null
    wait_for_exit "$pid" 10 || fail "still running after the box was closed"
    [[ $EXIT_CODE -eq $((128 + 11)) ]] || fail "exit status $EXIT_CODE, not SIGSEGV"
    # Strict: bytes that are not the encoding's make iconv fail.
    message=$(iconv -f "$encoding" -t UTF-8 "$work/stderr") || fail "standard error is not $encoding"
    grep -Fxq -- "続行不可能なエラーが発生しました Demo [40行]" <<<"$message" || fail "no crash line on standard error"
    # The next case looks for a box of its own.
    for ((i = 0; i < 50; i++)); do
        [[ -z $(visible_box) ]] && break
        sleep 0.1
    done
    [[ -z $(visible_box) ]] || fail "the box stayed up after the program ended"
done
echo "PASS"

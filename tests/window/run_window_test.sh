#!/usr/bin/env bash
# Runs a program's window on a private Xvfb: waits for the window, checks its geometry and the
# lines the program prints, types keys into it, closes it as a window manager would and expects
# the program to end with status 0.
#
# run_window_test.sh --helper SEND_DELETE_WINDOW --title TITLE [--size WxH] [--expect LINE]...
#                    [--key KEYS | --key-to TITLE KEYS | --grab-key KEYS | --click X Y BUTTON
#                     | --expect LINE]... [--reject LINE]... -- PROGRAM [ARGS...]
#
# The steps run in order. --expect waits (5 seconds, or what the last --expect-wait SECONDS
# says) for a line on standard output;
# --reject lines must not appear by the end. --key sends xdotool key names (e.g. "ctrl+c",
# "KP_4") to the window, --key-to to another window of the program (a message box) by title,
# --grab-key to whatever holds the keyboard (an open menu); --click clicks at a point of the
# window. Exit 77 (skipped) when no X server can be started.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_lib.sh
source "$here/xvfb_lib.sh"

SEND_DELETE_WINDOW=""
title=""
size=""
steps=()    # "expect:LINE" or "key:KEYS", in order
rejects=()
while [[ $# -gt 0 ]]; do
    case $1 in
        --helper) SEND_DELETE_WINDOW=$2; shift 2 ;;
        --title) title=$2; shift 2 ;;
        --size) size=$2; shift 2 ;;
        --expect) steps+=("expect:$2"); shift 2 ;;
        --expect-wait) steps+=("wait:$2"); shift 2 ;;
        --key) steps+=("key:$2"); shift 2 ;;
        --key-to) steps+=("keyto:$2|$3"); shift 3 ;;
        --grab-key) steps+=("grabkey:$2"); shift 2 ;;
        --click) steps+=("click:$2 $3 $4"); shift 4 ;;
        --reject) rejects+=("$2"); shift 2 ;;
        --) shift; break ;;
        *) echo "run_window_test: unknown option $1" >&2; exit 2 ;;
    esac
done
if [[ $# -lt 1 || -z $title || -z $SEND_DELETE_WINDOW ]]; then
    echo "run_window_test: need --helper, --title and a program" >&2
    exit 2
fi
program=("$@")

begin_window_test

fail() { fail_with_output "$@"; }

"${program[@]}" >"$work/stdout" 2>"$work/stderr" </dev/null &
pid=$!

window=$(wait_for_window "$title" 10) || fail "no window titled '$title' appeared"
echo "window $window on $DISPLAY"

if [[ -n $size ]]; then
    geometry=$(xdotool getwindowgeometry "$window")
    echo "$geometry"
    # No window manager: the window is not framed, so its X geometry is the inner area.
    grep -q "Geometry: $size\$" <<<"$geometry" || fail "window is not $size"
    grep -q "Position: 0,0 " <<<"$geometry" || fail "window is not at the screen's top-left"
fi

expect_seconds=5
for step in "${steps[@]}"; do
    case $step in
        wait:*)
            expect_seconds=${step#wait:}
            ;;
        expect:*)
            wait_for_line "$work/stdout" "${step#expect:}" "$expect_seconds" || fail "no line '${step#expect:}'"
            ;;
        key:*)
            # shellcheck disable=SC2086
            xdotool key --window "$window" --delay 30 ${step#key:} || fail "xdotool key ${step#key:}"
            ;;
        keyto:*)
            target=${step#keyto:}
            other=$(wait_for_window "${target%%|*}" 5) || fail "no window titled '${target%%|*}'"
            # shellcheck disable=SC2086
            # The key may close that window before its release arrives; that is no failure.
            xdotool key --window "$other" --delay 30 ${target#*|} 2>/dev/null || true
            ;;
        grabkey:*)
            # The keys go to the popup (the window menu) once it is up.
            wait_for_popup "$window" 5 >/dev/null || fail "no popup for the keys ${step#grabkey:}"
            # shellcheck disable=SC2086
            xdotool key --delay 30 ${step#grabkey:} || fail "xdotool key ${step#grabkey:}"
            ;;
        click:*)
            read -r x y button <<<"${step#click:}"
            xdotool mousemove --window "$window" "$x" "$y" click "$button" || fail "xdotool click"
            ;;
    esac
done

send_close "$window" || fail "could not send the close request"
wait_for_exit "$pid" 5 || fail "still running 5 s after the close request"
for line in "${rejects[@]}"; do
    grep -Fxq -- "$line" "$work/stdout" && fail "unexpected line '$line'"
done
[[ $EXIT_CODE -eq 0 ]] || fail "exit status $EXIT_CODE"
echo "PASS"

#!/usr/bin/env bash
# The runtime error report end to end in the real window: runs the demonstration program on a
# private Xvfb, waits until the report has been logged, presses a key and expects the program
# to end with status 0, the report's lines on its screen and the error in the registry.
#
# error_report_demo.sh [--library-dir DIR] [--help-key] -- PROGRAM
#
# --library-dir names the folder of the message library in the registry value "Zorix";
# without it the registry starts empty and the program finds the components the build placed
# beside it. --help-key first holds F1 in the report: help must open in its box, which takes
# the release of F1 and is closed with Return; then one key must end the report, with no
# second help box.
#
# Exit 77 (skipped) when no X server can be started.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_lib.sh
source "$here/xvfb_lib.sh"

library_dir=""
help_key=0
while [[ $# -gt 0 ]]; do
    case $1 in
        --library-dir) library_dir=$2; shift 2 ;;
        --help-key) help_key=1; shift ;;
        --) shift; break ;;
        *) echo "error_report_demo: unknown option $1" >&2; exit 2 ;;
    esac
done
if [[ $# -lt 1 ]]; then
    echo "error_report_demo: need a program" >&2
    exit 2
fi
program=$1
title=$(basename "$program")
# The caption of the program's message boxes.
box_title="$title.EXE"

begin_window_test

# The registry escapes "%", "=", "[", "]" and every byte outside 0x20..0x7E as "%XX".
escape() {
    local LC_ALL=C text=$1 out="" c i
    for ((i = 0; i < ${#text}; i++)); do
        c=${text:i:1}
        if [[ $c =~ [A-Za-z0-9/._~+,:@-] ]]; then
            out+=$c
        else
            out+=$(printf '%%%02X' "'$c")
        fi
    done
    printf '%s' "$out"
}

export Z1O0_REGISTRY="$work/registry"
if [[ -n $library_dir ]]; then
    {
        printf 'Z1O0 registry 1\n\n'
        printf '[Software]\n\n[Software\\KELDAMO]\n\n[Software\\KELDAMO\\ZORIX97]\n\n'
        printf '[Software\\KELDAMO\\ZORIX97\\ENV]\nsz Zorix=%s\n' "$(escape "${library_dir%/}/")"
    } >"$Z1O0_REGISTRY"
fi
export Z1O0_DEMO_TEXT_DUMP=1

fail() {
    echo "FAIL: $*"
    [[ -n ${pid:-} ]] && kill "$pid" 2>/dev/null
    echo "--- standard output"
    cat "$work/stdout"
    echo "--- standard error"
    cat "$work/stderr"
    echo "--- registry"
    cat "$Z1O0_REGISTRY" 2>/dev/null
    exit 1
}

"$program" >"$work/stdout" 2>"$work/stderr" </dev/null &
pid=$!

window=$(wait_for_window "$title" 10) || fail "no window titled '$title' appeared"
echo "window $window on $DISPLAY"

# The report logs the error just before it waits for the key.
logged=0
for ((i = 0; i < 100; i++)); do
    if grep -q '^dword CODE=5$' "$Z1O0_REGISTRY" 2>/dev/null; then
        logged=1
        break
    fi
    sleep 0.1
done
[[ $logged -eq 1 ]] || fail "the error was not logged"

help_box_shown() {
    [[ -n $(xdotool search --onlyvisible --name "^${box_title}\$" 2>/dev/null) ]]
}

if [[ $help_key -eq 1 ]]; then
    # F1 goes down in the report and opens help; its release goes to the modal help box, not
    # to the report's window.
    xdotool keydown --window "$window" F1 || fail "xdotool keydown F1"
    box=$(wait_for_window "$box_title" 10) || fail "F1 opened no help box"
    echo "help box $box"
    xdotool keyup --window "$window" F1 2>/dev/null || true
    xdotool key --window "$box" Return 2>/dev/null || true
    for ((i = 0; i < 50; i++)); do
        help_box_shown || break
        sleep 0.1
    done
    help_box_shown && fail "Return did not close the help box"
fi

# A key that arrives before the wait starts is emptied out of the queue with the rest, so
# keep pressing until the program ends.
for ((i = 0; i < 20; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    xdotool key --window "$window" space 2>/dev/null || true
    sleep 0.5
    if [[ $help_key -eq 1 ]] && help_box_shown; then
        fail "help opened again after its box was closed"
    fi
done
wait_for_exit "$pid" 5 || fail "still running after the keys"
[[ $EXIT_CODE -eq 0 ]] || fail "exit status $EXIT_CODE"

expect_text() {
    grep -Fxq -- "text: $1" "$work/stdout" || fail "no row '$1' on the screen"
}
expect_text "HELLO FROM THE DEMO"
expect_text "Demo [40行]:エラー[5]"
expect_text "引数の値が正しくありません"
expect_text "任意のキーを押してください"
for value in 'sz MODL=Demo' 'dword LINE=40' 'dword CODE=5' 'dword FUNC=51'; do
    grep -Fxq -- "$value" "$Z1O0_REGISTRY" || fail "no '$value' in the registry"
done
echo "PASS"

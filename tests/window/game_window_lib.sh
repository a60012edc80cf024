# What the game's window tests share, sourced after xvfb_lib.sh once `work`, `check` (the
# screen_picture_check tool) and `pictures` (the screenshots' folder) are set and `fail` is
# defined: starting a program and finding its window, its size, what it shows, its close.
# shellcheck shell=bash

pid=""
window=""
# start NAME PROGRAM [ARGS...]: runs the program and waits for its window, whose title begins
# with NAME.
start() {
    local name=$1 i
    shift
    "$@" >"$work/stdout" 2>"$work/stderr" &
    pid=$!
    window=""
    for ((i = 0; i < 150; i++)); do
        window=$(xdotool search --onlyvisible --name "^$name" 2>/dev/null | head -n 1)
        [[ -n $window ]] && break
        sleep 0.1
    done
    [[ -n $window ]] || fail "no window of $name"
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
}

size_of() {
    xdotool getwindowgeometry --shell "$1" | awk -F= '$1 == "WIDTH" {w = $2} $1 == "HEIGHT" {h = $2} END {print w "x" h}'
}

# wait_size WxH WHAT: the window's client reaches that size within 10 seconds.
wait_size() {
    local i got=""
    for ((i = 0; i < 100; i++)); do
        got=$(size_of "$window")
        [[ $got == "$1" ]] && return 0
        sleep 0.1
    done
    fail "$2: the window is $got, not $1"
}

# shows_scaled X Y N [black-around]: what the window shows is the program's screenshot at scale
# N placed at X,Y. The game's picture changes as its clock runs, so a screenshot counts only when
# the window showed the same before and after it; and a window that has just changed its size
# may still show its old layout. So that is tried until it holds (40 tries, some 10 seconds),
# and the last mismatch is told.
shows_scaled() {
    local i shot="" mismatch="the window never kept its picture across a screenshot"
    for ((i = 0; i < 40; i++)); do
        rm -rf "$pictures"
        "$check" grab "$work/before.png" "$window" || fail "cannot grab the window"
        xdotool key --window "$window" F12
        shot=$(wait_for_shot "$pictures") || fail "F12 saved no screenshot in $pictures"
        "$check" grab "$work/after.png" "$window" || fail "cannot grab the window"
        if "$check" scaled "$work/before.png" "$work/after.png" 0 0 1 >/dev/null; then
            "$check" scaled "$shot" "$work/after.png" "$@" >"$work/check.txt" && return 0
            mismatch="the window does not show the screenshot at scale $3: $(cat "$work/check.txt")"
        fi
        sleep 0.2
    done
    fail "$mismatch"
}

close_and_expect_zero() {
    send_close "$window"
    wait_for_exit "$pid" 10 || fail "$1: the program did not end after the close"
    [[ $EXIT_CODE -eq 0 ]] || fail "$1: exit code $EXIT_CODE"
}

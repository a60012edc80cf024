#!/usr/bin/env bash
# The main window under a real window manager: openbox on a private Xvfb, driven with xdotool
# and wmctrl as a player would drive it. Sizes are checked on the X server (xwininfo, xprop) and,
# with the probe, against what the runtime says of its client area and scroll bars.
#
# wm_window_test.sh --probe MAIN_WINDOW_PROBE
#     The runtime's main window: it starts with a 640 by 432 client area and no scroll bar; shrunk
#     by more than a cell in a direction it shows that direction's bar (both at 480 by 300 and
#     600 by 400, none at 635 by 420), and the mouse wheel scrolls it as the bars' arrows do
#     (vertically, with Shift horizontally, over the picture or a bar, the desktop's lines a
#     notch); grown to 900 by 700 or maximised it is
#     640 by 432 again without a bar, the picture's corner pixels painted; the frame stays on
#     the screen after every step; the Menu key and Shift+F10 open the window menu at the caret,
#     or at the pointer when the cursor is off and the pointer is in the window, else at the
#     top-left corner; the close button ends the program with status 0.
# wm_window_test.sh --game PTPN98
#     The game: the same sizes on the X server, and the close button ends it with status 0.
#
# Exit 77 (skipped) when no X server can be started or openbox is missing.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_lib.sh
source "$here/xvfb_lib.sh"

if [[ $# -ne 2 || ($1 != --probe && $1 != --game) ]]; then
    echo "usage: wm_window_test.sh --probe PROGRAM | --game PROGRAM" >&2
    exit 2
fi
mode=${1#--}
program=$2
title=$(basename "$program")

begin_window_test

fail() { fail_with_output "$@"; }
screen_w=1024
screen_h=768

start_openbox || fail "openbox did not take the screen: $(cat "$work/openbox.log")"

"$program" >"$work/stdout" 2>"$work/stderr" </dev/null &
pid=$!

window=$(wait_for_window "$title" 10) || fail "no window titled '$title' appeared"
echo "window $window on $DISPLAY"

# The window manager's frame around WINDOW: its ancestor that is a child of the root (the window
# itself when it has no frame).
frame_of() {
    local id=$1 line i
    for ((i = 0; i < 10; i++)); do
        line=$(xwininfo -tree -id "$id" | grep "Parent window id:")
        [[ -z $line || $line == *"(the root window)"* ]] && break
        id=$(awk '{print $4}' <<<"$line")
    done
    echo "$id"
}

# geometry WINDOW: "X Y WIDTH HEIGHT" on the screen.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
        /^ *Width:/ {w = $NF} /^ *Height:/ {h = $NF} END {print x, y, w, h}'
}

# check_window STEP WxH: the window (client and scroll bars) becomes WxH on the X server within
# 5 seconds; the manager's size limit is 640 by 432 and the whole frame lies on the screen.
check_window() {
    local step=$1 size=$2 x y w h fx fy fw fh i
    for ((i = 0; i < 50; i++)); do
        read -r x y w h <<<"$(geometry "$window")"
        [[ "${w}x${h}" == "$size" ]] && break
        sleep 0.1
    done
    [[ "${w}x${h}" == "$size" ]] || fail "$step: the window is ${w}x${h}, not $size"
    xprop -id "$window" WM_NORMAL_HINTS | grep -q "program specified maximum size: 640 by 432" ||
        fail "$step: the size limit is not 640 by 432: $(xprop -id "$window" WM_NORMAL_HINTS)"
    read -r fx fy fw fh <<<"$(geometry "$(frame_of "$window")")"
    ((fx >= 0 && fy >= 0 && fx + fw <= screen_w && fy + fh <= screen_h)) ||
        fail "$step: the frame ${fw}x${fh} at $fx,$fy leaves the screen"
    echo "$step: window ${w}x${h} at $x,$y, frame ${fw}x${fh} at $fx,$fy"
}

# Lines of standard output so far; await LINE waits for LINE among the lines after them.
mark=0
set_mark() { mark=$(wc -l <"$work/stdout"); }
await() {
    local line=$1 i
    for ((i = 0; i < 50; i++)); do
        tail -n +"$((mark + 1))" "$work/stdout" | grep -Fxq -- "$line" && return 0
        sleep 0.1
    done
    fail "no line '$line'"
}

state() {
    local w=$1 h=$2 hbar=$3 vbar=$4
    echo "state client ${w}x${h} hbar $hbar vbar $vbar canvas ${w}x${h} shown $hbar $vbar max 640x432"
}

# resize STEP W H: the size asked of the manager, as a drag of the frame's corner would.
resize() {
    set_mark
    xdotool windowsize "$window" "$2" "$3" || fail "$1: xdotool windowsize"
}

corners_painted() {
    set_mark
    xdotool key --window "$window" p || fail "xdotool key p"
    await "corners $box $box $box $box"
}

# maximise add|remove: asks the manager, then waits until the window's state says so.
maximise() {
    local i
    set_mark
    wmctrl -i -r "$window" -b "$1,maximized_vert,maximized_horz" || fail "wmctrl $1 maximized"
    for ((i = 0; i < 50; i++)); do
        if xprop -id "$window" _NET_WM_STATE | grep -q MAXIMIZED_HORZ; then
            [[ $1 == add ]] && return 0
        else
            [[ $1 == remove ]] && return 0
        fi
        sleep 0.1
    done
    fail "the manager did not $1 the maximised state"
}

# The close button: the rightmost of the title bar, which is as high as the frame's top.
click_close() {
    local fx fy fw fh top
    read -r fx fy fw fh <<<"$(geometry "$(frame_of "$window")")"
    top=$(xprop -id "$window" _NET_FRAME_EXTENTS | sed -n 's/.* = [0-9]*, [0-9]*, \([0-9]*\), [0-9]*$/\1/p')
    [[ -n $top ]] || fail "the manager tells no frame extents"
    xdotool mousemove $((fx + fw - top / 2 - 2)) $((fy + top / 2)) click 1 || fail "xdotool click"
}

if [[ $mode == probe ]]; then
    await "frame_rect 640x432"
    bar=$(sed -n 's/^bar \([0-9]*\)$/\1/p' "$work/stdout" | head -n 1)
    box=$(sed -n 's/^box \([0-9A-F]*\)$/\1/p' "$work/stdout" | head -n 1)
    [[ -n $bar && -n $box ]] || fail "the probe told no bar size or box colour"

    await "$(state 640 432 0 0)"
    check_window start 640x432
    read -r fx fy _ _ <<<"$(geometry "$(frame_of "$window")")"
    [[ "$fx,$fy" == "0,0" ]] || fail "the frame is at $fx,$fy, not at the screen's top-left"
    corners_painted

    resize shrink 480 300
    await "$(state $((480 - bar)) $((300 - bar)) 1 1)"
    check_window shrink 480x300

    # The wheel at 480 by 300: 15 of the 24 rows fit, so the view's rows run from 0 to 8; 58 of
    # the 80 columns, so its columns from 0 to 21.
    lines=$(sed -n 's/^wheel \([0-9]*\)$/\1/p' "$work/stdout" | head -n 1)
    [[ -n $lines ]] || fail "the probe told no lines per notch"
    at_most() { echo $(($1 < $2 ? $1 : $2)); }
    turn() {  # turn STEP X Y [shift] BUTTON VIEW: a notch at a point of the window
        local step=$1 x=$2 y=$3
        shift 3
        set_mark
        xdotool mousemove --window "$window" "$x" "$y" || fail "$step: xdotool mousemove"
        if [[ $1 == shift ]]; then
            xdotool keydown shift click "$2" keyup shift || fail "$step: xdotool shift+click $2"
            shift
        else
            xdotool click "$1" || fail "$step: xdotool click $1"
        fi
        await "view $2"
        echo "$step: view $2"
    }
    down=$(at_most "$lines" 8)
    twice=$(at_most $((2 * lines)) 8)
    turn wheel-down 200 150 5 "0 $down"
    turn wheel-down-again 200 150 5 "0 $twice"
    turn wheel-up 200 150 4 "0 $((twice - down))"
    turn shift-wheel-down 200 150 shift 5 "$(at_most "$lines" 21) $((twice - down))"
    turn wheel-over-the-bar $((480 - bar / 2)) 100 5 "$(at_most "$lines" 21) $twice"
    turn shift-wheel-up 200 150 shift 4 "0 $twice"

    resize grow 900 700
    await "$(state 640 432 0 0)"
    check_window grow 640x432
    corners_painted

    # One direction short by more than a cell shows that direction's bar alone; short by less
    # than a cell, none.
    resize shorter 640 400
    await "$(state $((640 - bar)) 400 0 1)"
    check_window shorter 640x400
    resize narrower 600 432
    await "$(state 600 $((432 - bar)) 1 0)"
    check_window narrower 600x432
    resize a-little-smaller 635 420
    await "$(state 635 420 0 0)"
    check_window a-little-smaller 635x420

    resize shrink-a-little 600 400
    await "$(state $((600 - bar)) $((400 - bar)) 1 1)"
    check_window shrink-a-little 600x400

    maximise add
    await "$(state 640 432 0 0)"
    check_window maximise 640x432
    corners_painted
    # Restored, it has its size from before again.
    maximise remove
    await "$(state $((600 - bar)) $((400 - bar)) 1 1)"
    check_window restore 600x400

    # The window menu: just below the caret (column 10, row 5), then at the pointer, then at the
    # top-left corner. Escape closes it; the next key waits for that, since the menu's own keys
    # (C closes the window) would take it.
    menu_at() {
        set_mark
        xdotool key --window "$window" "$1" || fail "xdotool key $1"
        await "menu $2"
        set_mark
        xdotool key Escape || fail "xdotool key Escape"
        await "menu closed"
    }
    menu_at Menu 80,108
    menu_at shift+F10 80,108
    set_mark
    xdotool key --window "$window" c || fail "xdotool key c"
    await "cursor off"
    xdotool mousemove --window "$window" 200 150 || fail "xdotool mousemove"
    menu_at Menu 200,150
    xdotool mousemove $((screen_w - 10)) $((screen_h - 10)) || fail "xdotool mousemove"
    menu_at shift+F10 0,0
else
    check_window start 640x432
    read -r fx fy _ _ <<<"$(geometry "$(frame_of "$window")")"
    [[ "$fx,$fy" == "0,0" ]] || fail "the frame is at $fx,$fy, not at the screen's top-left"
    resize shrink 480 300
    check_window shrink 480x300
    resize grow 900 700
    check_window grow 640x432
    maximise add
    check_window maximise 640x432
    maximise remove
    check_window restore 640x432
fi

click_close
wait_for_exit "$pid" 5 || fail "still running 5 s after a click on the close button"
[[ $EXIT_CODE -eq 0 ]] || fail "exit status $EXIT_CODE"
echo "PASS"

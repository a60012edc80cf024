#!/usr/bin/env bash
# What holds the game in the real window, under openbox, driven with xdotool as a player would:
#   - F12 after three turns (the key 4 at three move prompts) saves exactly what the window
#     shows: the PNG equals the window's own pixels at 1x;
#   - the window menu (a right click) held open for 12 seconds at a move prompt, then Escape:
#     the game is still at its prompt, and its time allowance was kept for after the hold;
#   - the keys dialog (the menu's &Keys…, by its mnemonic k) open for 12 seconds, then
#     Escape: the game is still at its prompt and takes a turn key after it;
#   - Alt+P pauses (the title shows Paused) for 12 seconds, Alt+P again resumes: the game is
#     still at its prompt and takes a turn key after it.
#
# The allowance at a prompt is 10 seconds of the program's clock, counted from the first change
# of TIME$'s seconds digit after the prompt; running on through a 12 second hold it would end
# in a miss ("phase miss") during the hold. So each hold checks that no miss came while it
# lasted, nor within 1.5 seconds after it. The time shown is not compared between pictures taken
# before and after a hold: the game takes one second off per change of the digit it sees, not
# per second gone, so a clock that jumped by the hold would cost one second, less than the
# uncertainty of when a picture falls within the second. What is checked instead is that after
# the menu's hold the allowance runs out no sooner than 7 seconds after the Escape (the right
# click comes about a second after the prompt, so nearly 10 remain), and that it does run out
# then, so the game went on. That bound only ever grows on a loaded machine.
#
# hold_window_test.sh --helper SEND_DELETE_WINDOW --check SCREEN_PICTURE_CHECK --game-probe GAME_PROBE
# (GAME_PROBE is the game's body telling its phases on standard output.)
# Exit 77 (skipped) when no X server or window manager can be started.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_lib.sh
source "$here/xvfb_lib.sh"
# The window's own texts in English, whatever the user's locale (player_texts_test has both).
export LC_ALL=C.UTF-8
unset LC_MESSAGES

SEND_DELETE_WINDOW=""
check=""
probe_game=""
while [[ $# -gt 0 ]]; do
    case $1 in
        --helper) SEND_DELETE_WINDOW=$2; shift 2 ;;
        --check) check=$2; shift 2 ;;
        --game-probe) probe_game=$2; shift 2 ;;
        *) echo "hold_window_test: unknown option $1" >&2; exit 2 ;;
    esac
done
if [[ -z $SEND_DELETE_WINDOW || -z $check || -z $probe_game ]]; then
    echo "usage: hold_window_test.sh --helper H --check C --game-probe B" >&2
    exit 2
fi
command -v xdotool >/dev/null 2>&1 || { echo "SKIP: xdotool is not installed"; exit 77; }

begin_window_test
start_openbox || { echo "FAIL: openbox did not start"; exit 1; }
export HOME="$work/home" Z1O0_REGISTRY="$work/registry" XDG_CONFIG_HOME="$work/config"
unset XDG_PICTURES_DIR
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
pictures="$HOME/Pictures"
hold_seconds=12

fail() { fail_with_output "$*"; }

now() { date +%s.%N; }

# count LINE: how many times the game has told LINE so far.
count() {
    grep -Fxc -- "$1" "$work/stdout" 2>/dev/null || true
}

# wait_for_count LINE N SECONDS: waits until the game has told LINE N times.
wait_for_count() {
    local i
    for ((i = 0; i < $3 * 10; i++)); do
        (($(count "$1") >= $2)) && return 0
        sleep 0.1
    done
    return 1
}

# no_miss_since N WHAT: the game has told no more than N misses.
no_miss_since() {
    local misses
    misses=$(count "phase miss")
    ((misses <= $1)) || fail "$2: the game missed (its time allowance ran on)"
}

# next_prompt WHAT: waits for the next move prompt after the PROMPTS ones seen so far.
prompts=0
next_prompt() {
    prompts=$((prompts + 1))
    wait_for_count "phase await_move" "$prompts" 30 || fail "$1: the game reached no move prompt"
}

# turn WHAT: types a turn key at the prompt; the maze turns and the next prompt comes.
turn() {
    local rotations
    rotations=$(count "phase rotate")
    xdotool key --window "$window" 4
    wait_for_count "phase rotate" $((rotations + 1)) 5 || fail "$1: the key 4 did not turn the maze"
    next_prompt "$1"
}

"$probe_game" >"$work/stdout" 2>"$work/stderr" &
pid=$!
window=$(wait_for_window game_probe 15) || fail "no window titled game_probe"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
next_prompt "the start"

# --- F12 after three turns saves what the window shows --------------------------------------
turn "the first turn"
turn "the second turn"
turn "the third turn"
# Only the time line changes at the prompt, once a second: a screenshot counts when the window
# showed the same picture before and after it.
shot_ok=""
for ((i = 0; i < 20; i++)); do
    rm -rf "$pictures"
    "$check" grab "$work/before.png" "$window" || fail "cannot grab the window"
    xdotool key --window "$window" F12
    shot=$(wait_for_shot "$pictures") || fail "F12 saved no screenshot in $pictures"
    "$check" grab "$work/after.png" "$window" || fail "cannot grab the window"
    if "$check" scaled "$work/before.png" "$work/after.png" 0 0 1 >/dev/null; then
        "$check" scaled "$shot" "$work/after.png" 0 0 1 black-around >"$work/check.txt" ||
            fail "the screenshot after three turns is not what the window shows: $(cat "$work/check.txt")"
        shot_ok=1
        break
    fi
    sleep 0.2
done
[[ -n $shot_ok ]] || fail "the window never kept its picture across a screenshot"
echo "F12 after three turns: the screenshot is the window's picture"

# --- the window menu holds the game, and its allowance ---------------------------------------
# A fresh prompt, so that nearly all of its allowance is left at the right click.
turn "the turn after the shot"
misses=$(count "phase miss")
xdotool mousemove --window "$window" 100 100 click 3
sleep "$hold_seconds"
no_miss_since "$misses" "the window menu open for $hold_seconds s"
xdotool key Escape
escape=$(now)
sleep 1.5
no_miss_since "$misses" "1.5 s after the window menu closed"
wait_for_count "phase miss" $((misses + 1)) 25 || fail "the allowance never ran out after the menu"
after=$(awk -v a="$escape" -v b="$(now)" 'BEGIN {printf "%.1f", b - a}')
awk -v t="$after" 'BEGIN {exit !(t >= 7)}' ||
    fail "the allowance ran out $after s after the menu closed; the menu took it"
echo "window menu: no miss during the hold; the allowance ran out $after s after it"

# --- the keys dialog holds the game ----------------------------------------------------------
next_prompt "after the miss"
misses=$(count "phase miss")
xdotool mousemove --window "$window" 100 100 click 3
wait_for_popup "$window" 5 >/dev/null || fail "the right click opened no window menu"
xdotool key k
dialog=$(wait_for_window "Keys" 5) || fail "the menu's k opened no keys dialog"
sleep "$hold_seconds"
no_miss_since "$misses" "the keys dialog open for $hold_seconds s"
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || true
xdotool key Escape
for ((i = 0; i < 30; i++)); do
    xdotool search --onlyvisible --name "^Keys\$" >/dev/null 2>&1 || break
    sleep 0.1
done
xdotool search --onlyvisible --name "^Keys\$" >/dev/null 2>&1 &&
    fail "Escape did not close the keys dialog"
sleep 1.5
no_miss_since "$misses" "1.5 s after the keys dialog closed"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
turn "after the keys dialog"
echo "keys dialog: no miss during the hold; the game turns after it"

# --- Alt+P pauses the game -------------------------------------------------------------------
misses=$(count "phase miss")
xdotool key --window "$window" alt+p
wait_for_title "$window" "Paused" 5 || fail "the title shows no pause after Alt+P"
sleep "$hold_seconds"
no_miss_since "$misses" "paused by Alt+P for $hold_seconds s"
xdotool key --window "$window" alt+p
wait_for_title_without "$window" "Paused" 5 || fail "the title still shows the pause after Alt+P again"
sleep 1.5
no_miss_since "$misses" "1.5 s after Alt+P resumed"
turn "after the pause"
echo "Alt+P: no miss while paused; the game turns after it"

send_close "$window"
wait_for_exit "$pid" 10 || fail "the game did not end after the close"
[[ $EXIT_CODE -eq 0 ]] || fail "the game ended with $EXIT_CODE after the close"
echo "PASS"

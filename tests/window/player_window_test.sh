#!/usr/bin/env bash
# The player's display comforts in the real window, under openbox on a 1920x1080 screen:
#   - --scale 2 gives a 1280x864 client whose every 2x2 block is one pixel of the program's
#     picture, and F12 saves that picture (640x432) as ptpn98-YYYYMMDD-HHMMSS.png in Pictures;
#   - F11 shows the largest scale that fits (2) centred on black, F11 again the window;
#     --fullscreen starts that way; --scale 5 is a usage error;
#   - Ctrl+1 gives 640x432; Ctrl+3 does not fit the screen and is refused; the choice of Ctrl+1
#     is remembered for the next start; --scale 3 opens at 2, told on standard error;
#   - Qt's own scale factor 2 shows the 640x432 client as exact 2x2 blocks;
#   - the Pause key stops the program's statements until it is pressed again; with the menu's
#     automatic pause a minimised window stops them too, until it is restored; closing the
#     paused window ends the program with exit code 0.
#
# player_window_test.sh --helper SEND_DELETE_WINDOW --check SCREEN_PICTURE_CHECK --game PTPN98
#                       --game-probe GAME_PROBE --probe PAUSE_PROBE
# (GAME_PROBE is the game's body telling its phases, so that pictures are compared at a prompt.)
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
game=""
probe=""
probe_game=""
while [[ $# -gt 0 ]]; do
    case $1 in
        --helper) SEND_DELETE_WINDOW=$2; shift 2 ;;
        --check) check=$2; shift 2 ;;
        --game) game=$2; shift 2 ;;
        --probe) probe=$2; shift 2 ;;
        --game-probe) probe_game=$2; shift 2 ;;
        *) echo "player_window_test: unknown option $1" >&2; exit 2 ;;
    esac
done
if [[ -z $SEND_DELETE_WINDOW || -z $check || -z $game || -z $probe || -z $probe_game ]]; then
    echo "usage: player_window_test.sh --helper H --check C --game G --game-probe B --probe P" >&2
    exit 2
fi
command -v xdotool >/dev/null 2>&1 || { echo "SKIP: xdotool is not installed"; exit 77; }

export XVFB_SCREEN=1920x1080x24
begin_window_test
start_openbox || { echo "FAIL: openbox did not start"; exit 1; }
export HOME="$work/home" Z1O0_REGISTRY="$work/registry" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
unset XDG_PICTURES_DIR
pictures="$HOME/Pictures"

fail() { fail_with_output "$*"; }

# start, size_of, wait_size, shows_scaled, close_and_expect_zero
# shellcheck source=game_window_lib.sh
source "$here/game_window_lib.sh"

# lines: how many lines the program has written to standard output.
lines() {
    wc -l <"$work/stdout"
}

# measure_watch: watch_seconds becomes the time the running probe takes to write 40 more lines
# (half a second at least), the time a held probe is watched for: had it not been held, it
# would have written about 40 lines meanwhile, on a loaded machine too.
watch_seconds=""
measure_watch() {
    local from start i
    from=$(lines)
    start=$(date +%s.%N)
    for ((i = 0; i < 1000; i++)); do
        (($(lines) >= from + 40)) && break
        sleep 0.02
    done
    (($(lines) >= from + 40)) || fail "the probe wrote no 40 lines in 20 seconds"
    watch_seconds=$(awk -v a="$start" -v b="$(date +%s.%N)" 'BEGIN {t = b - a; if (t < 0.5) t = 0.5; printf "%.2f", t}')
    echo "a held probe is watched for $watch_seconds s"
}

# stays_held WHAT: once the title shows the pause (the program is held from then on), the probe
# writes no line while it is watched; before is its number of lines.
stays_held() {
    wait_for_title "$window" "Paused" 5 || fail "the title shows no pause $1"
    before=$(lines)
    sleep "$watch_seconds"
    after=$(lines)
    [[ $before -eq $after ]] || fail "statements ran $1 ($before, then $after lines in $watch_seconds s)"
}


# --- the game at scale 2 -------------------------------------------------------------------
start ptpn98 "$game" --scale 2
wait_size 1280x864 "--scale 2"
xdotool key --window "$window" F12
shot=$(wait_for_shot "$pictures") || fail "F12 saved no screenshot in $pictures"
name=$(basename "$shot")
[[ $name =~ ^ptpn98-[0-9]{8}-[0-9]{6}(-[0-9]+)?\.png$ ]] || fail "screenshot named $name"
"$check" scaled "$shot" "$shot" 0 0 1 >/dev/null || fail "the screenshot is not a PNG"
xdotool getwindowname "$window" | grep -qF "$name" || fail "the title does not show $name"
close_and_expect_zero "the game"

# The game's body with its phases told, from its first move prompt on, where only the time line
# changes, once a second.
start game_probe "$probe_game" --scale 2
wait_size 1280x864 "--scale 2"
wait_for_line "$work/stdout" "phase await_move" 60 || fail "the game reached no move prompt"
shows_scaled 0 0 2

# Fullscreen: the largest scale that fits 1920x1080 is 2, centred on black; F11 returns.
xdotool key --window "$window" F11
wait_size 1920x1080 "F11"
shows_scaled 320 108 2 black-around
xdotool key --window "$window" F11
wait_size 1280x864 "F11 again"

# Ctrl+3 does not fit the screen: refused with a note; Ctrl+1 is 640x432 and is remembered.
# The note and the refusal come together; the note stays for two seconds.
xdotool key --window "$window" ctrl+3
wait_for_title "$window" "3× does not fit" 5 || fail "no note for the refused scale"
[[ $(size_of "$window") == 1280x864 ]] || fail "Ctrl+3 was not refused"
xdotool key --window "$window" ctrl+1
wait_size 640x432 "Ctrl+1"
shows_scaled 0 0 1
close_and_expect_zero "the game's body"
grep -q 'SCALE' "$Z1O0_REGISTRY" || fail "the scale is not in the registry"

# --- Qt's own scale factor: nearest neighbour at the desktop's pixel ratio ------------------
# The remembered scale is 1; Qt doubles the 640x432 client.
start game_probe env QT_SCALE_FACTOR=2 "$probe_game"
wait_size 1280x864 "QT_SCALE_FACTOR=2"
wait_for_line "$work/stdout" "phase await_move" 60 || fail "the game reached no move prompt"
shows_scaled 0 0 2
close_and_expect_zero "the game at QT_SCALE_FACTOR=2"

# --- --scale 3 does not fit 1920x1080: the window opens at 2, and standard error says so -----
start game_probe "$probe_game" --scale 3
wait_size 1280x864 "--scale 3"
grep -qF -- "--scale 3 does not fit this screen; the window opens at 2" "$work/stderr" ||
    fail "--scale 3 that does not fit was not told on standard error"
close_and_expect_zero "the game at --scale 3"

# --- --fullscreen starts that way; a scale beyond 4 is a usage error -------------------------
start game_probe "$probe_game" --fullscreen
wait_size 1920x1080 "--fullscreen"
close_and_expect_zero "the game's body in fullscreen"
"$game" --scale 5 >"$work/stdout" 2>"$work/stderr"
code=$?
[[ $code -eq 2 ]] || fail "--scale 5 ended with $code, not 2"
grep -qF -- "--scale takes 1, 2, 3 or 4" "$work/stderr" || fail "--scale 5 was not told"

# --- the Pause key stops the statements -----------------------------------------------------
start pause_probe "$probe"
wait_for_line "$work/stdout" "statements 8388608" 20 || fail "the probe does not count"
measure_watch
xdotool key --window "$window" Pause
stays_held "while paused"
xdotool key --window "$window" Pause
next=$(((before + 2) * 4194304))
wait_for_line "$work/stdout" "statements $next" 20 || fail "the probe does not go on after the resume"
# The menu's automatic pause: minimised, the program stops; restored, it goes on by itself.
xdotool mousemove --window "$window" 100 100 click 3
wait_for_popup "$window" 5 >/dev/null || fail "the right click opened no window menu"
xdotool key a
wait_for_line "$Z1O0_REGISTRY" "dword AUTOPAUSE=1" 5 || fail "the automatic pause is not in the registry"
xdotool windowminimize --sync "$window"
stays_held "while minimised"
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
next=$(((before + 2) * 4194304))
wait_for_line "$work/stdout" "statements $next" 20 || fail "the probe does not go on after the restore"
# Paused again, the close still ends it with 0.
xdotool key --window "$window" Pause
wait_for_title "$window" "Paused" 5 || fail "the title shows no pause before the close"
close_and_expect_zero "the paused probe"

echo "PASS"

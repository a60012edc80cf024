#!/usr/bin/env bash
# The window's scale on a large screen, under openbox on 3840x2160:
#   - a first start with no scale chosen opens at the largest scale whose window takes two
#     thirds of the screen at most (3: 1920x1296);
#   - F11 shows the picture at the largest whole scale that fits (5), centred on black, with no
#     cap at 4; F11 again gives the window back;
#   - after the window was sized by hand, Ctrl+2 and Ctrl+1 give the whole picture at that scale.
#
# scale_window_test.sh --helper SEND_DELETE_WINDOW --check SCREEN_PICTURE_CHECK --game-probe GAME_PROBE
# Exit 77 (skipped) when no X server or window manager can be started.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb_lib.sh
source "$here/xvfb_lib.sh"

SEND_DELETE_WINDOW=""
check=""
probe_game=""
while [[ $# -gt 0 ]]; do
    case $1 in
        --helper) SEND_DELETE_WINDOW=$2; shift 2 ;;
        --check) check=$2; shift 2 ;;
        --game-probe) probe_game=$2; shift 2 ;;
        *) echo "scale_window_test: unknown option $1" >&2; exit 2 ;;
    esac
done
if [[ -z $SEND_DELETE_WINDOW || -z $check || -z $probe_game ]]; then
    echo "usage: scale_window_test.sh --helper H --check C --game-probe B" >&2
    exit 2
fi
command -v xdotool >/dev/null 2>&1 || { echo "SKIP: xdotool is not installed"; exit 77; }

export XVFB_SCREEN=3840x2160x24
begin_window_test
start_openbox || { echo "FAIL: openbox did not start"; exit 1; }
# A home with no remembered scale.
export HOME="$work/home" Z1O0_REGISTRY="$work/registry" XDG_CONFIG_HOME="$work/config"
mkdir -p "$HOME" "$XDG_CONFIG_HOME"
unset XDG_PICTURES_DIR
pictures="$HOME/Pictures"

fail() { fail_with_output "$*"; }

# start, size_of, wait_size, shows_scaled, close_and_expect_zero
# shellcheck source=game_window_lib.sh
source "$here/game_window_lib.sh"

start game_probe "$probe_game"
wait_size 1920x1296 "the first start"
wait_for_line "$work/stdout" "phase await_move" 60 || fail "the game reached no move prompt"
shows_scaled 0 0 3
! grep -q 'does not fit' "$work/stderr" || fail "the first start's scale was told not to fit: $(cat "$work/stderr")"

xdotool key --window "$window" F11
wait_size 3840x2160 "F11"
shows_scaled 320 0 5 black-around
xdotool key --window "$window" F11
wait_size 1920x1296 "F11 again"

# A size given by hand, asked again when a loaded machine's window lands elsewhere (a resize
# that crosses one still being laid out), as a player drags again.
size_by_hand() {
    local attempt i
    for ((attempt = 0; attempt < 3; attempt++)); do
        xdotool windowsize "$window" "$1" "$2"
        for ((i = 0; i < 30; i++)); do
            [[ $(size_of "$window") == "$1x$2" ]] && return 0
            sleep 0.1
        done
    done
    wait_size "$1x$2" "$3"
}

# Sized by hand to 800x500, the window shows part of the picture; Ctrl+2 shows all of it.
size_by_hand 800 500 "the size given by hand"
xdotool key --window "$window" ctrl+2
wait_size 1280x864 "Ctrl+2 after the size given by hand"
shows_scaled 0 0 2
size_by_hand 500 300 "the second size given by hand"
xdotool key --window "$window" ctrl+1
wait_size 640x432 "Ctrl+1 after the size given by hand"
close_and_expect_zero "the game's body"
echo "PASS: the scale on a large screen"

// The game's executable in the real window: its usage and version lines, then the program body.
#include "entry.h"
#include "game/game_keys.h"
#include "game/program.h"

namespace {

constexpr const char* k_usage =
    "Usage: ptpn98 [--scale N] [--fullscreen] [Qt's options, such as -platform NAME]\n"
    "       ptpn98 --help | --version\n"
    "\"ぽ た ぺ ぬ ま ほ い せ\", a maze puzzle: a ball falls through a square maze under gravity;\n"
    "turn the whole maze a quarter turn at a time to steer it out through the exit, within a\n"
    "time allowance per move. Ten mazes, 90 rounds, ten lives and one more per cleared round.\n"
    "\n"
    "Keys: 6, 3, 9 or cursor right turn the maze clockwise; 4, 1, 7 or cursor left turn it\n"
    "counter-clockwise; Y or N answer the replay question; any key leaves the congratulation\n"
    "screen or an error report; Ctrl+C interrupts; a right click, the Menu key or Shift+F10\n"
    "opens the window menu, whose copy entries copy the screen's text or picture.\n"
    "Pause or Alt+P pauses the game and its clock (so does the window menu or the keys\n"
    "dialog while it is open); F11 or Alt+Enter toggles fullscreen; Ctrl+1 to Ctrl+4 scale\n"
    "the window 1x to 4x; F12 saves what the window shows in the pictures folder.\n"
    "\n"
    "  --scale N     show the window N times as large (1 to 4), for this run\n"
    "  --fullscreen  start fullscreen\n"
    "  --help        show this help\n"
    "  --version     show the version\n"
    "\n"
    "The runtime keeps its registry (the last runtime error, the folder of the message library\n"
    "and help file) in ${XDG_CONFIG_HOME:-$HOME/.config}/z1o0/registry, or in the file that\n"
    "Z1O0_REGISTRY names. ptpn98-headless runs the game without a display. See man 6 ptpn98.\n";

}  // namespace

int main(int argc, char** argv) {
    ptpn98::hand_over_keys();
    return rt::run_in_window(argc, argv, ptpn98::program, {"ptpn98", PTPN98_VERSION, k_usage});
}

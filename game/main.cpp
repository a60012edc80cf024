// The game's executable in the real window: its usage and version lines, then the program body.
#include "entry.h"
#include "game/game_keys.h"
#include "game/program.h"

namespace {

// Starts the game in its window: main hands the runtime the key list, then gives it the command
// line, the program body and the name, version and usage text, and the runtime drives everything
// from there. No game state is touched and no option is parsed here, so the text below only
// describes behaviour that lives elsewhere. The adjacent literals join into one string, so each
// line needs its own \n. The turn and answer keys are also listed in game_keys.cpp, and a change
// to them has to be made in both places. The title is written as plain characters, unlike the
// Shift-JIS bytes of k_title.
constexpr const char* k_usage =
    "Usage: ptpn98 [--scale N] [--fullscreen] [Qt's options, such as -platform NAME]\n"
    "       ptpn98 --help | --version\n"
    "\"ぽ た ぺ ぬ ま ほ い せ\", a maze puzzle: a ball falls through a square maze under gravity;\n"
    "turn the whole maze a quarter turn at a time to steer it out through the exit, within a\n"
    "time allowance per move. Ten mazes, 90 rounds, ten lives and one more per cleared round.\n"
    "\n"
    "Keys:\n"
    "  6, 3, 9 or cursor right  turn the maze a quarter turn clockwise\n"
    "  4, 1, 7 or cursor left   turn it counter-clockwise\n"
    "  Y / N                    answer the replay question after the game is over\n"
    "  any key                  leave the congratulation screen, or an error report\n"
    "  Ctrl+C                   interrupt the program\n"
    "  right click, the Menu key or Shift+F10\n"
    "                           the window menu: its copy entries copy the screen's text or\n"
    "                           picture; its other entries do what the keys below do\n"
    "The window's own keys, which never reach the game:\n"
    "  Pause or Alt+P           pause and resume the game and its clock (the window menu and\n"
    "                           the keys dialog hold them too while they are open)\n"
    "  F11 or Alt+Enter         fullscreen, and back to the window\n"
    "  Ctrl+1 to Ctrl+4         scale the window 1x to 4x (remembered)\n"
    "  F12                      save what the window shows in the pictures folder\n"
    "                           (XDG_PICTURES_DIR, else ~/Pictures)\n"
    "The mouse wheel scrolls a window made smaller than its start size; with Shift, sideways.\n"
    "\n"
    "Gamepad:\n"
    "  d-pad left or left shoulder    as 4: turn the maze counter-clockwise\n"
    "  d-pad right or right shoulder  as 6: turn it clockwise\n"
    "  A / B                          as Y / N: answer the replay question\n"
    "  X or Y                         as the space bar: any key (A and B too)\n"
    "  Start or Back                  as Pause: pause and resume\n"
    "Any pad that SDL knows, plugged in before the start or at any time. The window menu's\n"
    "Turn keys... chooses another keyboard key and pad button for each turn (remembered);\n"
    "keys and buttons not chosen keep what they do.\n"
    "\n"
    "Options:\n"
    "  --scale N                show the window N times as large (1 to 4), for this run\n"
    "  --fullscreen             start fullscreen\n"
    "  -h, --help               show this help\n"
    "  --version                show the version\n"
    "\n"
    "The runtime keeps its registry (the last runtime error, the folder of the message library\n"
    "and help file, the window's settings) in ${XDG_CONFIG_HOME:-$HOME/.config}/z1o0/registry,\n"
    "or in the file that Z1O0_REGISTRY names. ptpn98-headless runs the game without a display.\n"
    "See man 6 ptpn98.\n";

}  // namespace

int main(int argc, char** argv) {
    // Has to come before run_in_window, which runs the program body. The table handed over is a
    // namespace-scope constant, so it outlives the call.
    ptpn98::hand_over_keys();
    // ptpn98::program is passed as a function, not called here. The result becomes the exit status
    // of the process.
    return rt::run_in_window(argc, argv, ptpn98::program, {"ptpn98", PTPN98_VERSION, k_usage});
}

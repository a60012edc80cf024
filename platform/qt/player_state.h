// What the player chose for the real window: scale, fullscreen, pause and its automatic form,
// the turn keys.
#pragma once

#include <string>
#include <vector>

#include "platform/windows/key_help.h"
#include "platform/windows/turn_keys.h"

namespace platform::qt {

// Shared by the backend and its windows; the program sees none of it.
struct PlayerState {
    int scale = 1;                       // 1 to 4: every client pixel is a scale-by-scale block
    bool scale_chosen = true;            // by the command line or the registry; else the first start picks
    bool scale_on_command_line = false;  // --scale: one that does not fit is told on stderr
    std::string program_name;            // for those lines
    bool paused = false;                 // as the window system last told
    bool auto_pause = false;             // pause while minimised or without the focus
    bool auto_paused = false;            // the pause in force is the automatic one
    bool fullscreen_at_start = false;
    bool japanese = false;              // the window's own texts are Japanese (the locale is)
    std::vector<KeyHelp> program_keys;  // for the keys dialog
    TurnKeys turn_keys;                 // the keyboard key and pad button of each turn
};

}  // namespace platform::qt

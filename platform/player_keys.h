// The keys of the player's own commands (pause, screenshot, fullscreen, scale), which the
// window system takes before the program sees them.
#pragma once

#include <cstdint>

namespace platform {

enum class PlayerKey : std::uint8_t {
    none,
    pause,
    screenshot,
    fullscreen,
    scale_1,
    scale_2,
    scale_3,
    scale_4
};

// The player's command a key stands for: Pause pauses and resumes, F12 saves a screenshot,
// F11 or Alt+Enter switches fullscreen, Ctrl+1 to Ctrl+4 (the main row's digits) choose the
// scale. Every other key is the program's (none).
PlayerKey player_key(int virtual_key, bool alt, bool ctrl);

}  // namespace platform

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
    scale_4,
    menu
};

// The player's command a key stands for: Pause or Alt+P pauses and resumes, F12 saves a
// screenshot, F11 or Alt+Enter switches fullscreen, Ctrl+1 to Ctrl+4 (the main row's digits)
// choose the scale, the Menu key or Shift+F10 opens the window menu. Every other key is the
// program's (none). Alt+P is the pause of keyboards without a Pause key: a key with Alt never
// reaches a program's key queue.
PlayerKey player_key(int virtual_key, bool alt, bool ctrl, bool shift);

// A player's key is the program's while the program has asked for it: the function keys feed
// event traps, and a program with a trap handler on F11, F12 or F10 gets the key (the player
// keeps Alt+Enter, the Menu key and the rest). The runtime tells which keys its program asks
// for; without that, none.
using KeyClaim = bool (*)(int virtual_key);
void set_key_claim(KeyClaim claim);
// The player's command of a key as the running program leaves it to the player.
PlayerKey player_key_left(int virtual_key, bool alt, bool ctrl, bool shift);
// Whether the running program asks for the key now (a function key with a trap handler on).
bool program_asks_for_key(int virtual_key);

}  // namespace platform

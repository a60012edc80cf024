// Keys given by name to the headless backend, as the strokes a keyboard makes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// One key as a keyboard types it: its virtual key, the CP932 bytes it types (none for the
// cursor and function keys) and the modifiers held around it.
struct KeyStroke {
    int virtual_key = 0;
    std::uint8_t text[4] = {};
    std::uint8_t text_length = 0;
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// Reads a key name: a printable ASCII character ("a", "6", "Y", "?"), or one of Left Right Up
// Down Home End PageUp PageDown Insert Delete Enter Escape Backspace Tab Space F1..F12 Pause
// Clear Numpad0..Numpad9 (case does not matter for these), each optionally prefixed by Shift+, Ctrl+
// and Alt+ in any order. A function key's number has no leading zero (F01 is no key). The keypad
// digits type digits with Num Lock on and are the cursor keys with it off. Nothing for a name it
// does not know.
std::optional<KeyStroke> parse_key_name(std::string_view name, bool num_lock);

}  // namespace platform

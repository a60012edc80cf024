// The player's turn keys and the gamepad's buttons, as the keys a program reads: a keyboard key
// and a pad button chosen to turn counter-clockwise give the program what 4 gives it, those
// chosen to turn clockwise what 6 gives. The translation happens before the window system
// sees the key, so the program sees the same key-down, character and key-up as for 4 or 6.
// No backend's toolkit is needed here: the real window applies it, and a page could.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/windows/backend.h"

namespace platform {

// A gamepad's buttons in the standard layout (the numbering of SDL's game controller API,
// whose names the registry keeps): A is the bottom face button, B the right one.
enum class PadButton : std::uint8_t {
    a,
    b,
    x,
    y,
    back,
    guide,
    start,
    left_stick,
    right_stick,
    left_shoulder,
    right_shoulder,
    dpad_up,
    dpad_down,
    dpad_left,
    dpad_right,
};
constexpr int pad_button_count = 15;

// The standard name of a button ("leftshoulder", "dpleft"), and the button of a name.
std::string_view pad_button_name(PadButton button);
std::optional<PadButton> pad_button_of_name(std::string_view name);

// The turn directions, in the order the settings list them.
enum class TurnWay : std::uint8_t { counter_clockwise, clockwise };

// Which keyboard key (a virtual key) and which pad button turn each way.
struct TurnKeys {
    int key_ccw = '4';
    int key_cw = '6';
    PadButton pad_ccw = PadButton::left_shoulder;
    PadButton pad_cw = PadButton::right_shoulder;

    bool operator==(const TurnKeys&) const = default;
};

// The keys a player may choose: the digits 0 to 9 and the letters but Y and N, which answer
// the game's question. The buttons: the shoulders, the d-pad, X, Y and the sticks' clicks (A
// and B answer, Start and Back pause, the guide button belongs to the system).
bool choosable_key(int virtual_key);
bool choosable_pad_button(PadButton button);
// The keys and buttons to offer, in their order.
const std::array<int, 34>& choosable_keys();
const std::array<PadButton, 10>& choosable_pad_buttons();

// TURN_KEYS with every pair that cannot be used put back to its default: the keys when either
// is not choosable or both are the same key, the buttons likewise.
TurnKeys usable(const TurnKeys& turn_keys);

// The registry key of the player's turn keys, under the runtime's settings: CCWKEY and CWKEY
// (REG_DWORD, the virtual key), CCWPAD and CWPAD (REG_SZ, the button's name).
constexpr const char* turn_keys_registry_key = "Software\\KELDAMO\\ZORIX97\\RUNTIME\\TURNKEYS";
// The turn keys the registry remembers; a missing, mistyped or unusable value, or two values
// that make the same key turn both ways, give that pair its defaults.
TurnKeys load_turn_keys();
// Remembers them (as usable() has them); false when the registry file cannot be written.
bool save_turn_keys(const TurnKeys& turn_keys);

// A keyboard key event as the program is to see it: a chosen turn key pressed without Ctrl and
// Alt becomes 4 or 6 (its virtual key and the character it types), and its release the
// release of that key. The other events stay as they are. E is a key_down or key_up event.
NativeEvent translate_turn_key(const TurnKeys& turn_keys, const NativeEvent& e);

// What a pad button does: the key event it gives (key_down when pressed, key_up when
// released), or none. The d-pad's left and right and the chosen turn buttons turn as 4 and 6
// do, A is the key Y and B the key N, X and Y are the space bar (any key), Start and Back the
// Pause key (the player's pause). A chosen turn button turns, whatever it does otherwise.
std::optional<NativeEvent> pad_key_event(const TurnKeys& turn_keys, PadButton button, bool pressed);

}  // namespace platform

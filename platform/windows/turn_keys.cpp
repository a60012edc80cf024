// The player's turn keys, the pad's buttons as keys, and the registry values that keep them.
#include "platform/windows/turn_keys.h"

#include <algorithm>
#include <string>
#include <variant>

#include "platform/files/registry.h"
#include "platform/windows/messages.h"

namespace platform {

namespace {

// Turns the player's chosen keys and pad buttons into the key events of 4 and 6, and keeps the
// choice in the registry. Loading and saving both pass through usable(), so a pair that cannot be
// used becomes its default pair in either direction. translate_turn_key rewrites a keyboard event
// and pad_key_event makes one from a button; both build a turn with turn_event, so the program
// gets the same key and character from either source. No state is kept here: the choice is handed
// in with each call.
constexpr std::array<std::string_view, pad_button_count> button_names{
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
};

// Filled at compile time: ten digits and the 26 letters less Y and N make exactly the 34 entries.
// A longer list without a larger array would not compile, as a constant expression may not write
// past the end.
constexpr std::array<int, 34> keys_to_choose = [] {
    std::array<int, 34> keys{};
    std::size_t n = 0;
    for (int c = '0'; c <= '9'; ++c) keys[n++] = c;
    for (int c = 'A'; c <= 'Z'; ++c)
        if (c != 'Y' && c != 'N') keys[n++] = c;
    return keys;
}();

constexpr std::array<PadButton, 10> buttons_to_choose{
    PadButton::left_shoulder, PadButton::right_shoulder, PadButton::dpad_left, PadButton::dpad_right,
    PadButton::dpad_up,       PadButton::dpad_down,      PadButton::x,         PadButton::y,
    PadButton::left_stick,    PadButton::right_stick,
};

constexpr const char* ccw_key_value = "CCWKEY";
constexpr const char* cw_key_value = "CWKEY";
constexpr const char* ccw_pad_value = "CCWPAD";
constexpr const char* cw_pad_value = "CWPAD";

// A key event of the virtual key KEY that types TEXT when pressed.
NativeEvent key_event(int key, char text, bool down) {
    NativeEvent e;
    e.kind = down ? NativeEvent::Kind::key_down : NativeEvent::Kind::key_up;
    e.key = key;
    // A release carries no text, and neither does a key that types nothing, which is given as text
    // 0 (Pause).
    if (down && text != 0) {
        e.text[0] = static_cast<std::uint8_t>(text);
        e.text_length = 1;
    }
    return e;
}

// A turn key's event: the key 4 or 6, typing its digit.
NativeEvent turn_event(TurnWay turn, bool down) {
    const char digit = turn == TurnWay::counter_clockwise ? '4' : '6';
    return key_event(digit, digit, down);
}

// Null when the value is missing, is not a number or lies above 0xFF. Whether the key may be
// chosen at all is left to usable().
std::optional<int> key_value(const Registry& r, const char* name) {
    const std::optional<RegistryValue> v = r.query(turn_keys_registry_key, name);
    if (!v || !std::holds_alternative<std::uint32_t>(*v)) return std::nullopt;
    const std::uint32_t key = std::get<std::uint32_t>(*v);
    if (key > 0xFF) return std::nullopt;
    return static_cast<int>(key);
}

// The name must match the table exactly, case included: "DPLEFT" is no button and gives null.
std::optional<PadButton> pad_value(const Registry& r, const char* name) {
    const std::optional<RegistryValue> v = r.query(turn_keys_registry_key, name);
    if (!v || !std::holds_alternative<std::string>(*v)) return std::nullopt;
    return pad_button_of_name(std::get<std::string>(*v));
}

}  // namespace

std::string_view pad_button_name(PadButton button) {
    // The enum's value is the index, so button_names must keep the order of PadButton. A value
    // past the table gives an empty name.
    const auto i = static_cast<std::size_t>(button);
    return i < button_names.size() ? button_names[i] : std::string_view{};
}

std::optional<PadButton> pad_button_of_name(std::string_view name) {
    for (std::size_t i = 0; i < button_names.size(); ++i)
        if (button_names[i] == name) return static_cast<PadButton>(i);
    return std::nullopt;
}

bool choosable_key(int virtual_key) {
    return std::find(keys_to_choose.begin(), keys_to_choose.end(), virtual_key) != keys_to_choose.end();
}

bool choosable_pad_button(PadButton button) {
    return std::find(buttons_to_choose.begin(), buttons_to_choose.end(), button) != buttons_to_choose.end();
}

const std::array<int, 34>& choosable_keys() {
    return keys_to_choose;
}

const std::array<PadButton, 10>& choosable_pad_buttons() {
    return buttons_to_choose;
}

// Both halves of a pair go back together. With 6 for counter-clockwise and Y for clockwise,
// replacing Y alone by its default 6 would leave 6 turning both ways. Keys and buttons are judged
// apart, so a bad key pair leaves good buttons alone.
TurnKeys usable(const TurnKeys& turn_keys) {
    const TurnKeys defaults;
    TurnKeys u = turn_keys;
    if (!choosable_key(u.key_ccw) || !choosable_key(u.key_cw) || u.key_ccw == u.key_cw) {
        u.key_ccw = defaults.key_ccw;
        u.key_cw = defaults.key_cw;
    }
    if (!choosable_pad_button(u.pad_ccw) || !choosable_pad_button(u.pad_cw) || u.pad_ccw == u.pad_cw) {
        u.pad_ccw = defaults.pad_ccw;
        u.pad_cw = defaults.pad_cw;
    }
    return u;
}

TurnKeys load_turn_keys() {
    const Registry r;
    TurnKeys t;
    const std::optional<int> key_ccw = key_value(r, ccw_key_value);
    const std::optional<int> key_cw = key_value(r, cw_key_value);
    // A pair with one value missing or unreadable is the default pair: the good one alone
    // could name the other's default key.
    if (key_ccw && key_cw) {
        t.key_ccw = *key_ccw;
        t.key_cw = *key_cw;
    }
    const std::optional<PadButton> pad_ccw = pad_value(r, ccw_pad_value);
    const std::optional<PadButton> pad_cw = pad_value(r, cw_pad_value);
    if (pad_ccw && pad_cw) {
        t.pad_ccw = *pad_ccw;
        t.pad_cw = *pad_cw;
    }
    // The values read are well formed by now but may still name Y, or one button twice.
    return usable(t);
}

bool save_turn_keys(const TurnKeys& turn_keys) {
    const TurnKeys t = usable(turn_keys);
    Registry r;
    return r.create_key(turn_keys_registry_key) &&
           r.set_values(turn_keys_registry_key, {{ccw_key_value, static_cast<std::uint32_t>(t.key_ccw)},
                                                 {cw_key_value, static_cast<std::uint32_t>(t.key_cw)},
                                                 {ccw_pad_value, std::string(pad_button_name(t.pad_ccw))},
                                                 {cw_pad_value, std::string(pad_button_name(t.pad_cw))}});
}

NativeEvent translate_turn_key(const TurnKeys& turn_keys, const NativeEvent& e) {
    const bool down = e.kind == NativeEvent::Kind::key_down;
    if (!down && e.kind != NativeEvent::Kind::key_up) return e;
    // With Ctrl or Alt the key is a command (Ctrl+1 scales, Alt+P pauses), never a turn.
    if (down && (e.ctrl || e.alt)) return e;
    // The key is looked up once and the result is not translated again, so a player who chose 6
    // for counter-clockwise and 4 for clockwise gets the two swapped.
    std::optional<TurnWay> turn;
    if (e.key == turn_keys.key_ccw) turn = TurnWay::counter_clockwise;
    if (e.key == turn_keys.key_cw) turn = TurnWay::clockwise;
    if (!turn) return e;
    // A fresh event, so that a chosen Q arrives as key 4 with the text "4" and nothing of the "q"
    // it typed. The window and the modifiers have to be copied over by hand.
    NativeEvent t = turn_event(*turn, down);
    t.window = e.window;
    t.shift = e.shift;
    t.ctrl = e.ctrl;
    t.alt = e.alt;
    return t;
}

std::optional<NativeEvent> pad_key_event(const TurnKeys& turn_keys, PadButton button, bool pressed) {
    // The chosen buttons are tested before the fixed roles: the d-pad's left chosen for clockwise
    // turns clockwise, and a chosen X is no longer the space bar.
    if (button == turn_keys.pad_ccw) return turn_event(TurnWay::counter_clockwise, pressed);
    if (button == turn_keys.pad_cw) return turn_event(TurnWay::clockwise, pressed);
    switch (button) {
        case PadButton::dpad_left:
            return turn_event(TurnWay::counter_clockwise, pressed);
        case PadButton::dpad_right:
            return turn_event(TurnWay::clockwise, pressed);
        case PadButton::a:
            return key_event('Y', 'y', pressed);
        case PadButton::b:
            return key_event('N', 'n', pressed);
        case PadButton::x:
        case PadButton::y:
            return key_event(vk::space, ' ', pressed);
        case PadButton::start:
        case PadButton::back:
            return key_event(vk::pause, 0, pressed);
        // The guide button, and the shoulders and stick clicks while they are not chosen, give no
        // key.
        default:
            return std::nullopt;
    }
}

}  // namespace platform

// Key names ("Left", "Ctrl+C", "7") as the virtual keys and bytes a keyboard types.
#include "platform/windows/key_names.h"

#include <array>
#include <string>

#include "platform/windows/messages.h"

namespace platform {

namespace {

// Turns a key's name into the stroke a Japanese keyboard would make. parse_key_name first strips
// the modifier prefixes into the stroke, then hands a single character to parse_character and a
// longer name to parse_named. That order matters, because both read the modifiers to choose the
// typed text. The tables supply virtual keys and plain text, and Shift and Ctrl then replace or
// remove that text.
struct NamedKey {
    std::string_view name;
    int virtual_key;
    char text;  // 0: types nothing
};

constexpr std::array<NamedKey, 16> named_keys{{
    {"left", vk::left, 0},
    {"right", vk::right, 0},
    {"up", vk::up, 0},
    {"down", vk::down, 0},
    {"home", vk::home, 0},
    {"end", vk::end, 0},
    {"pageup", vk::prior, 0},
    {"pagedown", vk::next, 0},
    {"insert", vk::insert, 0},
    {"delete", vk::delete_, 0},
    {"clear", vk::clear, 0},
    {"pause", vk::pause, 0},
    {"enter", vk::return_, '\r'},
    {"escape", vk::escape, 27},
    {"backspace", vk::back, 8},
    {"tab", vk::tab, 9},
}};

// The keypad with Num Lock off: 0..9 are these keys.
constexpr std::array<int, 10> keypad_without_num_lock{
    vk::insert, vk::end, vk::down, vk::next, vk::left, vk::clear, vk::right, vk::home, vk::up, vk::prior,
};

// Punctuation of the Japanese keyboard: the character, its key, and what Shift makes of it
// (0 when the character already is the shifted one).
struct Punctuation {
    char c;
    int virtual_key;
    char shifted;
};

constexpr std::array<Punctuation, 33> punctuation{{
    {'-', 0xBD, '='}, {'^', 0xDE, '~'}, {'\\', 0xDC, '|'},   {'@', 0xC0, '`'}, {'[', 0xDB, '{'},
    {';', 0xBB, '+'}, {':', 0xBA, '*'}, {']', 0xDD, '}'},    {',', 0xBC, '<'}, {'.', 0xBE, '>'},
    {'/', 0xBF, '?'}, {'_', 0xE2, 0},   {'=', 0xBD, 0},      {'~', 0xDE, 0},   {'|', 0xDC, 0},
    {'`', 0xC0, 0},   {'{', 0xDB, 0},   {'+', 0xBB, 0},      {'*', 0xBA, 0},   {'}', 0xDD, 0},
    {'<', 0xBC, 0},   {'>', 0xBE, 0},   {'?', 0xBF, 0},      {'!', '1', 0},    {'"', '2', 0},
    {'#', '3', 0},    {'$', '4', 0},    {'%', '5', 0},       {'&', '6', 0},    {'\'', '7', 0},
    {'(', '8', 0},    {')', '9', 0},    {' ', vk::space, 0},
}};

// Shift on the digit row of the Japanese keyboard; Shift+0 types nothing.
constexpr std::string_view shifted_digits("\0!\"#$%&'()", 10);

// Folds ASCII letters only, whatever the locale; other bytes compare as they are.
char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// Cuts the prefix off name only when something is left after it: "Shift++" becomes "+", while
// "Shift+" stays whole and later matches no key.
bool take_prefix(std::string_view& name, std::string_view prefix) {
    // A lone "+" after the prefixes is the key itself.
    if (name.size() <= prefix.size() || !equal_ignoring_case(name.substr(0, prefix.size()), prefix))
        return false;
    name.remove_prefix(prefix.size());
    return true;
}

// Replaces what was typed before rather than adding to it, so a later rule for Ctrl can overrule
// the plain text.
void set_text(KeyStroke& k, char c) {
    k.text[0] = static_cast<std::uint8_t>(c);
    k.text_length = 1;
}

// Needs the modifiers in k to be set already. Both cases of a letter give the same virtual key,
// and k.shift is read but not changed.
bool parse_character(char c, KeyStroke& k) {
    if (c < 0x20 || c > 0x7E) return false;
    if (c >= 'a' && c <= 'z') {
        k.virtual_key = vk::letter_a + (c - 'a');
        set_text(k, k.shift ? static_cast<char>(c - 'a' + 'A') : c);
    } else if (c >= 'A' && c <= 'Z') {
        k.virtual_key = vk::letter_a + (c - 'A');
        set_text(k, c);
    } else if (c >= '0' && c <= '9') {
        k.virtual_key = vk::digit_0 + (c - '0');
        // The digit is the index into shifted_digits: Shift+2 types a double quote. Shift+0 finds
        // the NUL at index 0, so the text stays empty though the key is set.
        const char typed = k.shift ? shifted_digits[static_cast<std::size_t>(c - '0')] : c;
        if (typed != 0) set_text(k, typed);
    } else {
        const Punctuation* p = nullptr;
        for (const Punctuation& entry : punctuation) {
            if (entry.c == c) p = &entry;
        }
        if (p == nullptr) return false;
        k.virtual_key = p->virtual_key;
        // Shift+- types '=', but a character that is already the shifted one stays itself, since
        // its shifted field is 0.
        set_text(k, (k.shift && p->shifted != 0) ? p->shifted : c);
    }
    if (k.ctrl) {
        // Ctrl with a letter or one of @ [ \ ] ^ _ types its control code; with others nothing.
        const char upper = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        k.text_length = 0;
        // Works from the named character, not from the text Shift made of it. Ctrl+c gives 'C',
        // 0x43, and so types 3; '7' is 0x37, outside the range, and leaves the text empty.
        if (upper > 0x40 && upper <= 0x5F) set_text(k, static_cast<char>(upper - 0x40));
        if (c == ' ') set_text(k, ' ');
    }
    return true;
}

bool parse_named(std::string_view name, bool num_lock, KeyStroke& k) {
    if (equal_ignoring_case(name, "space")) return parse_character(' ', k);
    for (const NamedKey& key : named_keys) {
        if (!equal_ignoring_case(name, key.name)) continue;
        k.virtual_key = key.virtual_key;
        if (key.text != 0) set_text(k, key.text);
        // These come after the table's text because they overrule it: with Ctrl, Enter types a
        // line feed instead of a carriage return, Backspace types 0x7F instead of 8, and Tab types
        // nothing.
        if (k.ctrl && key.virtual_key == vk::return_) set_text(k, '\n');
        if (k.ctrl && key.virtual_key == vk::back) set_text(k, 0x7F);
        if (k.ctrl && key.virtual_key == vk::tab) k.text_length = 0;
        return true;
    }
    if (name.size() >= 2 && lower(name[0]) == 'f') {
        // F1..F12: one or two digits without a leading zero, so that no longer number can wrap
        // round to a key ("F4294967297" is no key, nor is "F01").
        const std::string_view digits = name.substr(1);
        // The name has at least two characters here, so digits[0] exists. Refusing a leading zero
        // also refuses "F0", so n is at least 1 below.
        if (digits.size() > 2 || digits[0] == '0') return false;
        int n = 0;
        for (char c : digits) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + (c - '0');
        }
        if (n > 12) return false;
        // F5 gives 0x70 + 5 - 1 = 0x74. No text is set, as function keys type nothing.
        k.virtual_key = vk::f1 + n - 1;
        return true;
    }
    constexpr std::string_view numpad = "numpad";
    if (name.size() == numpad.size() + 1 && equal_ignoring_case(name.substr(0, numpad.size()), numpad)) {
        const char c = name.back();
        if (c < '0' || c > '9') return false;
        const int n = c - '0';
        if (num_lock) {
            k.virtual_key = vk::numpad_0 + n;
            set_text(k, c);
        } else {
            // Numpad7 is Home here and types nothing; with Num Lock on it is 0x67 and types '7'.
            k.virtual_key = keypad_without_num_lock[static_cast<std::size_t>(n)];
        }
        return true;
    }
    return false;
}

}  // namespace

// Each prefix taken shortens the name, so the loop ends, and a repeated prefix changes nothing
// more. An empty name reaches parse_named, matches nothing there and gives no stroke.
std::optional<KeyStroke> parse_key_name(std::string_view name, bool num_lock) {
    KeyStroke k;
    for (;;) {
        if (take_prefix(name, "Shift+")) {
            k.shift = true;
        } else if (take_prefix(name, "Ctrl+")) {
            k.ctrl = true;
        } else if (take_prefix(name, "Alt+")) {
            k.alt = true;
        } else {
            break;
        }
    }
    if (name.size() == 1) {
        if (!parse_character(name[0], k)) return std::nullopt;
        return k;
    }
    if (!parse_named(name, num_lock, k)) return std::nullopt;
    return k;
}

}  // namespace platform

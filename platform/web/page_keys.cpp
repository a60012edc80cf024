// The page's key names to the key strokes of the headless key table.
#include "platform/web/page_keys.h"

#include <array>
#include <string>
#include <utility>

#include "platform/windows/messages.h"

namespace platform::web {

namespace {

// The page's names of the keys that type nothing or a control character, by the table's name.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> named{{
    {"ArrowLeft", "Left"},
    {"ArrowRight", "Right"},
    {"ArrowUp", "Up"},
    {"ArrowDown", "Down"},
    {"Home", "Home"},
    {"End", "End"},
    {"PageUp", "PageUp"},
    {"PageDown", "PageDown"},
    {"Insert", "Insert"},
    {"Delete", "Delete"},
    {"Clear", "Clear"},
    {"Enter", "Enter"},
    {"Escape", "Escape"},
    {"Backspace", "Backspace"},
    {"Tab", "Tab"},
}};

// Keys that are a virtual key of their own and type nothing.
constexpr std::array<std::pair<std::string_view, int>, 7> own_keys{{
    {"Shift", vk::shift},
    {"Control", vk::control},
    {"Alt", vk::menu},
    {"ContextMenu", vk::apps},
    {"CapsLock", vk::capital},
    {"NumLock", vk::numlock},
    {"Pause", vk::pause},
}};

// The key table's name of a page key, empty when it has none.
std::string table_name(std::string_view key, std::string_view code) {
    if (key.size() == 1) {
        const char c = key[0];
        if (c >= '0' && c <= '9' && code.starts_with("Numpad")) return std::string("Numpad") + c;
        return std::string(key);
    }
    if (key == "Spacebar") return "Space";
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'F') {
        for (std::size_t i = 1; i < key.size(); ++i) {
            if (key[i] < '0' || key[i] > '9') return {};
        }
        return std::string(key);
    }
    for (const auto& [page_name, name] : named) {
        if (key == page_name) return std::string(name);
    }
    return {};
}

}  // namespace

std::optional<KeyStroke> stroke_of_page_key(std::string_view key, std::string_view code, bool shift,
                                            bool ctrl, bool alt) {
    for (const auto& [name, virtual_key] : own_keys) {
        if (key == name) {
            KeyStroke k;
            k.virtual_key = virtual_key;
            k.shift = shift;
            k.ctrl = ctrl;
            k.alt = alt || virtual_key == vk::menu;
            return k;
        }
    }
    // A character key: the page has already applied Shift to what it types.
    if (key.size() == 1) shift = false;
    const std::string name = table_name(key, code);
    if (name.empty()) return std::nullopt;
    std::string prefixed;
    if (shift) prefixed += "Shift+";
    if (ctrl) prefixed += "Ctrl+";
    if (alt) prefixed += "Alt+";
    prefixed += name;
    return parse_key_name(prefixed, true);
}

}  // namespace platform::web

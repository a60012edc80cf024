// The page's keys as the strokes of the key table: the game's keys (digits, keypad, cursor
// keys, Y/N, Ctrl+C), the keys that type nothing and those the page has no stroke for.
#include <gtest/gtest.h>

#include <string>

#include "platform/web/page_keys.h"
#include "platform/windows/messages.h"

namespace {

using platform::web::stroke_of_page_key;
namespace vk = platform::vk;

// One key event of the page and the stroke expected for it. `key` is what the key means and `code`
// which physical key it is; the last two fields are the expected result, with an empty `text` for
// a key that types nothing.
struct Case {
    const char* key;
    const char* code;
    bool shift, ctrl, alt;
    int virtual_key;
    std::string text;
};

TEST(PageKeys, TheGamesKeysGiveTheirVirtualKeysAndCharacters) {
    // Neither string decides alone: "4" from Numpad4 must give numpad_0 + 4 rather than a digit
    // key, yet ArrowRight from Numpad6 must give vk::right. Letters count from letter_a whatever
    // their case, so "N" gives letter_a + 13, and Ctrl turns "c" into the character 3.
    const Case cases[] = {
        {"6", "Digit6", false, false, false, vk::digit_0 + 6, "6"},
        {"4", "Numpad4", false, false, false, vk::numpad_0 + 4, "4"},
        {"9", "Numpad9", false, false, false, vk::numpad_0 + 9, "9"},
        {"ArrowRight", "Numpad6", false, false, false, vk::right, ""},  // Num Lock off
        {"ArrowLeft", "ArrowLeft", false, false, false, vk::left, ""},
        {"ArrowUp", "ArrowUp", false, false, false, vk::up, ""},
        {"y", "KeyY", false, false, false, vk::letter_a + ('Y' - 'A'), "y"},
        {"N", "KeyN", true, false, false, vk::letter_a + ('N' - 'A'), "N"},
        {"c", "KeyC", false, true, false, vk::letter_a + ('C' - 'A'), "\x03"},
        {"Enter", "Enter", false, false, false, vk::return_, "\r"},
        {"Enter", "NumpadEnter", false, false, false, vk::return_, "\r"},
        {"Escape", "Escape", false, false, false, vk::escape, "\x1b"},
        {" ", "Space", false, false, false, vk::space, " "},
        {"F1", "F1", false, false, false, vk::f1, ""},
        {"F12", "F12", false, false, false, vk::f1 + 11, ""},
        {"Home", "Home", false, false, false, vk::home, ""},
        {"Delete", "Delete", false, false, false, vk::delete_, ""},
        {"ContextMenu", "ContextMenu", false, false, false, vk::apps, ""},
        {"Shift", "ShiftLeft", true, false, false, vk::shift, ""},
        {"Control", "ControlLeft", false, true, false, vk::control, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.code);
        const auto stroke = stroke_of_page_key(c.key, c.code, c.shift, c.ctrl, c.alt);
        // An empty optional must not be dereferenced below, so the first key without a stroke ends
        // the whole test.
        ASSERT_TRUE(stroke.has_value());
        EXPECT_EQ(stroke->virtual_key, c.virtual_key);
        // Built from pointer and length, so a surplus character fails too and no terminator is
        // needed.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(stroke->text), stroke->text_length), c.text);
    }
}

TEST(PageKeys, AltIsHeldWithTheKeyAndItsOwnKey) {
    const auto a = stroke_of_page_key("a", "KeyA", false, false, true);
    ASSERT_TRUE(a.has_value());
    EXPECT_TRUE(a->alt);
    // Alt's own press arrives with the alt flag already set, and its stroke must keep it.
    const auto alt = stroke_of_page_key("Alt", "AltLeft", false, false, true);
    ASSERT_TRUE(alt.has_value());
    EXPECT_EQ(alt->virtual_key, vk::menu);
    EXPECT_TRUE(alt->alt);
}

TEST(PageKeys, KeysWithoutAStrokeGiveNothing) {
    // F0 and F13 lie just outside the range F1 to F12. The code is passed empty, so the key string
    // alone must lead to the refusal.
    for (const char* key : {"Dead", "Unidentified", "AudioVolumeUp", "é", "ぽ", "", "F13", "F0"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(stroke_of_page_key(key, "", false, false, false).has_value());
    }
}

}  // namespace

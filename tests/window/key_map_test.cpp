/*
 * Runs a table of Qt key presses through map_key and compares both halves of each result: the
 * virtual key and the characters typed. The rows are independent of one another and need no window
 * or running application. Together they cover keys that give both halves, keys that type nothing,
 * and a character that has no virtual key.
 */
#include "platform/qt/key_map.h"

#include <gtest/gtest.h>

#include <QtCore/qnamespace.h>

#include "platform/windows/messages.h"

namespace {

using platform::qt::map_key;
using platform::qt::QtKey;
namespace vk = platform::vk;

struct Case {
    const char* name;
    // Filled in the order Qt key, three flags, a number, text. The first flag is set in the keypad
    // rows, the second in the ctrl rows, the third in the alt row.
    QtKey key;
    // 0 where the press has no virtual key, as for the kana character.
    int virtual_key;
    // Empty when the press types nothing, even if Qt supplied text: delete arrives with "\x7f" and
    // ctrl+1 with "1".
    const char* text;  // CP932
};

TEST(KeyMap, VirtualKeysAndTypedText) {
    // The keypad flag separates keys that Qt names alike: Key_4 gives digit_0 + 4 without it and
    // numpad_0 + 4 with it. Ctrl with a letter types the letter's place in the alphabet, so C, at
    // letter_a + 2, types 3, with or without text from Qt. Shift+1 arrives as Key_Exclam but
    // shares the number 10 with ctrl+1, and both expect digit_0 + 1.
    const Case cases[] = {
        {"digit", {Qt::Key_4, false, false, false, 13, "4"}, vk::digit_0 + 4, "4"},
        {"letter", {Qt::Key_Y, false, false, false, 29, "y"}, vk::letter_a + 24, "y"},
        {"shifted letter", {Qt::Key_N, false, false, false, 57, "N"}, vk::letter_a + 13, "N"},
        {"keypad digit, Num Lock on", {Qt::Key_4, true, false, false, 83, "4"}, vk::numpad_0 + 4, "4"},
        {"keypad 4, Num Lock off", {Qt::Key_Left, true, false, false, 83, ""}, vk::left, ""},
        {"keypad 5, Num Lock off", {Qt::Key_Clear, true, false, false, 84, ""}, vk::clear, ""},
        {"keypad plus", {Qt::Key_Plus, true, false, false, 86, "+"}, vk::add, "+"},
        {"keypad enter", {Qt::Key_Enter, true, false, false, 104, "\r"}, vk::return_, "\r"},
        {"home", {Qt::Key_Home, false, false, false, 110, ""}, vk::home, ""},
        {"delete types nothing", {Qt::Key_Delete, false, false, false, 119, "\x7f"}, vk::delete_, ""},
        {"page down", {Qt::Key_PageDown, false, false, false, 117, ""}, vk::next, ""},
        {"enter", {Qt::Key_Return, false, false, false, 36, "\r"}, vk::return_, "\r"},
        {"escape", {Qt::Key_Escape, false, false, false, 9, "\x1b"}, vk::escape, "\x1b"},
        {"backspace", {Qt::Key_Backspace, false, false, false, 22, "\b"}, vk::back, "\b"},
        {"shift+tab", {Qt::Key_Backtab, false, false, false, 23, ""}, vk::tab, "\t"},
        {"space", {Qt::Key_Space, false, false, false, 65, " "}, vk::space, " "},
        {"F1", {Qt::Key_F1, false, false, false, 67, ""}, vk::f1, ""},
        {"F12", {Qt::Key_F12, false, false, false, 96, ""}, vk::f12, ""},
        {"shift", {Qt::Key_Shift, false, false, false, 50, ""}, vk::shift, ""},
        {"alt", {Qt::Key_Alt, false, false, true, 64, ""}, vk::menu, ""},
        {"ctrl+c is character 3", {Qt::Key_C, false, true, false, 54, "c"}, vk::letter_a + 2, "\x03"},
        {"ctrl+c without text", {Qt::Key_C, false, true, false, 54, ""}, vk::letter_a + 2, "\x03"},
        {"ctrl+1 types nothing", {Qt::Key_1, false, true, false, 10, "1"}, vk::digit_0 + 1, ""},
        {"shift+1 is the 1 key", {Qt::Key_Exclam, false, false, false, 10, "!"}, vk::digit_0 + 1, "!"},
        {"kana character", {Qt::Key_unknown, false, false, false, 0, "ア"}, 0, "\x83\x41"},
    };
    for (const Case& c : cases) {
        const auto m = map_key(c.key);
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the name
        // tells which row failed.
        EXPECT_EQ(m.virtual_key, c.virtual_key) << c.name;
        EXPECT_EQ(m.text_cp932, c.text) << c.name;
    }
}

}  // namespace

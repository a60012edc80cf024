// Qt keys to virtual keys and the CP932 bytes they type.
#include "platform/qt/key_map.h"

#include <QtCore/qnamespace.h>

#include <array>
#include <utility>

#include "platform/base/sjis.h"
#include "platform/windows/messages.h"

namespace platform::qt {

namespace {

// Punctuation keys of the main block, by what they type unshifted (US layout).
constexpr int oem_1 = 0xBA;     // ;
constexpr int oem_plus = 0xBB;  // =
constexpr int oem_comma = 0xBC;
constexpr int oem_minus = 0xBD;
constexpr int oem_period = 0xBE;
constexpr int oem_2 = 0xBF;  // /
constexpr int oem_3 = 0xC0;  // `
constexpr int oem_4 = 0xDB;  // [
constexpr int oem_5 = 0xDC;  // backslash
constexpr int oem_6 = 0xDD;  // ]
constexpr int oem_7 = 0xDE;  // '

constexpr std::array<std::pair<int, int>, 40> named_keys{{
    {Qt::Key_Backspace, vk::back},  {Qt::Key_Tab, vk::tab},         {Qt::Key_Backtab, vk::tab},
    {Qt::Key_Clear, vk::clear},     {Qt::Key_Return, vk::return_},  {Qt::Key_Enter, vk::return_},
    {Qt::Key_Shift, vk::shift},     {Qt::Key_Control, vk::control}, {Qt::Key_Alt, vk::menu},
    {Qt::Key_AltGr, vk::menu},      {Qt::Key_Pause, vk::pause},     {Qt::Key_CapsLock, vk::capital},
    {Qt::Key_Escape, vk::escape},   {Qt::Key_Space, vk::space},     {Qt::Key_PageUp, vk::prior},
    {Qt::Key_PageDown, vk::next},   {Qt::Key_End, vk::end},         {Qt::Key_Home, vk::home},
    {Qt::Key_Left, vk::left},       {Qt::Key_Up, vk::up},           {Qt::Key_Right, vk::right},
    {Qt::Key_Down, vk::down},       {Qt::Key_Select, vk::select},   {Qt::Key_Execute, vk::execute},
    {Qt::Key_Insert, vk::insert},   {Qt::Key_Delete, vk::delete_},  {Qt::Key_Menu, vk::apps},
    {Qt::Key_NumLock, vk::numlock}, {Qt::Key_Semicolon, oem_1},     {Qt::Key_Equal, oem_plus},
    {Qt::Key_Comma, oem_comma},     {Qt::Key_Minus, oem_minus},     {Qt::Key_Period, oem_period},
    {Qt::Key_Slash, oem_2},         {Qt::Key_QuoteLeft, oem_3},     {Qt::Key_BracketLeft, oem_4},
    {Qt::Key_Backslash, oem_5},     {Qt::Key_BracketRight, oem_6},  {Qt::Key_Apostrophe, oem_7},
    {Qt::Key_yen, oem_5},
}};

// The keypad's own keys while they type (Num Lock on); off, X reports the navigation keys.
constexpr std::array<std::pair<int, int>, 6> keypad_keys{{
    {Qt::Key_Asterisk, vk::multiply},
    {Qt::Key_Plus, vk::add},
    {Qt::Key_Minus, vk::subtract},
    {Qt::Key_Period, vk::decimal},
    {Qt::Key_Comma, vk::decimal},
    {Qt::Key_Slash, vk::divide},
}};

// X key codes of the main block (evdev numbering) for the shifted symbols, whose Qt key names
// the symbol rather than the key.
int key_of_scan_code(std::uint32_t code) {
    if (code >= 10 && code <= 18) return vk::digit_0 + static_cast<int>(code - 9);
    switch (code) {
        case 19:
            return vk::digit_0;
        case 20:
            return oem_minus;
        case 21:
            return oem_plus;
        case 34:
            return oem_4;
        case 35:
            return oem_6;
        case 47:
            return oem_1;
        case 48:
            return oem_7;
        case 49:
            return oem_3;
        case 51:
            return oem_5;
        case 59:
            return oem_comma;
        case 60:
            return oem_period;
        case 61:
            return oem_2;
        default:
            return 0;
    }
}

int virtual_key_of(const QtKey& k) {
    if (k.key >= Qt::Key_A && k.key <= Qt::Key_Z) return vk::letter_a + (k.key - Qt::Key_A);
    if (k.key >= Qt::Key_0 && k.key <= Qt::Key_9) {
        return (k.keypad ? vk::numpad_0 : vk::digit_0) + (k.key - Qt::Key_0);
    }
    if (k.key >= Qt::Key_F1 && k.key <= Qt::Key_F12) return vk::f1 + (k.key - Qt::Key_F1);
    if (k.keypad) {
        for (const auto& [qt_key, code] : keypad_keys) {
            if (qt_key == k.key) return code;
        }
    }
    for (const auto& [qt_key, code] : named_keys) {
        if (qt_key == k.key) return code;
    }
    return key_of_scan_code(k.scan_code);
}

// Keys that move or edit rather than type: Qt gives Delete the text DEL, the system this
// program was written for gives such keys no character.
bool types_nothing(int virtual_key) {
    return (virtual_key >= vk::prior && virtual_key <= vk::delete_) || virtual_key == vk::clear ||
           (virtual_key >= vk::f1 && virtual_key <= vk::f12) || virtual_key == vk::apps ||
           virtual_key == vk::shift || virtual_key == vk::control || virtual_key == vk::menu ||
           virtual_key == vk::capital || virtual_key == vk::numlock || virtual_key == vk::pause;
}

}  // namespace

MappedKey map_key(const QtKey& k) {
    MappedKey m;
    m.virtual_key = virtual_key_of(k);
    if (types_nothing(m.virtual_key)) return m;

    if (k.ctrl && m.virtual_key >= vk::letter_a && m.virtual_key < vk::letter_a + 26) {
        m.text_cp932.push_back(static_cast<char>(m.virtual_key - 0x40));
        return m;
    }
    std::string text = sjis::from_utf8(k.text_utf8);
    // With Ctrl held only control characters are typed (Ctrl+[ is Escape); Ctrl+1 types nothing.
    if (k.ctrl && !text.empty() && static_cast<std::uint8_t>(text[0]) >= 0x20) text.clear();
    if (m.virtual_key == vk::tab && text.empty()) text.push_back('\t');
    if (text.size() > 4) text.resize(4);
    m.text_cp932 = std::move(text);
    return m;
}

}  // namespace platform::qt

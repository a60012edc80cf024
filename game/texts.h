#pragma once

// The game's string constants, as the Shift-JIS bytes of the program image.

#include "lang.h"

namespace ptpn98 {

// "簡 単 ？  迷 路 パ ズ ル"
inline constexpr rt::StringDescriptor k_subtitle =
    rt::string_constant("\x8A\xC8 \x92\x50 \x81\x48  \x96\xC0 \x98\x48 \x83\x70 \x83\x59 \x83\x8B");
// "Ver. 1.1"
inline constexpr rt::StringDescriptor k_version = rt::string_constant("Ver. 1.1");
// "ぽ た ぺ ぬ ま ほ い せ"
inline constexpr rt::StringDescriptor k_title =
    rt::string_constant("\x82\xDB \x82\xBD \x82\xD8 \x82\xCA \x82\xDC \x82\xD9 \x82\xA2 \x82\xB9");
// "for WINDOWS 98 ･ 95"
inline constexpr rt::StringDescriptor k_platforms = rt::string_constant("for WINDOWS 98 \xA5 95");
// "ぽ た ぺ ぬ"
inline constexpr rt::StringDescriptor k_short_title =
    rt::string_constant("\x82\xDB \x82\xBD \x82\xD8 \x82\xCA");
// "ＲＯＵＮＤ  "
inline constexpr rt::StringDescriptor k_round_label =
    rt::string_constant("\x82\x71\x82\x6E\x82\x74\x82\x6D\x82\x63  ");
// "ＬＩＦＥ    "
inline constexpr rt::StringDescriptor k_life_label =
    rt::string_constant("\x82\x6B\x82\x68\x82\x65\x82\x64    ");
// "ＴＩＭＥ"
inline constexpr rt::StringDescriptor k_time_label = rt::string_constant("\x82\x73\x82\x68\x82\x6C\x82\x64");
// "右回転 or 左回転"
inline constexpr rt::StringDescriptor k_turn_hint =
    rt::string_constant("\x89\x45\x89\xF1\x93\x5D or \x8D\xB6\x89\xF1\x93\x5D");
// "Hit 4 or 6 Key"
inline constexpr rt::StringDescriptor k_key_hint = rt::string_constant("Hit 4 or 6 Key");
// "●"
inline constexpr rt::StringDescriptor k_ball = rt::string_constant("\x81\x9C");
// "ＭＩＳＳ"
inline constexpr rt::StringDescriptor k_miss = rt::string_constant("\x82\x6C\x82\x68\x82\x72\x82\x72");
// "ＣＬＥＡＲ"
inline constexpr rt::StringDescriptor k_clear =
    rt::string_constant("\x82\x62\x82\x6B\x82\x64\x82\x60\x82\x71");
// "ＧＡＭＥ　ＯＶＥＲ"
inline constexpr rt::StringDescriptor k_game_over =
    rt::string_constant("\x82\x66\x82\x60\x82\x6C\x82\x64\x81\x40\x82\x6E\x82\x75\x82\x64\x82\x71");
// "ＲＥＰＬＡＹ　？"
inline constexpr rt::StringDescriptor k_replay =
    rt::string_constant("\x82\x71\x82\x64\x82\x6F\x82\x6B\x82\x60\x82\x78\x81\x40\x81\x48");
// "Hit Y or N Key"
inline constexpr rt::StringDescriptor k_yes_no_hint = rt::string_constant("Hit Y or N Key");
// "ＣＯＮＧＲＡＴＵＬＡＴＩＯＮ"
inline constexpr rt::StringDescriptor k_congratulation = rt::string_constant(
    "\x82\x62\x82\x6E\x82\x6D\x82\x66\x82\x71\x82\x60\x82\x73\x82\x74\x82\x6B\x82\x60\x82\x73\x82\x68\x82\x6E"
    "\x82\x6D");
// "Hit Any Key"
inline constexpr rt::StringDescriptor k_any_key_hint = rt::string_constant("Hit Any Key");
// "GOAL"
inline constexpr rt::StringDescriptor k_goal = rt::string_constant("GOAL");
// "  ", two blanks over the ball or a time ball
inline constexpr rt::StringDescriptor k_two_blanks = rt::string_constant("  ");
// The turn keys
inline constexpr rt::StringDescriptor k_key_1 = rt::string_constant("1");
inline constexpr rt::StringDescriptor k_key_3 = rt::string_constant("3");
inline constexpr rt::StringDescriptor k_key_4 = rt::string_constant("4");
inline constexpr rt::StringDescriptor k_key_6 = rt::string_constant("6");
inline constexpr rt::StringDescriptor k_key_7 = rt::string_constant("7");
inline constexpr rt::StringDescriptor k_key_9 = rt::string_constant("9");
constexpr int k_code_right = 28;
constexpr int k_code_left = 29;
// The replay answers
inline constexpr rt::StringDescriptor k_key_upper_y = rt::string_constant("Y");
inline constexpr rt::StringDescriptor k_key_lower_y = rt::string_constant("y");
inline constexpr rt::StringDescriptor k_key_upper_n = rt::string_constant("N");
inline constexpr rt::StringDescriptor k_key_lower_n = rt::string_constant("n");
// PRINT USING formats
inline constexpr rt::StringDescriptor k_label_and_number = rt::string_constant("@##");
inline constexpr rt::StringDescriptor k_two_digits = rt::string_constant("##");

}  // namespace ptpn98

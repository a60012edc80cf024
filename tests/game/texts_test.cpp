/*
 * Checks the game's text constants against their UTF-8 spellings. A table pairs each constant with
 * the expected text and byte count; the loop checks the stored length and kind, then converts the
 * bytes from Shift-JIS and compares the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/texts.h"
#include "platform/base/sjis.h"

namespace {

std::string bytes(const rt::StringDescriptor& d) {
    // The descriptor's length bounds the copy, so no closing NUL is needed.
    return std::string(d.data, d.length);
}

TEST(Texts, AreTheShiftJisBytesOfTheScreenTexts) {
    const struct {
        const rt::StringDescriptor& constant;
        const char* utf8;
        // Counted in Shift-JIS bytes, two for a full-width character and one for ASCII: the 8 kana
        // and 7 spaces of k_title give 16 + 7 = 23.
        std::uint32_t length;
    } cases[] = {
        {ptpn98::k_subtitle, "簡 単 ？  迷 路 パ ズ ル", 24},
        {ptpn98::k_version, "Ver. 1.1", 8},
        {ptpn98::k_title, "ぽ た ぺ ぬ ま ほ い せ", 23},
        {ptpn98::k_platforms, "for WINDOWS 98 ･ 95", 19},
        {ptpn98::k_short_title, "ぽ た ぺ ぬ", 11},
        {ptpn98::k_round_label, "ＲＯＵＮＤ  ", 12},
        {ptpn98::k_life_label, "ＬＩＦＥ    ", 12},
        {ptpn98::k_time_label, "ＴＩＭＥ", 8},
        {ptpn98::k_turn_hint, "右回転 or 左回転", 16},
        {ptpn98::k_key_hint, "Hit 4 or 6 Key", 14},
        {ptpn98::k_ball, "●", 2},
        {ptpn98::k_miss, "ＭＩＳＳ", 8},
        {ptpn98::k_clear, "ＣＬＥＡＲ", 10},
        {ptpn98::k_game_over, "ＧＡＭＥ　ＯＶＥＲ", 18},
        {ptpn98::k_replay, "ＲＥＰＬＡＹ　？", 16},
        {ptpn98::k_yes_no_hint, "Hit Y or N Key", 14},
        {ptpn98::k_congratulation, "ＣＯＮＧＲＡＴＵＬＡＴＩＯＮ", 28},
        {ptpn98::k_any_key_hint, "Hit Any Key", 11},
        {ptpn98::k_goal, "GOAL", 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.constant.length, c.length) << c.utf8;
        EXPECT_EQ(c.constant.kind, rt::string_kind::constant);
        EXPECT_EQ(platform::sjis::to_utf8(bytes(c.constant)), c.utf8);
    }
}

}  // namespace

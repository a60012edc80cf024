#include "platform/base/sjis.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::sjis::from_utf8;
using platform::sjis::is_lead_byte;
using platform::sjis::to_code_point;
using platform::sjis::to_jis;
using platform::sjis::to_utf8;
using platform::sjis::operator""_sjis;

TEST(Sjis, LeadBytes) {
    struct Case {
        int byte;
        bool lead;
    };
    const Case cases[] = {{0x00, false}, {0x41, false}, {0x80, false}, {0x81, true},
                          {0x9F, true},  {0xA0, false}, {0xB1, false}, {0xDF, false},
                          {0xE0, true},  {0xFC, true},  {0xFD, false}, {0xFF, false}};
    for (const auto& c : cases) EXPECT_EQ(is_lead_byte(static_cast<std::uint8_t>(c.byte)), c.lead) << c.byte;
}

TEST(Sjis, PairToJis) {
    struct Case {
        int lead, trail;
        int jis;  // 0: not a well-formed pair
    };
    const Case cases[] = {
        {0x81, 0x40, 0x2121},  // ideographic space, the first code
        {0x81, 0x9C, 0x217C},  // ●
        {0x81, 0x9B, 0x217B},  // ○
        {0x82, 0xA0, 0x2422},  // あ
        {0x82, 0x71, 0x2352},  // Ｒ
        {0x82, 0x9E, 0x237E},  // the last cell of an odd row
        {0x82, 0x9F, 0x2421},  // the first cell of the even row after it
        {0x88, 0x9F, 0x3021},  // 亜
        {0x87, 0x40, 0x2D21},  // ①, NEC row 13
        {0x9F, 0xFC, 0x5E7E}, {0xE0, 0x40, 0x5F21}, {0xEA, 0xA4, 0x7426},  // 熙, the last of JIS X 0208
        {0x81, 0x80, 0x2160},                                              // trail 0x80 follows 0x7E
        {0x81, 0x7F, 0},                                                   // 0x7F is never a trail
        {0x81, 0x3F, 0},      {0x81, 0xFD, 0},      {0x41, 0x41, 0},       // not a lead byte
        {0xA0, 0x40, 0},
    };
    for (const auto& c : cases) {
        auto jis = to_jis(static_cast<std::uint8_t>(c.lead), static_cast<std::uint8_t>(c.trail));
        if (c.jis == 0) {
            EXPECT_FALSE(jis.has_value()) << std::hex << c.lead << " " << c.trail;
        } else {
            ASSERT_TRUE(jis.has_value()) << std::hex << c.lead << " " << c.trail;
            EXPECT_EQ(*jis, c.jis) << std::hex << c.lead << " " << c.trail;
        }
    }
}

TEST(Sjis, Cp932AndUtf8BothWays) {
    struct Case {
        std::string cp932;
        std::string utf8;
    };
    const Case cases[] = {
        {"", ""},
        {"ROUND 1", "ROUND 1"},
        {"\x82\xA0", "あ"},
        {"\x81\x9C", "●"},
        {"\x82\x71\x82\x6E\x82\x74\x82\x6D\x82\x63", "ＲＯＵＮＤ"},
        {"\x5C", "\\"},  // the byte the bitmap font shows as a yen sign
        {"\xB1", "ｱ"},   // half-width katakana
        {"\x87\x40", "①"},
        {"\x8A\xC8\x20\x92\x50", "簡 単"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(to_utf8(c.cp932), c.utf8) << c.utf8;
        EXPECT_EQ(from_utf8(c.utf8), c.cp932) << c.utf8;
    }
}

TEST(Sjis, BytesThatDoNotConvertAreReplacedOneByOne) {
    struct Case {
        std::string cp932;
        std::string utf8;
    };
    const Case cases[] = {
        {"A\x82", "A\xEF\xBF\xBD"},  // a lead byte without its trail at the end
        {"\x82\x20"
         "B",
         "\xEF\xBF\xBD B"},  // a lead byte before a byte that is no trail
        {"\xFD"
         "C",
         "\xEF\xBF\xBD"
         "C"},
        {"\x81\x9C\xFF\x81\x9C", "●\xEF\xBF\xBD●"},
    };
    for (const auto& c : cases) EXPECT_EQ(to_utf8(c.cp932), c.utf8);
}

TEST(Sjis, CharactersWithoutCp932CodeBecomeQuestionMarks) {
    struct Case {
        std::string utf8;
        std::string cp932;
    };
    const Case cases[] = {
        {"a😀b", "a?b"},
        {"\xFF"
         "x",
         "?x"},             // not UTF-8 at all
        {"\xE3\x81", "?"},  // a sequence cut short at the end
        {"\xE3\x81"
         "z",
         "?z"},
    };
    for (const auto& c : cases) EXPECT_EQ(from_utf8(c.utf8), c.cp932);
}

TEST(Sjis, LiteralsAreCp932) {
    EXPECT_EQ("●"_sjis, std::string("\x81\x9C"));
}

TEST(Sjis, CodePoints) {
    struct Case {
        std::uint16_t code;
        char32_t cp;  // 0: none
    };
    const Case cases[] = {{0x41, U'A'},   {0xB1, U'ｱ'}, {0x819C, U'●'}, {0x82DB, U'ぽ'},
                          {0xFA40, U'ⅰ'}, {0x82, 0},    {0x8120, 0},    {0xFD, 0}};
    for (const auto& c : cases) {
        auto cp = to_code_point(c.code);
        if (c.cp == 0) {
            EXPECT_FALSE(cp.has_value()) << std::hex << c.code;
        } else {
            EXPECT_EQ(cp.value_or(0), c.cp) << std::hex << c.code;
        }
    }
}

}  // namespace

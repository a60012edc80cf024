#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "lang/print_using_format.h"

namespace {

using rt::lang::UsingFailure;
using rt::lang::UsingLine;

std::span<const std::uint8_t> bytes(std::string_view s) {
    return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// A number or a string item.
struct Item {
    Item(float v) : value(v) {}
    Item(const char* s) : value(std::string_view(s)) {}
    Item(std::string_view s) : value(s) {}
    std::variant<float, std::string_view> value;
};

struct Formatted {
    std::string text;
    std::size_t cursor = 0;
    UsingFailure failure = UsingFailure::none;
};

Formatted format(std::string_view f, const Item& item, UsingLine& line, std::size_t cursor = 0) {
    std::string out(rt::lang::using_output_bound(f.size(), 4096), '\0');
    const std::span<std::uint8_t> room(reinterpret_cast<std::uint8_t*>(out.data()), out.size());
    rt::lang::UsingResult r;
    if (const float* v = std::get_if<float>(&item.value)) {
        r = rt::lang::format_using_number(bytes(f), cursor, *v, line, room);
    } else {
        r = rt::lang::format_using_string(bytes(f), cursor, bytes(std::get<std::string_view>(item.value)),
                                          line, room);
    }
    out.resize(r.length);
    return {out, r.cursor, r.failure};
}

std::string shown(std::string_view s) {
    std::string t;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            t += static_cast<char>(c);
        } else {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            t += hex;
        }
    }
    return t;
}

// "ＲＯＵＮＤ  " in Shift-JIS: five double-byte letters and two blanks.
constexpr std::string_view round_label = "\x82\x71\x82\x6E\x82\x74\x82\x6D\x82\x63  ";

struct Case {
    std::string_view format;
    Item value;
    std::string_view expected;
    UsingFailure failure = UsingFailure::none;
};

// One item against a format, from its start, on an unlimited line that starts at column 0.
const Case cases[] = {
    // Plain digits: rounding on the next digit, negative numbers, overflow into the free form.
    {"##", 5.0f, " 5"},
    {"##", 42.0f, "42"},
    {"##", 0.0f, " 0"},
    {"##", -0.0f, " 0"},
    {"##", 0.4f, " 0"},
    {"##", 0.6f, " 1"},
    {"##", 9.6f, "10"},
    {"##", -5.0f, "-5"},
    {"##", -0.4f, "-0"},
    {"##", -10.0f, "%-10"},
    {"##", 100.0f, "% 100"},
    {"##", 99.5f, "% 99.5"},
    {"##", 99.4f, "99"},
    {"#", 9.5f, "% 9.5"},
    {"###", 2.5f, "  3"},
    {"###", 0.000001f, "  0"},
    // Commas, fill, currency.
    {"#,###", 1234.0f, "1,234"},
    {"#,###", 12345.0f, "% 12345"},
    {"##,###", 1234.0f, " 1,234"},
    {"#,###,###", 1234567.0f, "1,234,567"},
    {"#,###", 999.6f, "1,000"},
    {"**###", 5.0f, "****5"},
    {"**##", -5.0f, "**-5"},
    {"\\\\###", 12.0f,
     "  \x5C"
     "12"},
    {"**\\##", 5.0f,
     "***\x5C"
     "5"},
    {"#\\##", 5.0f,
     "  \x5C"
     "5"},
    // Signs in front and behind.
    {"+##", 5.0f, " +5"},
    {"+##", -5.0f, " -5"},
    {"+##", 0.0f, " +0"},
    {"##-", -5.0f, " 5-"},
    {"##-", 5.0f, " 5 "},
    {"##+", 5.0f, " 5+"},
    {"##+", -5.0f, " 5-"},
    {"##.##-", -3.5f, " 3.50-"},
    {"+#.#", -0.25f, "-0.3"},
    // Points and fractions; the digits are those of the single's exact value.
    {"#.##", 0.004f, "0.00"},
    {"#.##", 0.006f, "0.01"},
    {".##", 0.5f, ".50"},
    // A field without integer positions shows zero, and what rounds to it, as ".00"; only a
    // value that needs an integer digit overflows it.
    {".##", 0.004f, ".00"},
    {".##", 0.0f, ".00"},
    {".##", -0.0f, ".00"},
    {".##", 1e-7f, ".00"},
    {".##", 0.005f, ".00"},  // the single nearest 0.005 lies just below it
    {".##", 0.006f, ".01"},
    {".##", 0.994f, ".99"},
    {".##", 0.995f, "% .995"},  // rounds up to 1.00
    {".##", 1.0f, "% 1"},
    {".##", 1.5f, "% 1.5"},
    {".##", -0.004f, "%-.004"},  // the minus has no position
    {".###", 0.0004f, ".000"},
    {"+.##", 0.5f, "+.50"},  // the + is literal text before ".##"
    {"+.##", 0.0f, "+.00"},
    {"**.##", 0.0f, "*0.00"},
    {"#.##", 2.675f, "2.67"},
    {"#.#", 0.25f, "0.3"},
    {"#.#", 0.05f, "0.1"},
    {"#.#", 0.96f, "1.0"},
    {"#.#", 9.96f, "% 9.96"},
    {"##.##", -1.5f, "-1.50"},
    {"###.##", 3.14159f, "  3.14"},
    {"#.##", -0.5f, "%-.5"},
    {"#", -0.125f, "%-.125"},
    {"#.#.#", 1.25f, "1.250"},
    {"#.######", 0.1f, "0.100000"},
    {"#.##########", 0.1f, "0.1000000015"},
    // The free form after %.
    {"##", 1e10f, "% 1E+10"},
    {"##", 123456789.0f, "% 1.23457E+08"},
    {"##", 3e38f, "% 3E+38"},
    {"##", 123456.0f, "% 123456"},
    {"##", 1234567.0f, "% 1.23457E+06"},
    // Exponent fields: a sign position in front, the exponent in two or three digits.
    {"##.##^^^^", 1234.5f, " 1.23E+03"},
    {"##.##^^^^", -0.0078125f, "-7.81E-03"},
    {"##.##^^^^", 0.0f, " 0.00E+00"},
    {"+#.##^^^^", 1234.5f, "+1.23E+03"},
    {"+#.##^^^^", -1234.5f, "-1.23E+03"},
    {"#.##^^^^^", 1234.5f, " .12E+004"},
    {"###^^^^^", 5.0f, " 50E-001"},
    {"##.##^^^^", 9.999f, " 1.00E+01"},
    {"##.##^^^^-", 1234.5f, " 1.23E+03-"},
    {"#.##^^^^", 1e38f, " .10E+39"},
    {"#.##^^^^", 1e-20f, " .10E-19"},
    {"#.##^^^^", std::numeric_limits<float>::denorm_min(), " .14E-44"},
    {"##^^^", 5.0f, " 5^^^"},
    // Literal text around the field.
    {"Time: ## s", 5.0f, "Time:  5 s"},
    {"_#_!##", 7.0f, "#! 7"},
    {"__##", 7.0f, "_ 7"},
    {"##_", 7.0f, " 7"},
    {"*#", 5.0f, "*5"},
    {"\\#", 5.0f, "\\5"},
    {".x#", 5.0f, ".x5"},
    {"+x##", 5.0f, "+x 5"},
    {"a\t##", 7.0f, "a        7"},
    {"\x83\x40##", 5.0f, "\x83\x40 5"},
    {"\x81\x5C\x81\x5C##", 5.0f, "\x81\x5C\x81\x5C 5"},
    {"##\x82", 5.0f, " 5\x82"},
    // String fields.
    {"@", round_label, round_label},
    {"@##", round_label, round_label},
    {"[@]", "abc", "[abc]"},
    {"@", "a\tb", "a       b"},
    {"@", "", ""},
    {"&  &", "abcdef", "abcd"},
    {"&  &", "ab", "ab  "},
    {"&  &", "", "    "},
    {"&&", "xyz", "xy"},
    {"& &", "a\x82\xA0", "a\x82\xA0"},
    {"& &", "ab\x82\xA0", "ab "},
    {"!", "xyz", "x"},
    {"!", "", " "},
    {"!", "\x82\xA0", ""},
    {"!", "\tq", "        "},
    {"<!>", "q", "<q>"},
    // Items that find no field that suits them.
    {"@##", 3.0f, "", UsingFailure::type_mismatch},
    {"!", 3.0f, "", UsingFailure::type_mismatch},
    {"##", "abc", "", UsingFailure::type_mismatch},
    {"x.#", "abc", "x", UsingFailure::type_mismatch},
    {"", 3.0f, "", UsingFailure::no_field},
    {"abc", 3.0f, "abc", UsingFailure::no_field},
    {"+5", 3.0f, "+5", UsingFailure::no_field},
    {"x", "abc", "x", UsingFailure::no_field},
    {"& x&", "abc", "", UsingFailure::open_field},
    {"&  ", "abc", "", UsingFailure::open_field},
    {"##", std::numeric_limits<float>::infinity(), "", UsingFailure::not_convertible},
    {"##", std::numeric_limits<float>::quiet_NaN(), "", UsingFailure::not_convertible},
};

TEST(PrintUsingFormat, FormatsEachItemAsTheTableSays) {
    for (const Case& c : cases) {
        UsingLine line;
        const Formatted f = format(c.format, c.value, line);
        EXPECT_EQ(shown(f.text), shown(c.expected)) << "format \"" << shown(c.format) << "\"";
        EXPECT_EQ(f.failure, c.failure) << "format \"" << shown(c.format) << "\"";
        if (c.failure == UsingFailure::none) {
            EXPECT_EQ(line.column, f.text.size()) << "format \"" << shown(c.format) << "\"";
        }
    }
}

TEST(PrintUsingFormat, FieldsWiderThanTheDigitsAndExponentsOfThreeDigits) {
    UsingLine line;
    // 101 integer digits put the exponent at -100: the hundreds digit marks an overflow.
    const std::string wide = std::string(102, '#') + "^^^^";
    EXPECT_EQ(format(wide, 1.0f, line).text, "% 1" + std::string(100, '0') + "E-100");
    // Far more fraction places than a single has digits: the exact value, then zeros.
    const std::string places = "#." + std::string(150, '#');
    const std::string text = format(places, 0.5f, line).text;
    EXPECT_EQ(text, "0.5" + std::string(149, '0'));
}

// The next item starts where the last one left off, and a used-up format from its start.
struct Sequence {
    std::string_view format;
    std::vector<Item> items;
    std::vector<std::string_view> expected;
};

const Sequence sequences[] = {
    {"@##", {round_label, 3.0f}, {round_label, " 3"}},
    {"T ##;", {1.0f, 2.0f}, {"T  1;", "T  2;"}},
    {"## ##", {1.0f, 2.0f, 3.0f}, {" 1 ", " 2", " 3 "}},
    {"@ ##!", {"ab", 4.0f, "xy", "c"}, {"ab ", " 4", "x", "c "}},
    {"(&&)", {"abc", "d"}, {"(ab)", "(d )"}},
};

TEST(PrintUsingFormat, ItemsShareTheFormatAndStartAgainWhenItIsUsedUp) {
    for (const Sequence& s : sequences) {
        UsingLine line;
        std::size_t cursor = 0;
        for (std::size_t i = 0; i < s.items.size(); ++i) {
            const Formatted f = format(s.format, s.items[i], line, cursor);
            ASSERT_EQ(f.failure, UsingFailure::none) << s.format << " item " << i;
            EXPECT_EQ(shown(f.text), shown(s.expected[i])) << s.format << " item " << i;
            cursor = f.cursor == s.format.size() ? 0 : f.cursor;
        }
    }
    // After "@##" the number leaves the cursor at the end of the format.
    UsingLine line;
    const Formatted label = format("@##", round_label, line);
    EXPECT_EQ(label.cursor, 1u);
    EXPECT_EQ(format("@##", 3.0f, line, label.cursor).cursor, 3u);
}

// With a line width, running text breaks its lines; fields are never broken.
struct LineCase {
    std::string_view format;
    Item value;
    UsingLine start;
    std::string_view expected;
    std::uint16_t column_after;
};

const LineCase line_cases[] = {
    {"abcdef##", 7.0f, {0, 4}, "abcd\r\nef 7", 4},
    {"abcdefghi\t##", 7.0f, {0, 10}, "abcdefghi \r\n 7", 2},
    {"abc\x82\xA0##", 7.0f, {0, 4}, "abc\r\n\x82\xA0 7", 4},
    {"\t##", 5.0f, {3, 0}, "      5", 10},
    {"##", 5.0f, {79, 80}, " 5", 81},
    {"@", "abcdef", {0, 4}, "abcd\r\nef", 2},
    {"@", "ab\tc", {2, 6}, "ab  \r\nc", 1},
    {"x@", "\x82\xA0", {2, 4}, "x\r\n\x82\xA0", 2},
};

TEST(PrintUsingFormat, BreaksRunningTextAtTheLineWidth) {
    for (const LineCase& c : line_cases) {
        UsingLine line = c.start;
        const Formatted f = format(c.format, c.value, line);
        EXPECT_EQ(shown(f.text), shown(c.expected)) << shown(c.format);
        EXPECT_EQ(line.column, c.column_after) << shown(c.format);
    }
}

TEST(PrintUsingFormat, NeverWritesPastTheOutput) {
    std::uint8_t out[4] = {};
    UsingLine line;
    const auto r = rt::lang::format_using_number(bytes("abc##"), 0, 5.0f, line, {out, 3});
    EXPECT_EQ(r.failure, UsingFailure::output_full);
    EXPECT_EQ(r.length, 3u);
    EXPECT_EQ(out[3], 0);
}

TEST(PrintUsingFormat, FailuresCarryTheirErrorNumbers) {
    EXPECT_EQ(static_cast<int>(rt::lang::using_error_number(UsingFailure::none)), 0);
    EXPECT_EQ(static_cast<int>(rt::lang::using_error_number(UsingFailure::no_field)), 5);
    EXPECT_EQ(static_cast<int>(rt::lang::using_error_number(UsingFailure::open_field)), 5);
    EXPECT_EQ(static_cast<int>(rt::lang::using_error_number(UsingFailure::type_mismatch)), 13);
    EXPECT_EQ(static_cast<int>(rt::lang::using_error_number(UsingFailure::not_convertible)), 6);
}

}  // namespace

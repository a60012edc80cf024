/*
 * Checks how text becomes a number in three layers. scan_number reads the longest number at the
 * start of a text and reports its value, its kind and where it stopped. scan_as_type builds on
 * such a scan: it turns the value into the type that a mode demands, or chooses one from the
 * digits, exponent letter and suffix, then moves the caller's cursor and fills a NumberPlace.
 * read_radix_number reads hexadecimal or octal digits after a leading letter. The tables compare
 * the stopping point as well as the value, since a caller goes on reading from there.
 */
#include "lang/number_scanner.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstring>
#include <string>

namespace {

using rt::lang::NumberPlace;
using rt::lang::ScanKind;
using rt::lang::ScanMode;
using rt::lang::ScanType;

// Expected value of a number too large to scale, with the sign of the text.
constexpr long double k_inf = HUGE_VALL;

// The kind records how the number was written. Up to 7 significant digits give plain_short and 8
// or more give plain_long; an E or D exponent takes over from the digit count. Leading zeros do
// not count, so 0.0000001 has one significant digit, while 0.10000000 has eight.
TEST(NumberScanner, ScansTable) {
    struct Case {
        const char* text;
        // Extended precision is needed here: rows such as 1E511 lie far beyond the largest double,
        // about 1.8E308.
        long double value;
        ScanKind kind;
        // Characters from the start of the text to the stopping point, including leading blanks
        // and blanks passed over. In "1 E5" the scan takes the 1 and the blank, stops on the E and
        // so consumes 2.
        std::size_t consumed;
    };
    const Case cases[] = {
        {"123", 123.0L, ScanKind::plain_short, 3},
        {"1 2 3", 123.0L, ScanKind::plain_short, 5},  // blanks inside a number are passed over
        {"1 2", 12.0L, ScanKind::plain_short, 3},
        {"  -1.5", -1.5L, ScanKind::plain_short, 6},
        {"- 1.5", -1.5L, ScanKind::plain_short, 5},
        {"+ 7 ,", 7.0L, ScanKind::plain_short, 4},  // left on the comma after the blanks
        {"0", 0.0L, ScanKind::plain_short, 1},
        {".", 0.0L, ScanKind::plain_short, 1},  // a point alone is a number
        {"-0", 0.0L, ScanKind::plain_short, 2},
        {"00012", 12.0L, ScanKind::plain_short, 5},
        {"1.", 1.0L, ScanKind::plain_short, 2},
        {".5", 0.5L, ScanKind::plain_short, 2},
        {"0.25", 0.25L, ScanKind::plain_short, 4},
        {"1.2.3", 1.2L, ScanKind::plain_short, 3},
        {"12#", 12.0L, ScanKind::plain_short, 2},  // the suffix is left to scan as type
        {"1234567", 1234567.0L, ScanKind::plain_short, 7},
        {"12345678", 12345678.0L, ScanKind::plain_long, 8},
        {"0.10000000", 0.1L, ScanKind::plain_long, 10},  // trailing zeros are significant
        {"0.0000001", 1e-7L, ScanKind::plain_short, 9},  // leading fraction zeros are not
        {"1E5", 1e5L, ScanKind::single_exponent, 3},
        {"1e5", 1e5L, ScanKind::single_exponent, 3},
        {"1 E5", 1.0L, ScanKind::plain_short, 2},  // no exponent letter after a blank
        {"1E 5", 1e5L, ScanKind::single_exponent, 4},
        {"1E+ 5", 1e5L, ScanKind::single_exponent, 5},
        {"1E-2", 0.01L, ScanKind::single_exponent, 4},
        {"1E", 1.0L, ScanKind::single_exponent, 2},
        {"1.5E3", 1500.0L, ScanKind::single_exponent, 5},
        {".5E1", 5.0L, ScanKind::single_exponent, 4},
        {"1D300", 1e300L, ScanKind::double_exponent, 5},
        {"1d-2", 0.01L, ScanKind::double_exponent, 4},
        {"0E999", 0.0L, ScanKind::single_exponent, 5},  // zero skips the exponent range test
        {"1E511", 1e511L, ScanKind::single_exponent, 5},
        {"1E-511", 1e-511L, ScanKind::single_exponent, 6},
        {"10E510", 1e511L, ScanKind::single_exponent, 6},
        {"1E512", k_inf, ScanKind::too_large, 5},
        {"-1E512", -k_inf, ScanKind::too_large, 6},
        {"100E510", 1e512L, ScanKind::single_exponent, 7},  // the limit is on the scaling, not the magnitude
        {"1E-512", 0.0L, ScanKind::too_small, 6},
        {"1E-600", 0.0L, ScanKind::too_small, 6},
        {"1E11326434445901868352", k_inf, ScanKind::too_large, 22},  // exponents beyond 64 bits
        {"1E-11326434445901868352", 0.0L, ScanKind::too_small, 23},
        {"1E99999999999999999999999999999999999999", k_inf, ScanKind::too_large, 40},
        {"x5", 0.0L, ScanKind::no_digits, 1},  // left after the offending character
        {"", 0.0L, ScanKind::no_digits, 0},
        {"-", 0.0L, ScanKind::no_digits, 1},
        {"\t5", 0.0L, ScanKind::no_digits, 1},  // tabs are not blanks
        {"E5", 0.0L, ScanKind::no_digits, 1},
        {"9999999999999999999999999999", 9999999999999999999999999999.0L, ScanKind::plain_long, 28},
    };
    for (const Case& c : cases) {
        const rt::lang::Scan s = rt::lang::scan_number(c.text);
        EXPECT_EQ(s.kind, c.kind) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(s.end - c.text), c.consumed) << c.text;
        // Infinity and zero cannot go through the ratio below, which would be NaN. The sign is
        // compared separately because 0.0 equals -0.0: "-0" has to give a positive zero, and so
        // does a negative number that is too small.
        if (std::isinf(c.value) || c.value == 0) {
            EXPECT_EQ(s.value, c.value) << c.text;
            EXPECT_EQ(std::signbit(s.value), std::signbit(c.value)) << c.text;
        } else {
            // The scaling is done in extended precision, so only the last bits may differ.
            EXPECT_NEAR(static_cast<double>(s.value / c.value), 1.0, 1e-18) << c.text;
        }
    }
}

// Compared for equality, without a tolerance: 15 digits stay below 2^53, so whole numbers of this
// size must come out exact.
TEST(NumberScanner, IntegersOfUpTo15DigitsAreExact) {
    const char* const texts[] = {"1471", "2047", "0", "999999999999999", "123456789012345", "-32768"};
    for (const char* t : texts) {
        const rt::lang::Scan s = rt::lang::scan_number(t);
        EXPECT_EQ(s.value, std::strtold(t, nullptr)) << t;
    }
}

TEST(NumberScanner, OnlyTwentyEightDigitsEnterTheValue) {
    // 30 digits: the last two are dropped but still count toward the magnitude.
    const rt::lang::Scan s = rt::lang::scan_number("123456789012345678901234567890");
    EXPECT_EQ(s.kind, ScanKind::plain_long);
    // Doubles next to 1 are about 1E-16 apart, so a tolerance of 1E-18 passes only if the ratio
    // rounds to exactly 1 as a double. Errors in the last bits of the long double vanish in that
    // cast.
    EXPECT_NEAR(static_cast<double>(s.value / 1.2345678901234567890123456789e29L), 1.0, 1e-18);
    // Digits beyond the 28th change nothing, in the integer part or the fraction.
    EXPECT_EQ(rt::lang::scan_number("1234567890123456789012345678999").value,
              rt::lang::scan_number("1234567890123456789012345678000").value);
    // The texts differ only in their 29th digit, the 28th after the point, so the results must be
    // identical.
    EXPECT_EQ(rt::lang::scan_number("1.2345678901234567890123456789").value,
              rt::lang::scan_number("1.2345678901234567890123456781").value);
}

// The range test sees the combined effect of the digits' position and the written exponent.
// Neither of the first two texts has an exponent letter, yet they stand for 1E-601 and 1E600 and
// are refused.
TEST(NumberScanner, LongRunsOfZerosMoveTheExponent) {
    const std::string tiny = "." + std::string(600, '0') + "1";
    EXPECT_EQ(rt::lang::scan_number(tiny.c_str()).kind, ScanKind::too_small);
    const std::string big = "1" + std::string(600, '0');
    EXPECT_EQ(rt::lang::scan_number(big.c_str()).kind, ScanKind::too_large);
    // The zeros and a large exponent cancel out.
    const std::string balanced = "." + std::string(600, '0') + "1E602";
    // The digit stands for 1E-601 and the exponent adds 602, which leaves 10. Testing the written
    // 602 alone would refuse the text as too large.
    const rt::lang::Scan s = rt::lang::scan_number(balanced.c_str());
    EXPECT_EQ(s.kind, ScanKind::single_exponent);
    EXPECT_NEAR(static_cast<double>(s.value), 10.0, 1e-12);
}

// With choose, a plain whole number takes the smallest of int16, int32 and double that holds it,
// and a plain fraction becomes single or, from 8 significant digits on, double. A suffix can
// override this. The other modes fix the type and answer overflow when the value does not fit.
TEST(NumberScanner, ScanAsTypeTable) {
    struct Case {
        const char* text;
        ScanMode mode;
        ScanType type;
        // Rows read as single carry the single's value: 0.1f widened to double differs from 0.1,
        // and the comparison is exact.
        double value;
        // Shows which suffixes a mode accepts. Single takes "!" but leaves "#", double takes "#"
        // but leaves "!", and after an exponent no suffix is taken, so "1E5!" stops at 3. Blanks
        // after an accepted suffix are passed over too: "12# ," stops on the comma at 4.
        std::size_t consumed;
    };
    // Two failures are kept apart. 1D400 is within the scanner's limit but too large for a double,
    // so it gives overflow; 1E600 already fails in the scan and gives no_number. The integer modes
    // round before the range test, with ties to even: 2.5 gives 2 and 32767.5 becomes 32768, which
    // overflows. This differs from rt::to_int16, which turns 2.5 into 3.
    const Case cases[] = {
        {"12", ScanMode::choose, ScanType::int16, 12, 2},
        {"-32768", ScanMode::choose, ScanType::int16, -32768, 6},
        {"40000", ScanMode::choose, ScanType::int32, 40000, 5},
        {"3000000000", ScanMode::choose, ScanType::double_precision, 3e9, 10},
        {"1.5", ScanMode::choose, ScanType::single, 1.5, 3},
        {"0.1", ScanMode::choose, ScanType::single, 0.1f, 3},
        {"0.10000000", ScanMode::choose, ScanType::double_precision, 0.1, 10},
        {"1234567.5", ScanMode::choose, ScanType::double_precision, 1234567.5, 9},
        {"1E5", ScanMode::choose, ScanType::single, 1e5, 3},  // an E exponent asks for a single
        {"1E5!", ScanMode::choose, ScanType::single, 1e5, 3},
        {"1D5", ScanMode::choose, ScanType::double_precision, 1e5, 3},
        {"1D300", ScanMode::choose, ScanType::double_precision, 1e300, 5},
        {"1E300", ScanMode::choose, ScanType::overflow, 0, 5},
        {"1E39", ScanMode::choose, ScanType::overflow, 0, 4},
        {"1D400", ScanMode::choose, ScanType::overflow, 0, 5},
        {"12&", ScanMode::choose, ScanType::int32, 12, 3},
        {"1.5&", ScanMode::choose, ScanType::double_precision, 1.5, 4},
        {"12%", ScanMode::choose, ScanType::int16, 12, 3},
        {"40000%", ScanMode::choose, ScanType::int32, 40000, 6},  // the rules go on after the %
        {"40000%!", ScanMode::choose, ScanType::single, 40000, 7},
        {"12!", ScanMode::choose, ScanType::single, 12, 3},
        {"12#", ScanMode::choose, ScanType::double_precision, 12, 3},
        {"x", ScanMode::choose, ScanType::no_number, 0, 1},
        {"1E600", ScanMode::choose, ScanType::no_number, 0, 5},
        {"1E-600", ScanMode::choose, ScanType::no_number, 0, 6},
        {"2.5", ScanMode::int16, ScanType::int16, 2, 3},  // ties to even
        {"3.5", ScanMode::int16, ScanType::int16, 4, 3},
        {"-32768.4", ScanMode::int16, ScanType::int16, -32768, 8},
        {"32767.5", ScanMode::int16, ScanType::overflow, 0, 7},
        {"1E5", ScanMode::int16, ScanType::overflow, 0, 3},
        {"2147483647", ScanMode::int32, ScanType::int32, 2147483647, 10},
        {"2147483648", ScanMode::int32, ScanType::overflow, 0, 10},
        {"255.4", ScanMode::byte, ScanType::byte, 255, 5},
        {"-0.4", ScanMode::byte, ScanType::byte, 0, 4},
        {"256", ScanMode::byte, ScanType::overflow, 0, 3},
        {"-1", ScanMode::byte, ScanType::overflow, 0, 2},
        {"12!", ScanMode::single, ScanType::single, 12, 3},
        {"12#", ScanMode::single, ScanType::single, 12, 2},
        {"3.4028235E38", ScanMode::single, ScanType::single, 3.4028235e38f, 12},
        {"1E39", ScanMode::single, ScanType::overflow, 0, 4},
        {"12#", ScanMode::double_precision, ScanType::double_precision, 12, 3},
        {"12# ,", ScanMode::double_precision, ScanType::double_precision, 12, 4},
        {"12!", ScanMode::double_precision, ScanType::double_precision, 12, 2},
        {"1E5#", ScanMode::double_precision, ScanType::double_precision, 1e5, 3},  // not after a letter
        {"1E300", ScanMode::double_precision, ScanType::double_precision, 1e300, 5},
        {"1.7976931348623157D308", ScanMode::double_precision, ScanType::double_precision,
         1.7976931348623157e308, 22},
        {"1D309", ScanMode::double_precision, ScanType::overflow, 0, 5},
        {"12", static_cast<ScanMode>(3), ScanType::overflow, 0, 2},
    };
    for (const Case& c : cases) {
        // A separate cursor, because the scan advances the one it is given and the start is needed
        // to count the characters consumed.
        const char* cursor = c.text;
        NumberPlace place{};
        const ScanType type = rt::lang::scan_as_type(cursor, place, c.mode);
        EXPECT_EQ(type, c.type) << c.text << " mode " << static_cast<int>(c.mode);
        EXPECT_EQ(static_cast<std::size_t>(cursor - c.text), c.consumed) << c.text;
        // The place is read only when the type is the expected one and its enumerator is above 0.
        // The 0 in the rows for overflow and no_number is therefore just a filler.
        if (type == c.type && static_cast<int>(type) > 0) {
            EXPECT_EQ(rt::lang::place_value(place, type), c.value) << c.text;
        }
    }
}

TEST(NumberScanner, OverflowRaisesNoFloatingPointFlag) {
    // The program's arithmetic check reads the flags; a scan must leave none of its own.
    const char* const texts[] = {"1E300", "1D400", "1E-600", "1E600", "1E39", "1D-400"};
    // Each text runs in all three modes because the narrowing differs: 1E39 fits a double but not
    // a single, and 1D-400 scans but lies below the smallest double.
    const ScanMode modes[] = {ScanMode::choose, ScanMode::single, ScanMode::double_precision};
    for (const char* t : texts) {
        for (ScanMode mode : modes) {
            // Cleared for each pair, so that a flag found below comes from this one scan.
            // Underflow and inexact are not tested; rt::check_float ignores them as well.
            std::feclearexcept(FE_ALL_EXCEPT);
            const char* cursor = t;
            NumberPlace place{};
            rt::lang::scan_as_type(cursor, place, mode);
            EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO), 0) << t;
        }
    }
    std::feclearexcept(FE_ALL_EXCEPT);
}

// H in either case selects base 16. Reading stops at the first character that is not a digit of
// the base, which is no failure: "O78" gives 7 and "HG" gives 0. The one failure here is a value
// beyond a double. 255 hexadecimal Fs are 2^1020 - 1, which rounds to 2^1020, while 256 of them
// are 2^1024 - 1 and are refused.
TEST(NumberScanner, RadixReaderTable) {
    struct Case {
        std::string text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"H1F", true, 31},
        {"h1f", true, 31},
        {"O17", true, 15},
        {"o17", true, 15},
        {"Q17", true, 15},  // any other letter reads octal
        {"H", true, 0},
        {"HG", true, 0},
        {"H1FZ", true, 31},
        {"O78", true, 7},
        {"HFFFF", true, 65535},  // never wraps
        {"HFFFFFFFF", true, 4294967295.0},
        {"H" + std::string(255, 'F'), true, std::ldexp(1.0, 1020)},
        {"H" + std::string(256, 'F'), false, 0},
        {"", true, 0},
    };
    for (const Case& c : cases) {
        // Starts at -1 so that the rows expecting 0 show that the reader really stored a result,
        // even for an empty text.
        double value = -1;
        EXPECT_EQ(rt::lang::read_radix_number(c.text.data(), c.text.size(), value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    double value = 0;
    // The length bounds the digits.
    EXPECT_TRUE(rt::lang::read_radix_number("H1F", 2, value));
    // With a length of 2 only "H1" is read, although an F follows in memory.
    EXPECT_EQ(value, 1);
    // 342 octal sevens are 8^342 - 1 = 2^1026 - 1: beyond a double.
    const std::string sevens = "O" + std::string(342, '7');
    EXPECT_FALSE(rt::lang::read_radix_number(sevens.data(), sevens.size(), value));
    const std::string fewer = "O" + std::string(341, '7');
    EXPECT_TRUE(rt::lang::read_radix_number(fewer.data(), fewer.size(), value));
    // One digit fewer gives 8^341 - 1 = 2^1023 - 1, which still fits and rounds to 2^1023.
    EXPECT_EQ(value, std::ldexp(1.0, 1023));
}

}  // namespace

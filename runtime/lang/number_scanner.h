// Scanning a number from text, as VAL and READ do.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rt::lang {

// The scanner's report on a scan. A success tells how precise the number asked to be; the bit
// 0x80 marks a number without an exponent letter, after which a type suffix may follow.
enum class ScanKind : std::uint8_t {
    no_digits = 0x00,        // failure: the text holds no number
    single_exponent = 0x01,  // an E or e exponent letter was given
    double_exponent = 0x02,  // a D or d exponent letter was given
    too_large = 0x10,        // failure: decimal exponent of 512 or more; the value is infinity
    too_small = 0x11,        // failure: decimal exponent of -512 or less; the value is 0
    plain_short = 0x81,      // no exponent letter, fewer than 8 significant digits
    plain_long = 0x82,       // no exponent letter, 8 or more significant digits
};

constexpr bool scan_failed(ScanKind kind) {
    return kind == ScanKind::no_digits || kind == ScanKind::too_large || kind == ScanKind::too_small;
}
constexpr bool has_no_exponent_letter(ScanKind kind) {
    return (static_cast<unsigned>(kind) & 0x80) != 0;
}

struct Scan {
    long double value;  // extended precision; infinity or 0 on an exponent failure
    ScanKind kind;
    const char* end;  // the first character that is not part of the number
};

// Significant digits held exactly; further integer digits only count toward the exponent.
constexpr int scan_max_digits = 28;
// Decimal exponents of this magnitude or beyond fail.
constexpr int scan_exponent_limit = 512;

// Scans a decimal number from NUL-terminated text. Blanks (0x20, not tabs) are skipped
// wherever the scanner advances, so "1 2 3" scans as 123; an exponent letter counts only right
// after a non-blank. On no digits the end is left after the offending character. Never reads
// past the terminating NUL.
Scan scan_number(const char* text);

// Types that scan_as_type stores, by their scan codes, and its failures.
enum class ScanType : int {
    no_number = -1,  // no digits, or the exponent out of range
    overflow = -8,   // the value does not fit the chosen type (or the mode is unknown)
    int16 = 1,
    int32 = 2,
    single = 4,
    double_precision = 8,
    byte = 16,
};

// Modes of scan_as_type: choose the type from the text (VAL), or store in a given type (READ
// uses double_precision).
enum class ScanMode : int {
    choose = 0,
    int16 = 1,
    int32 = 2,
    single = 4,
    double_precision = 8,
    byte = 16,
};

// The place a scanned number is stored in; the member named by the returned type is set.
union NumberPlace {
    std::int16_t int16;
    std::int32_t int32;
    float single;
    double double_precision;
    std::uint8_t byte;
};

// Scans from `cursor` and stores the value in `place` with the type chosen by `mode`; advances
// `cursor` past the number and any suffix consumed. In mode choose: an E exponent stores a
// single, D a double; otherwise a suffix & (32-bit integer or double), % (16-bit integer when
// it fits, else the rules go on after it), ! (single) or # (double) decides, and without one
// the value is the first of 16-bit integer, 32-bit integer, single (fewer than 8 digits) or
// double that holds it. Fixed modes round integers to nearest, ties to even; modes single and
// double_precision consume a matching ! or # after a number without exponent letter.
ScanType scan_as_type(const char*& cursor, NumberPlace& place, ScanMode mode);

// The stored number as a double: integers exactly, a single widened.
double place_value(const NumberPlace& place, ScanType type);

// Reads &H / &O digits: `text` stands on the radix letter and `length` counts it. H or h
// reads hexadecimal digits, any other letter octal; reading stops at the first other character
// or at the end of the length, and no digit gives 0. The value is accumulated in double so it
// never wraps (&HFFFFFFFF is 4294967295). False only when the value would overflow a double.
bool read_radix_number(const char* text, std::size_t length, double& value);

}  // namespace rt::lang

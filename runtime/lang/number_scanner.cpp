// The number scanner of VAL and READ: digits, exponent and rounding to the value's type.
#include "lang/number_scanner.h"

#include <cfloat>
#include <cmath>

namespace rt::lang {

namespace {

// The exact integer of up to 28 digits: 10^28 - 1 needs 94 bits.
__extension__ typedef unsigned __int128 Digits;

// 10^256, 10^128, ..., 10^1 and their reciprocals, in extended precision; entry i scales by
// bit 8 - i of the exponent.
constexpr long double k_powers[9] = {1e256L, 1e128L, 1e64L, 1e32L, 1e16L, 1e8L, 1e4L, 1e2L, 1e1L};
// Negative exponents multiply by these, so one loop serves both signs.
constexpr long double k_reciprocals[9] = {1e-256L, 1e-128L, 1e-64L, 1e-32L, 1e-16L,
                                          1e-8L,   1e-4L,   1e-2L,  1e-1L};

// Beyond any text's length, so that saturating here never changes which side of the limits a
// total falls on; small enough that a tenfold step and a sum of two stay within 64 bits.
constexpr std::int64_t exponent_saturation = 100'000'000'000'000'000;

// Magnitudes below these round to a finite value of the type (round to nearest).
constexpr long double single_overflow_at = 0x1.ffffffp127L;
// Halfway between the largest double and 2^1024; a tie there would round to infinity, so the
// comparisons with it are strict.
constexpr long double double_overflow_at = 0x1.fffffffffffff8p1023L;

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// One step of the scanner: past the character and the blanks after it.
inline const char* advance(const char* p) {
    // The caller must stand on a character other than NUL, or this would step past the end of the
    // text. The blank loop itself stops at NUL.
    ++p;
    while (*p == ' ') ++p;
    return p;
}

// Shifts until the integer fits 64 bits, then scales it back by the same power of two. The bits
// shifted out are cut off, not rounded: the largest 28-digit integer needs 94 bits and loses its
// low 30.
inline long double to_extended(Digits n) {
    int shift = 0;
    while ((n >> 64) != 0) {
        n >>= 1;
        ++shift;
    }
    const long double v = static_cast<long double>(static_cast<std::uint64_t>(n));
    return shift == 0 ? v : std::ldexp(v, shift);
}

inline bool is_integral(long double v) {
    return std::trunc(v) == v;
}
inline bool fits_single(long double v) {
    return std::fabs(v) < single_overflow_at;
}
inline bool fits_double(long double v) {
    return std::fabs(v) < double_overflow_at;
}

ScanType store_single(long double v, NumberPlace& place) {
    // Tested before the cast, so a value that would become infinity is reported as overflow and
    // the place stays unset.
    if (!fits_single(v)) return ScanType::overflow;
    place.single = static_cast<float>(v);
    return ScanType::single;
}

ScanType store_double(long double v, NumberPlace& place) {
    if (!fits_double(v)) return ScanType::overflow;
    place.double_precision = static_cast<double>(v);
    return ScanType::double_precision;
}

// Fixed integer modes: round to nearest, ties to even, then the range.
ScanType store_nearest(long double v, long double low, long double high, ScanType type, NumberPlace& place) {
    const long double r = std::nearbyint(v);
    // The range applies to the rounded value: for a byte, 255.4 stores 255 and 255.5 becomes 256
    // and overflows.
    if (!(r >= low && r <= high)) return ScanType::overflow;
    switch (type) {
        case ScanType::int16:
            place.int16 = static_cast<std::int16_t>(r);
            break;
        case ScanType::int32:
            place.int32 = static_cast<std::int32_t>(r);
            break;
        default:
            place.byte = static_cast<std::uint8_t>(r);
            break;
    }
    return type;
}

inline bool integral_in(long double v, long double low, long double high) {
    return v >= low && v <= high && is_integral(v);
}

// Mode choose: the exponent letter or the suffix at the cursor decides, else the value does.
ScanType choose_type(const Scan& s, const char*& cursor, NumberPlace& place) {
    const long double v = s.value;
    // An exponent letter settles the type before suffixes are looked at, so in 1E5% the % is left
    // at the cursor.
    if (s.kind == ScanKind::single_exponent) return store_single(v, place);
    if (s.kind == ScanKind::double_exponent) return store_double(v, place);
    if (*cursor == '&') {
        cursor = advance(cursor);
        // A value that is fractional or too large is not an error here: 3000000000& is stored as a
        // double.
        if (integral_in(v, -2147483648.0L, 2147483647.0L)) {
            place.int32 = static_cast<std::int32_t>(v);
            return ScanType::int32;
        }
        return store_double(v, place);
    }
    if (*cursor == '%') {
        cursor = advance(cursor);
        // When this fails the % is already consumed and the code falls through, so 40000% ends as
        // an int32 by its value, and a ! or # after the % would still count.
        if (integral_in(v, -32768.0L, 32767.0L)) {
            place.int16 = static_cast<std::int16_t>(v);
            return ScanType::int16;
        }
    }
    if (*cursor == '!') {
        cursor = advance(cursor);
        return store_single(v, place);
    }
    if (*cursor == '#') {
        cursor = advance(cursor);
        return store_double(v, place);
    }
    // The value decides, not its spelling: 1.0 becomes an int16 and 100000 an int32, while 1.5
    // goes on to the single or double choice.
    if (integral_in(v, -32768.0L, 32767.0L)) {
        place.int16 = static_cast<std::int16_t>(v);
        return ScanType::int16;
    }
    if (integral_in(v, -2147483648.0L, 2147483647.0L)) {
        place.int32 = static_cast<std::int32_t>(v);
        return ScanType::int32;
    }
    if (s.kind == ScanKind::plain_short && fits_single(v)) return store_single(v, place);
    return store_double(v, place);
}

// Returns -1 for any other character, which ends the loop in read_radix_number.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int octal_digit(char c) {
    return c >= '0' && c <= '7' ? c - '0' : -1;
}

}  // namespace

// Collects up to 28 digits as one integer and tracks the power of ten that puts the point back.
// For 12.50 the integer is 1250; two integer digits less four digits taken gives exponent -2, and
// 1250 * 10^-2 is 12.5.
Scan scan_number(const char* text) {
    const char* p = text;
    while (*p == ' ') ++p;

    bool negative = false;
    if (*p == '-') {
        negative = true;
        p = advance(p);
    } else if (*p == '+') {
        p = advance(p);
    }

    // A leading 0 or a point makes "0", "0." and "." numbers even without a significant digit.
    bool seen = false;
    // The point is only noted here; it is consumed below, after the integer digits.
    if (*p == '.') {
        seen = true;
    } else if (*p == '0') {
        // Leading zeros are skipped without counting as digits, so they neither use up the 28 nor
        // make a short number long.
        seen = true;
        while (*p == '0') p = advance(p);
    }

    Digits digits = 0;
    int taken = 0;
    std::int64_t dropped = 0;
    for (; is_digit(*p); p = advance(p)) {
        if (taken < scan_max_digits) {
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
            ++taken;
        } else if (dropped < exponent_saturation) {
            // Each integer digit past the 28th still multiplies the value by ten: a 30-digit
            // integer ends with exponent 2.
            ++dropped;
        }
    }
    std::int64_t exponent = taken + dropped;

    if (*p == '.') {
        p = advance(p);
        // Zeros right after the point, before any significant digit, only lower the exponent:
        // 0.005 counts two of them, takes the 5 and ends as 5 * 10^-3.
        if (taken == 0) {
            for (; *p == '0'; p = advance(p))
                if (exponent > -exponent_saturation) --exponent;
        }
        for (; is_digit(*p); p = advance(p)) {
            // Fraction digits past the 28th are skipped without a count, as they do not move the
            // point.
            if (taken < scan_max_digits) {
                digits = digits * 10 + static_cast<unsigned>(*p - '0');
                ++taken;
            }
        }
    }
    exponent -= taken;

    // Steps over the offending character but stays on a NUL, so the end remains inside the text.
    if (taken == 0 && !seen) return Scan{0.0L, ScanKind::no_digits, *p != 0 ? p + 1 : p};

    // Here at least one character was consumed, so p[-1] is inside the text.
    ScanKind kind = taken < 8 ? ScanKind::plain_short : ScanKind::plain_long;
    std::int64_t given = 0;
    const char letter = *p;
    // In 1 E5 the blank before the E ends the number at the E. A letter without digits after it is
    // accepted with exponent 0, so 1E scans as 1.
    if (p[-1] != ' ' && (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd')) {
        kind = (letter == 'E' || letter == 'e') ? ScanKind::single_exponent : ScanKind::double_exponent;
        p = advance(p);
        bool negative_exponent = false;
        if (*p == '-') {
            negative_exponent = true;
            p = advance(p);
        } else if (*p == '+') {
            p = advance(p);
        }
        for (; is_digit(*p); p = advance(p))
            if (given < exponent_saturation) given = given * 10 + (*p - '0');
        if (negative_exponent) given = -given;
    }

    // Comes before the limit tests, so 0E999 is plain 0 and not a failure. The sign is dropped as
    // well: -0 gives 0.
    if (digits == 0) return Scan{0.0L, kind, p};

    // The limits apply to the sum, not to the exponent as written: 0.001E512 has total 509 and
    // passes.
    const std::int64_t total = given + exponent;
    if (total >= scan_exponent_limit) {
        return Scan{negative ? -HUGE_VALL : HUGE_VALL, ScanKind::too_large, p};
    }
    if (total <= -scan_exponent_limit) return Scan{0.0L, ScanKind::too_small, p};

    long double value = to_extended(digits);
    if (negative) value = -value;
    if (total != 0) {
        const long double* table = total < 0 ? k_reciprocals : k_powers;
        // The total now lies within 511 either way, so nine bits hold it. A total of 5 is binary
        // 101 and multiplies by 10^4 and then by 10^1.
        const unsigned magnitude = static_cast<unsigned>(total < 0 ? -total : total);
        for (int bit = 8; bit >= 0; --bit)
            if ((magnitude >> bit) & 1u) value *= table[8 - bit];
    }
    return Scan{value, kind, p};
}

ScanType scan_as_type(const char*& cursor, NumberPlace& place, ScanMode mode) {
    const Scan s = scan_number(cursor);
    // The cursor moves even when the scan fails, so a caller that wants to retry must keep its own
    // copy.
    cursor = s.end;
    if (scan_failed(s.kind)) return ScanType::no_number;
    const long double v = s.value;
    switch (mode) {
        case ScanMode::choose:
            return choose_type(s, cursor, place);
        case ScanMode::int16:
            return store_nearest(v, -32768.0L, 32767.0L, ScanType::int16, place);
        case ScanMode::int32:
            return store_nearest(v, -2147483648.0L, 2147483647.0L, ScanType::int32, place);
        case ScanMode::byte:
            return store_nearest(v, 0.0L, 255.0L, ScanType::byte, place);
        case ScanMode::single:
            if (has_no_exponent_letter(s.kind) && *cursor == '!') cursor = advance(cursor);
            return store_single(v, place);
        case ScanMode::double_precision:
            // After an exponent letter the # is not consumed, so item_number refuses 1E3# because
            // the cursor stops short of the item's end.
            if (has_no_exponent_letter(s.kind) && *cursor == '#') cursor = advance(cursor);
            return store_double(v, place);
    }
    return ScanType::overflow;
}

// The type must be the one scan_as_type returned for this place, since it selects the union member
// to read; the failure codes give 0.
double place_value(const NumberPlace& place, ScanType type) {
    switch (type) {
        case ScanType::int16:
            return place.int16;
        case ScanType::int32:
            return place.int32;
        case ScanType::single:
            return place.single;
        case ScanType::double_precision:
            return place.double_precision;
        case ScanType::byte:
            return place.byte;
        default:
            return 0.0;
    }
}

bool read_radix_number(const char* text, std::size_t length, double& value) {
    // Set first, so the caller finds 0 after a failure as well.
    value = 0.0;
    if (length == 0) return true;
    const bool hex = text[0] == 'H' || text[0] == 'h';
    const double radix = hex ? 16.0 : 8.0;
    // value * radix is exact below this, and adding a digit cannot then round up to infinity.
    const double limit = DBL_MAX / radix;
    double accumulated = 0.0;
    // Starts after the radix letter: H1F accumulates 1, then 1 * 16 + 15 = 31.
    for (std::size_t i = 1; i < length; ++i) {
        const int digit = hex ? hex_digit(text[i]) : octal_digit(text[i]);
        if (digit < 0) break;
        // Checked before the multiplication, and only when another digit follows, so a value above
        // the limit is still returned if the digits end there.
        if (accumulated > limit) return false;
        accumulated = accumulated * radix + digit;
    }
    value = accumulated;
    return true;
}

}  // namespace rt::lang

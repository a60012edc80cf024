// The PRINT USING formatter: fields of the format string applied to numbers and strings.
#include "lang/print_using_format.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/base/sjis.h"

namespace rt::lang {

namespace {

using platform::sjis::is_lead_byte;

__extension__ typedef unsigned __int128 u128;

constexpr std::uint8_t currency_byte = 0x5C;   // shown as the yen sign
constexpr std::uint8_t exponent_letter = 'E';  // singles; doubles would use D
constexpr int single_digits = 6;               // significant digits of the free form

// The output with its line position. Bytes past the capacity are dropped and remembered.
class Sink {
public:
    Sink(std::span<std::uint8_t> out, UsingLine& line) : m_out(out), m_line(line) {}

    void put(std::uint8_t b) {
        if (m_length < m_out.size()) {
            m_out[m_length++] = b;
        } else {
            m_full = true;
        }
        ++m_line.column;
    }
    void put_many(std::uint8_t b, std::int64_t count) {
        for (std::int64_t i = 0; i < count; ++i) put(b);
    }
    void line_break() {
        put(13);
        put(10);
        m_line.column = 0;
    }
    // The check before each character of running text: a full line is broken first.
    void break_if_line_full() {
        if (m_line.width != 0 && m_line.column >= m_line.width) line_break();
    }
    // A tab: blanks to the next multiple of 8, or to the end of a line it would pass, then a
    // line break.
    void tab() {
        const std::uint32_t column = m_line.column;
        const std::uint32_t stop = (column | 7u) + 1;
        if (m_line.width != 0 && stop > m_line.width) {
            put_many(' ', static_cast<std::int64_t>(m_line.width) - column);
            line_break();
        } else {
            put_many(' ', stop - column);
        }
    }
    // A double-byte character never starts in the last column of a line.
    void pair(std::uint8_t lead, std::uint8_t trail) {
        if (m_line.width != 0 && m_line.width - m_line.column == 1) line_break();
        put(lead);
        put(trail);
    }

    std::size_t length() const { return m_length; }
    bool full() const { return m_full; }

private:
    std::span<std::uint8_t> m_out;
    UsingLine& m_line;
    std::size_t m_length = 0;
    bool m_full = false;
};

// --- literal text ------------------------------------------------------------------------

bool field_starts_at(std::span<const std::uint8_t> f, std::size_t i) {
    const std::uint8_t c = f[i];
    if (c == '&' || c == '!' || c == '@' || c == '#') return true;
    if (i + 1 >= f.size()) return false;
    const std::uint8_t next = f[i + 1];
    return (c == '*' && next == '*') || (c == '\\' && next == '\\') || (c == '+' && next == '#') ||
           (c == '.' && next == '#');
}

enum class TextKind { format_literal, string_bytes };

// Copies running text from `i`: format literal text stops at a field and honours the
// underscore escape; a string's bytes are copied whole. Returns where the copy stopped.
std::size_t copy_text(std::span<const std::uint8_t> t, std::size_t i, TextKind kind, Sink& out) {
    while (i < t.size()) {
        if (kind == TextKind::format_literal && field_starts_at(t, i)) break;
        out.break_if_line_full();
        bool escaped = false;
        if (kind == TextKind::format_literal && t[i] == '_') {
            if (++i == t.size()) break;  // a closing underscore escapes nothing
            escaped = true;
        }
        const std::uint8_t c = t[i];
        if (c == '\t' && !escaped) {
            out.tab();
            ++i;
        } else if (is_lead_byte(c) && i + 1 < t.size()) {
            out.pair(c, t[i + 1]);
            i += 2;
        } else {
            out.put(c);
            ++i;
        }
    }
    return i;
}

// --- decimal digits of a single ----------------------------------------------------------

// A float's exact decimal expansion has at most 112 significant digits.
constexpr int max_digits = 120;

struct Digits {
    std::uint8_t d[max_digits];
    int count = 0;     // significant digits held, no trailing zeros
    int exponent = 0;  // power of ten of the first digit; 0 when there are none
};

void drop_trailing_zeros(Digits& g) {
    while (g.count > 0 && g.d[g.count - 1] == 0) --g.count;
    if (g.count == 0) g.exponent = 0;
}

// The first `limit` significant digits of |value| (finite), exactly, without rounding.
void exact_digits(float value, int limit, Digits& g) {
    g.count = 0;
    g.exponent = 0;
    const std::uint32_t bits = std::bit_cast<std::uint32_t>(value) & 0x7FFFFFFFu;
    if (bits == 0 || limit <= 0) return;
    std::uint32_t m = bits & 0x7FFFFFu;
    int e = -149;
    if ((bits >> 23) != 0) {
        m |= 0x800000u;
        e = static_cast<int>(bits >> 23) - 150;
    }
    const int zeros = std::countr_zero(m);
    m >>= zeros;
    e += zeros;

    // The integer part, below 2^128.
    std::uint8_t reversed[40];
    int n = 0;
    const int s = e >= 0 ? 0 : -e;  // fraction bits
    if (e >= 0) {
        u128 v = static_cast<u128>(m) << e;
        while ((v >> 64) != 0) {
            reversed[n++] = static_cast<std::uint8_t>(v % 10);
            v /= 10;
        }
        for (auto x = static_cast<std::uint64_t>(v); x != 0; x /= 10)
            reversed[n++] = static_cast<std::uint8_t>(x % 10);
    } else if (s < 24) {
        for (std::uint32_t x = m >> s; x != 0; x /= 10) reversed[n++] = static_cast<std::uint8_t>(x % 10);
    }
    g.exponent = n - 1;
    for (int i = n - 1; i >= 0 && g.count < limit; --i) g.d[g.count++] = reversed[i];

    // The fraction r / 2^s, one digit per multiplication by 10.
    if (s > 0) {
        const bool leading = n == 0;
        auto emit = [&](std::uint8_t digit) {
            if (g.count == 0 && digit == 0) {
                if (leading) --g.exponent;
                return;
            }
            g.d[g.count++] = digit;
        };
        if (s <= 60) {
            std::uint64_t r = s < 24 ? m & ((1u << s) - 1) : m;
            const std::uint64_t mask = (std::uint64_t{1} << s) - 1;
            while (r != 0 && g.count < limit) {
                r *= 10;
                emit(static_cast<std::uint8_t>(r >> s));
                r &= mask;
            }
        } else {
            // Up to 149 fraction bits: three words, little end first.
            std::uint64_t w[3] = {m, 0, 0};
            const int word = s / 64;
            const int bit = s % 64;
            while ((w[0] | w[1] | w[2]) != 0 && g.count < limit) {
                u128 carry = 0;
                for (auto& x : w) {
                    const u128 p = static_cast<u128>(x) * 10 + carry;
                    x = static_cast<std::uint64_t>(p);
                    carry = p >> 64;
                }
                std::uint64_t digit = w[word] >> bit;
                if (bit != 0 && word < 2) digit |= w[word + 1] << (64 - bit);
                emit(static_cast<std::uint8_t>(digit & 0xF));
                w[word] &= bit == 0 ? 0 : (std::uint64_t{1} << bit) - 1;
                for (int k = word + 1; k < 3; ++k) w[k] = 0;
            }
        }
    }
    drop_trailing_zeros(g);
}

// |value| to `n` significant digits, rounded on the next digit (5 or more rounds the
// magnitude up); trailing zeros dropped. With n = 0 the digits are a single 1 one place up when
// the first digit is 5 or more, and none otherwise; with n < 0 there are none.
void rounded_digits(float value, std::int64_t n, Digits& g) {
    exact_digits(value, static_cast<int>(std::clamp<std::int64_t>(n + 1, 1, max_digits)), g);
    if (g.count == 0) return;
    if (n < 0) {
        g.count = 0;
    } else if (n == 0) {
        if (g.d[0] >= 5) {
            g.d[0] = 1;
            g.count = 1;
            ++g.exponent;
        } else {
            g.count = 0;
        }
    } else if (g.count > n) {
        const bool up = g.d[n] >= 5;
        g.count = static_cast<int>(n);
        if (up) {
            int i = g.count - 1;
            while (i >= 0 && g.d[i] == 9) g.d[i--] = 0;
            if (i >= 0) {
                ++g.d[i];
            } else {
                g.d[0] = 1;
                g.count = 1;
                ++g.exponent;
            }
        }
    }
    drop_trailing_zeros(g);
}

std::uint8_t digit_char(const Digits& g, std::int64_t i) {
    return static_cast<std::uint8_t>('0' + (i >= 0 && i < g.count ? g.d[i] : 0));
}

void put_exponent_digits(Sink& out, std::int64_t magnitude, int at_least) {
    std::uint8_t reversed[24];
    int n = 0;
    for (auto x = static_cast<std::uint64_t>(magnitude); x != 0 || n < at_least; x /= 10) {
        reversed[n++] = static_cast<std::uint8_t>('0' + x % 10);
    }
    while (n > 0) out.put(reversed[--n]);
}

// The free form that follows % in an overflowing field: a sign position, then 6 significant
// digits in fixed notation where that stays short, else in exponent notation.
void put_free_form(Sink& out, float value) {
    out.put(value < 0 ? '-' : ' ');
    Digits g;
    rounded_digits(value, single_digits, g);
    const int e = g.exponent;
    const bool fixed = (e >= 0 && e < single_digits) || (e < 0 && -e + g.count - 2 < single_digits);
    if (fixed && e >= 0) {
        const int shown = std::max(g.count, e + 1);
        for (int i = 0; i < shown; ++i) {
            if (i == e + 1) out.put('.');
            out.put(digit_char(g, i));
        }
    } else if (fixed) {
        out.put('.');
        out.put_many('0', -e - 1);
        for (int i = 0; i < g.count; ++i) out.put(digit_char(g, i));
    } else {
        out.put(digit_char(g, 0));
        if (g.count > 1) {
            out.put('.');
            for (int i = 1; i < g.count; ++i) out.put(digit_char(g, i));
        }
        out.put(exponent_letter);
        out.put(e < 0 ? '-' : '+');
        put_exponent_digits(out, e < 0 ? -e : e, 2);
    }
}

// --- numeric fields ----------------------------------------------------------------------

enum class SignMode { leading_default, leading_plus, trailing_plus, trailing_minus, exponent_default };
enum class ExponentForm { none, two_digits, three_digits };

struct NumericField {
    std::int64_t int_positions = 0;
    std::int64_t frac = 0;
    bool fill = false;
    bool currency = false;
    bool comma = false;
    bool point = false;
    SignMode sign = SignMode::leading_default;
    ExponentForm exponent = ExponentForm::none;
};

bool is_numeric_field_char(std::uint8_t c) {
    return c == '#' || c == '*' || c == '\\' || c == ',' || c == '.';
}

std::size_t parse_numeric_field(std::span<const std::uint8_t> f, std::size_t i, NumericField& field) {
    if (f[i] == '+') {
        field.sign = SignMode::leading_plus;
        field.int_positions = 1;
        ++i;
    }
    if (i < f.size() && f[i] == '*') field.fill = true;
    bool fraction_side = false;
    for (; i < f.size() && is_numeric_field_char(f[i]); ++i) {
        const std::uint8_t c = f[i];
        if (c == '\\') field.currency = true;
        if (c == ',') field.comma = true;
        if (c == '.' && !fraction_side) {
            field.point = true;
            fraction_side = true;
            continue;
        }
        ++(fraction_side ? field.frac : field.int_positions);
    }
    auto caret_at = [&](std::size_t k) { return k < f.size() && f[k] == '^'; };
    if (caret_at(i) && caret_at(i + 1) && caret_at(i + 2) && caret_at(i + 3)) {
        i += 4;
        field.exponent = ExponentForm::two_digits;
        if (caret_at(i)) {
            ++i;
            field.exponent = ExponentForm::three_digits;
        }
        if (field.sign != SignMode::leading_plus) field.sign = SignMode::exponent_default;
    }
    if (field.sign == SignMode::leading_default && i < f.size()) {
        if (f[i] == '+') {
            field.sign = SignMode::trailing_plus;
            ++i;
        } else if (f[i] == '-') {
            field.sign = SignMode::trailing_minus;
            ++i;
        }
    }
    return i;
}

void put_trailing_sign(Sink& out, const NumericField& field, bool negative) {
    if (field.sign == SignMode::trailing_plus) out.put(negative ? '-' : '+');
    if (field.sign == SignMode::trailing_minus) out.put(negative ? '-' : ' ');
}

void put_overflow(Sink& out, float value) {
    out.put('%');
    put_free_form(out, value);
}

void put_fixed(Sink& out, const NumericField& field, float value) {
    const bool negative = value < 0;
    const int s =
        field.sign == SignMode::leading_plus || (field.sign == SignMode::leading_default && negative);
    const int c = field.currency;
    const std::int64_t room = field.int_positions - s - c;

    Digits exact;
    exact_digits(value, 1, exact);
    std::int64_t d = exact.exponent;
    const std::int64_t fit = field.comma ? room - room / 4 : room;
    // Zero has no first digit, so it cannot be too long for the field.
    if (exact.count != 0 && d >= 0 && d + 1 > fit) return put_overflow(out, value);

    Digits g;
    rounded_digits(value, field.frac + d + 1, g);
    d = g.exponent;  // a carry raised it
    // A value without digits at this precision (zero, or one that rounds away) shows as zero:
    // like a value below 1 it needs no integer digit, so ".##" gives ".00", not an overflow.
    const bool whole = g.count != 0 && d >= 0;

    const std::int64_t integer_chars = whole ? d + 1 + (field.comma ? d / 3 : 0) : (field.int_positions != 0);
    if (integer_chars > room) return put_overflow(out, value);

    out.put_many(field.fill ? '*' : ' ', room - integer_chars);
    if (field.sign == SignMode::leading_plus) out.put(negative ? '-' : '+');
    if (field.sign == SignMode::leading_default && negative) out.put('-');
    if (field.currency) out.put(currency_byte);
    if (whole) {
        for (std::int64_t i = 0; i <= d; ++i) {
            if (field.comma && i > 0 && (d + 1 - i) % 3 == 0) out.put(',');
            out.put(digit_char(g, i));
        }
    } else if (integer_chars != 0) {
        out.put('0');
    }
    if (field.point) out.put('.');
    for (std::int64_t j = 0; j < field.frac; ++j) {
        // For d < 0 the fraction starts with -d - 1 zeros before the first digit.
        out.put(digit_char(g, d >= 0 ? d + 1 + j : j - (-d - 1)));
    }
    put_trailing_sign(out, field, negative);
}

void put_exponent_form(Sink& out, const NumericField& field, float value) {
    const bool negative = value < 0;
    const bool zero = value == 0;
    const int s = 1;
    const int c = field.currency;
    const std::int64_t integer_digits = field.int_positions - s - c;

    Digits g;
    if (!zero) rounded_digits(value, integer_digits + field.frac, g);
    const std::int64_t shown = zero ? 1 : std::max<std::int64_t>(integer_digits, 0);
    const std::int64_t exponent = g.exponent - integer_digits + 1;
    const std::int64_t magnitude = exponent < 0 ? -exponent : exponent;
    const bool overflow = field.exponent == ExponentForm::two_digits ? magnitude >= 100 : magnitude >= 1000;

    if (overflow) out.put('%');
    if (zero) out.put_many(field.fill ? '*' : ' ', integer_digits - 1);
    if (field.sign == SignMode::leading_plus) {
        out.put(negative ? '-' : '+');
    } else if (field.sign == SignMode::exponent_default) {
        out.put(negative ? '-' : ' ');
    }
    if (field.currency) out.put(currency_byte);
    for (std::int64_t i = 0; i < shown; ++i) out.put(digit_char(g, i));
    if (field.point) out.put('.');
    for (std::int64_t j = 0; j < field.frac; ++j) out.put(digit_char(g, shown + j));
    out.put(exponent_letter);
    out.put(exponent < 0 ? '-' : '+');
    put_exponent_digits(out, magnitude, field.exponent == ExponentForm::two_digits ? 2 : 3);
    put_trailing_sign(out, field, negative);
}

// --- string fields -----------------------------------------------------------------------

// An & field: its width, or 0 when it is not closed by & after blanks only.
std::size_t ampersand_field_width(std::span<const std::uint8_t> f, std::size_t i) {
    std::size_t k = i + 1;
    while (k < f.size() && f[k] == ' ') ++k;
    if (k == f.size() || f[k] != '&') return 0;
    return k - i + 1;
}

void put_ampersand_field(Sink& out, std::span<const std::uint8_t> text, std::size_t width) {
    std::size_t take = std::min(text.size(), width);
    if (take == width) {
        // A double-byte character that would be cut in half stays out; a blank takes its place.
        std::size_t k = 0;
        while (k + 1 < take) k += is_lead_byte(text[k]) ? 2 : 1;
        if (k == take - 1 && is_lead_byte(text[k])) --take;
    }
    for (std::size_t k = 0; k < take; ++k) out.put(text[k]);
    out.put_many(' ', static_cast<std::int64_t>(width - take));
}

void put_first_byte(Sink& out, std::span<const std::uint8_t> text) {
    if (text.empty()) {
        out.put(' ');
    } else if (text[0] == '\t') {
        out.tab();
    } else if (!is_lead_byte(text[0])) {
        out.put(text[0]);
    }
}

// The parts every item shares: literal text, the field check, the field, literal text again.
enum class ItemKind { number, string };

template <typename FormatField>
UsingResult format_item(std::span<const std::uint8_t> f, std::size_t cursor, ItemKind kind, UsingLine& line,
                        std::span<std::uint8_t> output, FormatField&& format_field) {
    Sink out(output, line);
    UsingResult r;
    std::size_t i = copy_text(f, std::min(cursor, f.size()), TextKind::format_literal, out);
    if (i == f.size()) {
        r.failure = UsingFailure::no_field;
    } else {
        const std::uint8_t c = f[i];
        const bool numeric = c == '#' || c == '*' || c == '+' || c == '\\' || c == '.';
        if (numeric != (kind == ItemKind::number)) {
            r.failure = UsingFailure::type_mismatch;
        } else {
            i = format_field(f, i, out, r.failure);
            if (r.failure == UsingFailure::none) i = copy_text(f, i, TextKind::format_literal, out);
        }
    }
    r.cursor = i;
    r.length = out.length();
    if (r.failure == UsingFailure::none && out.full()) r.failure = UsingFailure::output_full;
    return r;
}

}  // namespace

core::Error using_error_number(UsingFailure f) {
    using core::Error;
    switch (f) {
        case UsingFailure::none:
            return Error::none;
        case UsingFailure::no_field:
        case UsingFailure::open_field:
            return Error::illegal_function_call;
        case UsingFailure::type_mismatch:
            return Error::type_mismatch;
        case UsingFailure::not_convertible:
            return Error::overflow;
        case UsingFailure::output_full:
            return Error::out_of_memory;
    }
    return Error::none;
}

UsingResult format_using_number(std::span<const std::uint8_t> format, std::size_t cursor, float value,
                                UsingLine& line, std::span<std::uint8_t> output) {
    return format_item(
        format, cursor, ItemKind::number, line, output,
        [value](std::span<const std::uint8_t> f, std::size_t i, Sink& out, UsingFailure& failure) {
            NumericField field;
            const std::size_t end = parse_numeric_field(f, i, field);
            if (!std::isfinite(value)) {
                failure = UsingFailure::not_convertible;
            } else if (field.exponent == ExponentForm::none) {
                put_fixed(out, field, value);
            } else {
                put_exponent_form(out, field, value);
            }
            return end;
        });
}

UsingResult format_using_string(std::span<const std::uint8_t> format, std::size_t cursor,
                                std::span<const std::uint8_t> text, UsingLine& line,
                                std::span<std::uint8_t> output) {
    return format_item(
        format, cursor, ItemKind::string, line, output,
        [text](std::span<const std::uint8_t> f, std::size_t i, Sink& out, UsingFailure& failure) {
            switch (f[i]) {
                case '@':
                    copy_text(text, 0, TextKind::string_bytes, out);
                    return i + 1;
                case '!':
                    put_first_byte(out, text);
                    return i + 1;
                default: {
                    const std::size_t width = ampersand_field_width(f, i);
                    if (width == 0) {
                        failure = UsingFailure::open_field;
                        return i;
                    }
                    put_ampersand_field(out, text, width);
                    return i + width;
                }
            }
        });
}

}  // namespace rt::lang

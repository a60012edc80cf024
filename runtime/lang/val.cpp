// VAL: the number at the start of a string.
#include "lang/val.h"

#include "core/raise.h"
#include "data.h"
#include "lang/number_scanner.h"
#include "lang/string_ops.h"

namespace rt::lang {

namespace {

constexpr bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

double val_bytes(const char* bytes, std::uint32_t length) {
    std::uint32_t at = 0;
    while (at < length && bytes[at] == ' ') ++at;
    if (at == length) return 0.0;

    const char* c = bytes + at;
    const std::uint32_t rest = length - at;
    switch (*c) {
        case '&': {
            if (rest < 3) return 0.0;
            const char letter = c[1];
            if (letter != 'H' && letter != 'h' && letter != 'O' && letter != 'o') return 0.0;
            double value = 0.0;
            return read_radix_number(c + 1, rest - 1, value) ? value : 0.0;
        }
        case '+':
        case '-':
            if (rest < 2 || !(is_digit(c[1]) || c[1] == '.')) return 0.0;
            break;
        case '.':
            if (rest < 2 || !is_digit(c[1])) return 0.0;
            break;
        default:
            if (!is_digit(*c)) return 0.0;
            break;
    }

    // The scanner passes over blanks; cutting the copy at each one makes a blank end the number.
    char* copy = scratch_for(std::size_t{rest} + 1, core::site(core::Operation::val, val_check::scratch));
    if (copy == nullptr) return 0.0;
    for (std::uint32_t i = 0; i < rest; ++i) copy[i] = c[i] == ' ' ? '\0' : c[i];
    copy[rest] = '\0';

    const char* cursor = copy;
    NumberPlace place{};
    const ScanType type = scan_as_type(cursor, place, ScanMode::choose);
    scratch_done();
    if (type == ScanType::no_number) {
        core::raise_error(core::Error::overflow, core::site(core::Operation::val, val_check::exponent));
        return 0.0;
    }
    if (type == ScanType::overflow) {
        core::raise_error(core::Error::overflow, core::site(core::Operation::val, val_check::overflow));
        return 0.0;
    }
    return place_value(place, type);
}

}  // namespace rt::lang

namespace rt {

double val() {
    const lang::StringDescriptor s = lang::pop_string();
    // Releasing first only marks the block as garbage: the bytes stay where they are until the
    // next string is made, and VAL makes none. So no error leaves the temporary behind.
    lang::release_if_temporary(s);
    if (s.length == 0) return 0.0;
    return lang::val_bytes(s.data, s.length);
}

}  // namespace rt

#pragma once

// The PRINT USING formatter: one item (a number or a string) against a format, from the
// format cursor to the start of the next field. Pure: it reads only the format bytes and the
// item it is given, writes only into the output it is given, and reports failures as values.
//
// An item's text is the literal text before its field, the formatted field, and the literal
// text after it up to the next field or the end of the format.

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/errors.h"

namespace rt::lang {

// Where the output stands on its line: the column the next byte goes to and the line width
// (0 = unlimited, no line breaks inside the output).
struct UsingLine {
    std::uint16_t column = 0;
    std::uint16_t width = 0;
};

enum class UsingFailure : std::uint8_t {
    none,
    no_field,         // the format holds no field for the item (error 5)
    type_mismatch,    // a numeric item at a string field, or the reverse (error 13)
    open_field,       // an & field not closed by & after blanks only (error 5)
    not_convertible,  // the number is not finite (error 6)
    output_full,      // the output was smaller than using_output_bound asks
};

// The runtime error of a failure (none for none).
core::Error using_error_number(UsingFailure f);

struct UsingResult {
    std::size_t cursor = 0;  // where the next item starts in the format
    std::size_t length = 0;  // bytes written to the output
    UsingFailure failure = UsingFailure::none;
};

// Room that one item can need: every format or string byte can grow to a tab's blanks and two
// line breaks, and a numeric field to twice its length and a free-form number.
constexpr std::size_t using_output_bound(std::size_t format_length, std::size_t string_length = 0) {
    return 12 * (format_length + string_length) + 64;
}

// Formats the number `value` (a single) from `cursor`. `line` follows every byte written.
UsingResult format_using_number(std::span<const std::uint8_t> format, std::size_t cursor, float value,
                                UsingLine& line, std::span<std::uint8_t> output);

// Formats the string `text` from `cursor`.
UsingResult format_using_string(std::span<const std::uint8_t> format, std::size_t cursor,
                                std::span<const std::uint8_t> text, UsingLine& line,
                                std::span<std::uint8_t> output);

}  // namespace rt::lang

// VAL and its check codes.
#pragma once

#include <cstdint>

namespace rt::lang {

// Checks within VAL, the low byte of its site codes.
namespace val_check {
constexpr std::uint32_t scratch = 1;   // no room to copy the text: error 7
constexpr std::uint32_t exponent = 2;  // the exponent out of range: error 6
constexpr std::uint32_t overflow = 3;  // the value does not fit its type: error 6
}  // namespace val_check

// VAL of `length` bytes. Leading blanks are skipped; text that does not start like a number
// (a digit, a sign or point before a digit, or &H / &O) gives 0. A blank ends the number,
// unlike READ: "1 2" gives 1. Characters after the number are ignored. An exponent out of
// range (also 1E-600) or a value beyond its type (1E300 asks for a single) raises error 6;
// 0 is returned when the raise returns.
double val_bytes(const char* bytes, std::uint32_t length);

}  // namespace rt::lang

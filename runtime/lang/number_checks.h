#pragma once

#include <cstdint>

namespace rt::lang {

// Operation numbers of the site codes that the number checks raise with.
constexpr std::uint32_t float_check_operation = 0xE0;  // checks 1 invalid, 2 zero divide, 3 overflow
constexpr std::uint32_t integer_divide_operation = 0xE1;
constexpr std::uint32_t to_int16_operation = 0xE3;
constexpr std::uint32_t to_int32_operation = 0xE4;
constexpr std::uint32_t to_byte_operation = 0xE5;
constexpr std::uint32_t to_single_operation = 0xE6;
constexpr std::uint32_t to_double_operation = 0xF6;

// Round half away from zero, in double: x + 0.5 or x - 0.5, truncated toward zero. The sum is
// exact for every value that can pass a range test of the conversions.
double round_half_away(double value);

// The conversions for the runtime's own operations: false, after raising error 6 at the
// conversion's site, when the rounded value is out of range (and the raise returned).
bool convert_to_int16(double value, std::int16_t& out);
bool convert_to_int32(double value, std::int32_t& out);
bool convert_to_byte(double value, std::uint8_t& out);

// Keeps a value from being computed after the check that follows it: the flags it raises
// must be up before the status is read.
template <typename T>
inline T settle(T value) {
    volatile T held = value;
    return held;
}

}  // namespace rt::lang

// Rounding and range-checked conversions for the runtime's own operations.
#pragma once

#include <cstdint>

namespace rt::lang {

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

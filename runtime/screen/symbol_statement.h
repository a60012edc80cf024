// The SYMBOL statement.
#pragma once

#include <cstdint>

namespace rt::screen {

// SYMBOL: draws the string on top of the string stack as graphics in the Mincho face, its
// character cell the base cell times the factors, turned by `direction` quarter turns
// counter-clockwise about (x, y), the top-left of its first character. Mask bit 1: colour given.
void symbol(std::uint32_t object, std::uint16_t step, float x, float y, std::int32_t width_factor,
            std::int32_t height_factor, std::uint16_t colour, float direction, std::uint16_t op,
            std::uint16_t mask);

}  // namespace rt::screen

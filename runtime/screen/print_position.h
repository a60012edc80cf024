// The print position of PRINT and PRINT USING items: cursor column, line width, placement.
#pragma once

#include <cstddef>
#include <cstdint>

#include "screen/screen_access.h"

namespace rt::screen {

// The working record of one printed item: bytes in its buffer, the column where output goes
// on, and the line width (0 = unlimited).
struct PrintPosition {
    std::int32_t length = 0;
    std::uint16_t column = 0;
    std::uint16_t width = 0;
};

// The column and width of the target: for the main window the cursor column and the print
// width. Returns none, or the error (screen_state_missing when the position cannot be read,
// wrong_object_kind for a target other than the main window).
core::Error print_position_get(const Target& t, PrintPosition& p);
// Stores the position; the main window stores nothing, its console keeps its own cursor.
void print_position_put(const Target& t, const PrintPosition& p);

// The target named by the last PRINT start.
const Target& print_target();

// Places an item of `p.length` bytes in `buffer` (room for `capacity` bytes) before it is
// written: expands TABs, starts a new line when the item does not fit, and appends what its
// separator asks for. Returns none or the error; `p.length` is the length to write.
core::Error place_item(const Target& t, std::uint8_t* buffer, std::size_t capacity, PrintPosition& p,
                       std::uint16_t separator);

}  // namespace rt::screen

// The text grid read back as lines of UTF-8.
#pragma once

#include <string>

#include "screen/text_grid.h"

namespace rt::screen {

// The lines a screen capture keeps of the grid.
constexpr int captured_lines = 24;

// The grid as exactly captured_lines lines of UTF-8, each ending in a line feed: each row
// decoded by its byte classes (a lead byte with its trail byte is one character; a byte
// without its partner and a control byte show as a blank), trailing blanks removed. Rows
// beyond the grid are empty lines; `columns` limits the columns read.
std::string grid_lines(const TextGrid& grid, int columns);

}  // namespace rt::screen

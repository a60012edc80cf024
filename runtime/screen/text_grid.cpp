// The text grid's cells: putting characters and clearing rows.
#include "screen/text_grid.h"

#include <cstring>

namespace rt::screen {

// Keeps the text layer in one zeroed block, where a cell's character, colour, function and byte
// class lie 132 bytes apart in its row.
TextGrid::TextGrid(int columns, int rows)
    : m_columns(columns), m_rows(rows), m_bytes(static_cast<std::size_t>(rows) * row_size, 0) {}

// The caller keeps both indexes in range: column 132 would land in the colour plane.
void TextGrid::put(int col, int r, std::uint8_t ch, int colour, int function, ByteClass cls) {
    std::uint8_t* p = row(r);
    p[col] = ch;
    p[colour_plane + col] = static_cast<std::uint8_t>(colour);
    p[function_plane + col] = static_cast<std::uint8_t>(function);
    p[class_plane + col] = static_cast<std::uint8_t>(cls);
}

void TextGrid::clear_rows(int first, int count, int colour, int function) {
    // Rows outside the grid are skipped, so first -2 with count 5 clears rows 0 to 2.
    for (int r = first; r < first + count && r < m_rows; ++r) {
        if (r < 0) continue;
        std::uint8_t* p = row(r);
        std::memset(p, ' ', static_cast<std::size_t>(m_columns));
        std::memset(p + colour_plane, colour & 0xFF, static_cast<std::size_t>(m_columns));
        std::memset(p + function_plane, function & 0xFF, static_cast<std::size_t>(m_columns));
        std::memset(p + class_plane, 0, static_cast<std::size_t>(m_columns));
    }
}

}  // namespace rt::screen

// Decoding the text grid's rows by their byte classes.
#include "screen/grid_text.h"

#include <algorithm>

#include "platform/base/sjis.h"

namespace rt::screen {

namespace {

// `columns` must lie between 0 and the grid's own width, since it sizes the reserve and bounds the
// cell reads; the caller caps the upper end.
std::string decode_row(const TextGrid& grid, int r, int columns) {
    std::string cp932;
    cp932.reserve(static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c) {
        const std::uint8_t ch = grid.character(c, r);
        const ByteClass cls = grid.byte_class(c, r);
        // The bound is tested before the next cell is read: with 80 columns, a lead byte in column
        // 79 has no partner in range and becomes a blank.
        if (cls == ByteClass::lead && c + 1 < columns && grid.byte_class(c + 1, r) == ByteClass::trail) {
            cp932 += static_cast<char>(ch);
            cp932 += static_cast<char>(grid.character(c + 1, r));
            ++c;
        } else if (cls == ByteClass::single && ch >= 0x20 && ch != 0x7F) {
            cp932 += static_cast<char>(ch);
        } else {
            // One blank for one cell keeps the characters after it in their columns.
            cp932 += ' ';
        }
    }
    std::string utf8 = platform::sjis::to_utf8(cp932);
    while (!utf8.empty() && utf8.back() == ' ') utf8.pop_back();
    return utf8;
}

}  // namespace

std::string grid_lines(const TextGrid& grid, int columns) {
    std::string out;
    for (int r = 0; r < captured_lines; ++r) {
        // A row beyond the grid skips only the decoding; its line feed is still added, so a 20-row
        // grid gives four empty lines at the end.
        if (r < grid.rows()) out += decode_row(grid, r, std::min(columns, grid.columns()));
        out += '\n';
    }
    return out;
}

}  // namespace rt::screen

// The text layer: a grid of characters with colours, functions and byte classes.
#pragma once

#include <cstdint>
#include <vector>

namespace rt::screen {

// Byte classes of the text grid.
enum class ByteClass : std::uint8_t { single = 0, lead = 1, trail = 2 };

// The text layer: `rows` records of 528 bytes, each four planes of 132 bytes (characters,
// colours, functions, byte classes), of which the first `columns` are used.
class TextGrid {
public:
    static constexpr int plane_size = 132;
    static constexpr int row_size = 4 * plane_size;
    static constexpr int colour_plane = plane_size;
    static constexpr int function_plane = 2 * plane_size;
    static constexpr int class_plane = 3 * plane_size;

    TextGrid(int columns, int rows);

    int columns() const { return m_columns; }
    int rows() const { return m_rows; }

    std::uint8_t* row(int r) { return m_bytes.data() + static_cast<std::size_t>(r) * row_size; }
    const std::uint8_t* row(int r) const { return m_bytes.data() + static_cast<std::size_t>(r) * row_size; }

    std::uint8_t character(int col, int r) const { return row(r)[col]; }
    std::uint8_t colour(int col, int r) const { return row(r)[colour_plane + col]; }
    std::uint8_t function(int col, int r) const { return row(r)[function_plane + col]; }
    ByteClass byte_class(int col, int r) const { return static_cast<ByteClass>(row(r)[class_plane + col]); }

    void put(int col, int r, std::uint8_t ch, int colour, int function, ByteClass cls);
    // Blanks (character 32, class single) in the given colour and function over `count` rows.
    void clear_rows(int first, int count, int colour, int function);

private:
    int m_columns;
    int m_rows;
    std::vector<std::uint8_t> m_bytes;
};

}  // namespace rt::screen

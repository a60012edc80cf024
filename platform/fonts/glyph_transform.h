// Turning glyphs: exact quarter turns and the cosine and sine of any escapement.
#pragma once

#include "platform/fonts/font.h"

namespace platform {

// The glyph turned by `quarter_turns` counter-clockwise (y grows downwards) about the cell's
// top-left corner, which is the text position: one turn maps (x, y) to (y, -x), so the cell
// of an upright glyph, (0, 0) to (advance, cell height), then lies above and to the right of
// the position. Exact: pixels are moved, not resampled.
Glyph turned(const Glyph& g, int quarter_turns);

// Cosine and sine of a turn of `escapement` tenths of a degree counter-clockwise, exact at
// the quarter turns.
struct Turn {
    double cos = 1;
    double sin = 0;
};
Turn turn_of(int escapement);

// The glyph turned by `escapement` tenths of a degree counter-clockwise (y grows downwards)
// about the text position, resampled: each pixel takes the source pixel under its centre.
// For bitmaps without an outline; quarter turns are exact with `turned`.
Glyph rotated(const Glyph& g, int escapement);

// The glyph enlarged by whole factors, its offsets and advance with it.
Glyph scaled(const Glyph& g, int fx, int fy);

// A glyph without ink.
Glyph blank_glyph(int advance);

// A one-pixel outline of `width` by `height` at (left, top): what a code no font has shows.
Glyph box_glyph(int left, int top, int width, int height, int advance);

}  // namespace platform

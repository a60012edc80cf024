// Text cells composed in one pass over the layer under them, for the console's output.
#pragma once

#include <string_view>

#include "platform/base/geometry.h"
#include "platform/draw/surface.h"
#include "platform/fonts/font.h"

namespace platform {

// A row of text cells on a surface and the layer they show where the text has no ink.
struct TextCells {
    Point at;       // top-left of the first cell on the target (device pixels)
    int cells = 0;  // how many cells of cell_width by cell_height
    int cell_width = 0;
    int cell_height = 0;
    const Surface* under = nullptr;  // the layer under the text
    Point under_at;                  // the first cell's top-left on `under`
    Rgb ink = 0;
    Rgb back = 0;         // the cells' colour under opaque text
    bool opaque = false;  // the text's cells take `back` instead of the layer
};

// Writes each pixel of the cells once: what copying them from `under` and then drawing
// `sjis` at `at` with `font` would leave, damage included. Returns false, writing nothing,
// where that does not hold for one pass: cells not wholly inside `clip` and both surfaces,
// a turned font or one of another height, a glyph outside its cell, text wider than the
// cells. The caller then copies and draws in two steps.
bool compose_text_cells(Surface& target, const Rect& clip, const TextCells& c, const Font& font,
                        std::string_view sjis);

// Whether one-pass cells use the processor's 8-pixel selects where it has them (the default)
// or the 4-pixel ones every x86-64 processor has, so that tests see both give the same pixels.
// Returns the setting before; asking for the wide ones without them keeps the narrow ones.
bool use_wide_text_selects(bool on);

}  // namespace platform

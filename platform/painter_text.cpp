// Text out of Shift-JIS bytes and its extent: the glyph masks of the state's font, painted
// straight into the surface's rows.

#include <algorithm>

#include "platform/painter.h"
#include "platform/sjis.h"

namespace platform {

namespace {

// Calls `each(code)` for every character of the text; a lead byte without its trail at the
// end is no character.
template <typename Each>
void for_each_character(std::string_view text, Each&& each) {
    const auto* b = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        if (sjis::is_lead_byte(b[i])) {
            if (i + 1 >= n) return;
            each(static_cast<std::uint16_t>((b[i] << 8) | b[i + 1]));
            i += 2;
        } else {
            each(static_cast<std::uint16_t>(b[i]));
            i += 1;
        }
    }
}

// The character cell of a glyph with the pen at `pen`, turned with the font.
Rect turned_cell(Point pen, int advance, int height, int turns) {
    switch (turns) {
        case 1: return {pen.x, pen.y - advance, pen.x + height, pen.y};
        case 2: return {pen.x - advance, pen.y - height, pen.x, pen.y};
        case 3: return {pen.x - height, pen.y, pen.x, pen.y + advance};
        default: return {pen.x, pen.y, pen.x + advance, pen.y + height};
    }
}

Point advanced(Point pen, int advance, int turns) {
    switch (turns) {
        case 1: return {pen.x, pen.y - advance};
        case 2: return {pen.x - advance, pen.y};
        case 3: return {pen.x, pen.y + advance};
        default: return {pen.x + advance, pen.y};
    }
}

}  // namespace

void Painter::draw_text(Point p, std::string_view sjis) {
    std::shared_ptr<const Font> held = m_state.font ? m_state.font : system_fixed_font();
    const Font& font = *held;
    const int turns = font.quarter_turns() & 3;
    const int height = font.cell_height();
    const bool opaque = m_state.back_mode == BackMode::opaque;
    const Rgb ink = m_state.text_colour;
    const Rgb back = m_state.back_colour;
    const Point origin = m_state.origin;
    Rect damage;
    Point pen = p;

    for_each_character(sjis, [&](std::uint16_t code) {
        const Glyph& g = font.glyph(code);
        if (opaque) {
            Rect cell = to_device_clipped(turned_cell(pen, g.advance, height, turns));
            for (int y = cell.top; y < cell.bottom; ++y) std::fill_n(m_surface->row(y) + cell.left, cell.width(), back);
            damage = damage.unite(cell);
        }
        if (g.width > 0) {
            const Rect logical{pen.x + g.left, pen.y + g.top, pen.x + g.left + g.width, pen.y + g.top + g.height};
            const Rect dev = to_device_clipped(logical);
            if (!dev.empty()) {
                // Offset of the clipped area inside the mask.
                const int mx = dev.left - (logical.left + origin.x);
                const int my = dev.top - (logical.top + origin.y);
                const int w = dev.width();
                for (int y = dev.top; y < dev.bottom; ++y) {
                    const std::uint8_t* m = g.mask.data() + static_cast<std::size_t>(my + y - dev.top) * g.width + mx;
                    std::uint32_t* d = m_surface->row(y) + dev.left;
                    // A select, not a branch, so that the compiler can vectorise the row.
                    for (int x = 0; x < w; ++x) d[x] = m[x] ? ink : d[x];
                }
                damage = damage.unite(dev);
            }
        }
        pen = advanced(pen, g.advance, turns);
    });
    m_surface->add_damage(damage);
}

Size Painter::text_extent(std::string_view sjis) const {
    std::shared_ptr<const Font> held = m_state.font ? m_state.font : system_fixed_font();
    const Font& font = *held;
    int width = 0;
    for_each_character(sjis, [&](std::uint16_t code) { width += font.glyph(code).advance; });
    return {width, font.cell_height()};
}

}  // namespace platform

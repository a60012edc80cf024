// A cache of rendered glyphs by code, read without a lock once a glyph is stored.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/fonts/font.h"

namespace platform {

// Glyphs by their 16-bit code, each rendered once: a flat table of 64K pointers answers a
// cached code with one load; a miss renders under a lock. Glyphs never move once stored.
class GlyphCache {
public:
    // A cache that knows its font's `cell_height` also gives the glyphs their cell rows; only
    // an upright font whose cells are that high passes it, as the text composer relies on.
    explicit GlyphCache(int cell_height = 0)
        : m_table(new std::atomic<const Glyph*>[0x10000]()), m_cell_height(cell_height) {}

    // The cached glyph of `code`, or null when it has not been rendered yet.
    const Glyph* cached(std::uint16_t code) const { return m_table[code].load(std::memory_order_acquire); }

    // The cached glyph of `code`, or the one `render(code)` gives, stored for later calls.
    template <typename Render>
    const Glyph& get(std::uint16_t code, Render&& render) const {
        if (const Glyph* g = m_table[code].load(std::memory_order_acquire)) return *g;
        std::lock_guard lock(m_mutex);
        if (const Glyph* g = m_table[code].load(std::memory_order_relaxed)) return *g;
        Glyph& stored = m_glyphs.emplace_back(render(code));
        fill_row_bits(stored);
        fill_cell_rows(stored, m_cell_height);
        m_table[code].store(&stored, std::memory_order_release);
        return stored;
    }

private:
    static void fill_row_bits(Glyph& g) {
        if (g.width <= 0 || g.width > 64) return;
        g.row_bits.assign(static_cast<std::size_t>(g.height), 0);
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x)
                if (g.mask[static_cast<std::size_t>(y) * g.width + x] != 0)
                    g.row_bits[y] |= std::uint64_t{1} << x;
    }

    // Only for a glyph the one-pass composer would take as it is: no ink, or a mask with its
    // row bits inside the cell.
    static void fill_cell_rows(Glyph& g, int cell_height) {
        if (cell_height <= 0 || (g.advance != 8 && g.advance != 16)) return;
        const bool ink = g.width > 0 && g.height > 0;
        if (g.width > 0 && (g.row_bits.empty() || g.left < 0 || g.top < 0 || g.left + g.width > g.advance ||
                            g.top + g.height > cell_height))
            return;
        g.cell_rows.assign(static_cast<std::size_t>(cell_height), 0);
        if (!ink) return;
        for (int y = 0; y < g.height; ++y)
            g.cell_rows[static_cast<std::size_t>(g.top + y)] =
                static_cast<std::uint16_t>(g.row_bits[static_cast<std::size_t>(y)] << g.left);
    }

    std::unique_ptr<std::atomic<const Glyph*>[]> m_table;
    int m_cell_height = 0;
    mutable std::deque<Glyph> m_glyphs;
    mutable std::mutex m_mutex;
};

}  // namespace platform

// A cache of rendered glyphs by code, read without a lock once a glyph is stored.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

#include "platform/font.h"

namespace platform {

// Glyphs by their 16-bit code, each rendered once: a flat table of 64K pointers answers a
// cached code with one load; a miss renders under a lock. Glyphs never move once stored.
class GlyphCache {
public:
    GlyphCache() : m_table(new std::atomic<const Glyph*>[0x10000]()) {}

    // The cached glyph of `code`, or the one `render(code)` gives, stored for later calls.
    template <typename Render>
    const Glyph& get(std::uint16_t code, Render&& render) const {
        if (const Glyph* g = m_table[code].load(std::memory_order_acquire)) return *g;
        std::lock_guard lock(m_mutex);
        if (const Glyph* g = m_table[code].load(std::memory_order_relaxed)) return *g;
        Glyph& stored = m_glyphs.emplace_back(render(code));
        fill_row_bits(stored);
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

    std::unique_ptr<std::atomic<const Glyph*>[]> m_table;
    mutable std::deque<Glyph> m_glyphs;
    mutable std::mutex m_mutex;
};

}  // namespace platform

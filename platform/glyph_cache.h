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
        const Glyph& stored = m_glyphs.emplace_back(render(code));
        m_table[code].store(&stored, std::memory_order_release);
        return stored;
    }

private:
    std::unique_ptr<std::atomic<const Glyph*>[]> m_table;
    mutable std::deque<Glyph> m_glyphs;
    mutable std::mutex m_mutex;
};

}  // namespace platform

// A 32-bit pixel image with the rectangle changed since it was last presented.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/geometry.h"

namespace platform {

// A 32-bit XRGB pixel image (0x00RRGGBB per pixel, rows top to bottom, no padding).
// It tracks the union of the rectangles changed since the last take_damage(), so that a
// backend can present only what changed.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height, Rgb fill = 0);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rect bounds() const { return {0, 0, m_width, m_height}; }

    Rgb pixel(int x, int y) const { return m_pixels[static_cast<std::size_t>(y) * m_width + x]; }
    void set_pixel(int x, int y, Rgb c) { m_pixels[static_cast<std::size_t>(y) * m_width + x] = c; }
    std::uint32_t* row(int y) { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    const std::uint32_t* row(int y) const { return m_pixels.data() + static_cast<std::size_t>(y) * m_width; }
    std::uint32_t* data() { return m_pixels.data(); }
    const std::uint32_t* data() const { return m_pixels.data(); }

    // New size; the pixels that both sizes share are kept, new ones take `fill`.
    void resize(int width, int height, Rgb fill = 0);

    void add_damage(const Rect& r) {
        m_damage = m_damage.unite(r.intersect(bounds()));
        ++s_damage_count;
    }
    // The same for a rectangle known to lie inside the surface and to be non-empty.
    [[gnu::always_inline]] void add_damage_within(const Rect& r) {
        if (m_damage.empty()) {
            m_damage = r;
        } else {
            m_damage = {std::min(m_damage.left, r.left), std::min(m_damage.top, r.top),
                        std::max(m_damage.right, r.right), std::max(m_damage.bottom, r.bottom)};
        }
        ++s_damage_count;
    }
    // Damage added to any surface so far: a presenter that saw the same count last time knows
    // at once that no surface has changed since.
    static std::uint64_t damage_count() { return s_damage_count; }
    const Rect& damage() const { return m_damage; }
    Rect take_damage() {
        Rect d = m_damage;
        m_damage = {};
        return d;
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
    Rect m_damage;
    static inline std::uint64_t s_damage_count = 0;
};

}  // namespace platform

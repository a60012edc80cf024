// Pixel surfaces: making, resizing and damage tracking.
#include "platform/draw/surface.h"

#include <algorithm>
#include <cstring>

namespace platform {

Surface::Surface(int width, int height, Rgb fill)
    : m_width(std::max(width, 0)),
      m_height(std::max(height, 0)),
      m_pixels(static_cast<std::size_t>(m_width) * m_height, fill) {}

void Surface::resize(int width, int height, Rgb fill) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == m_width && height == m_height) return;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height, fill);
    const int keep_width = std::min(width, m_width);
    // A size of no pixels has no storage to copy from or to.
    const int keep_height = keep_width > 0 ? std::min(height, m_height) : 0;
    for (int y = 0; y < keep_height; ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * width, row(y),
                    static_cast<std::size_t>(keep_width) * sizeof(std::uint32_t));
    }
    m_pixels = std::move(pixels);
    m_width = width;
    m_height = height;
    // A new size means a new picture for whoever presents it.
    m_damage = {};
    add_damage(bounds());
}

}  // namespace platform

// Glyphs turned by quarter turns (moved pixels) and by any escapement (resampled outline).
#include "platform/fonts/glyph_transform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

// Makes new glyphs from existing ones or from plain sizes, touching neither FreeType nor a lock.
// Turning has two paths: quarter turns move each mask pixel to its new place, while other angles
// go through turn_of and sample the source mask backwards. Both work about the text position, so
// offsets change along with the mask, but the advance stays the unturned length along the
// baseline. Apart from a zero turn, which copies the glyph whole, results carry no row bits;
// GlyphCache fills those when it stores a glyph.
Glyph turned(const Glyph& g, int quarter_turns) {
    // The second modulo brings negative turns into 0..3: -1 gives -1, then 3.
    int t = ((quarter_turns % 4) + 4) % 4;
    if (t == 0) return g;
    Glyph r;
    r.advance = g.advance;
    const int w = g.width, h = g.height;
    if (t == 2) {
        r.width = w;
        r.height = h;
        r.left = -(g.left + w);
        r.top = -(g.top + h);
    } else {
        r.width = h;
        r.height = w;
        // The opposite edge becomes the new corner: with left 1, top 2, width 5 and height 7, one
        // turn gives left 2, top -6, width 7 and height 5.
        r.left = t == 1 ? g.top : -(g.top + h);
        r.top = t == 1 ? -(g.left + w) : g.left;
    }
    r.mask.assign(g.mask.size(), 0);
    for (int py = 0; py < h; ++py) {
        for (int px = 0; px < w; ++px) {
            std::uint8_t m = g.mask[static_cast<std::size_t>(py) * w + px];
            if (m == 0) continue;
            // Pixel (px, py) of the mask, moved as its cell position turns.
            int nx = 0, ny = 0;
            switch (t) {
                case 1:
                    nx = py, ny = w - 1 - px;
                    break;
                case 2:
                    nx = w - 1 - px, ny = h - 1 - py;
                    break;
                default:
                    nx = h - 1 - py, ny = px;
                    break;
            }
            r.mask[static_cast<std::size_t>(ny) * r.width + nx] = m;
        }
    }
    return r;
}

// The quarter turns are listed because std::cos of half pi is a tiny non-zero number; in rotated,
// an 8 by 16 cell would then round up to 9 rows instead of 8.
Turn turn_of(int escapement) {
    const int e = ((escapement % 3600) + 3600) % 3600;
    switch (e) {
        case 0:
            return {1, 0};
        case 900:
            return {0, 1};
        case 1800:
            return {-1, 0};
        case 2700:
            return {0, -1};
        default: {
            const double a = e * std::numbers::pi / 1800.0;
            return {std::cos(a), std::sin(a)};
        }
    }
}

Glyph rotated(const Glyph& g, int escapement) {
    const Turn t = turn_of(escapement);
    Glyph r;
    r.advance = g.advance;
    if (g.width <= 0 || g.height <= 0) return r;
    // A point (x, y) of the upright cell goes to (x cos + y sin, -x sin + y cos).
    double min_x = 1e300, min_y = 1e300, max_x = -1e300, max_y = -1e300;
    // The turn is linear, so the four corners alone bound the turned glyph.
    for (const int cx : {g.left, g.left + g.width}) {
        for (const int cy : {g.top, g.top + g.height}) {
            const double x = cx * t.cos + cy * t.sin, y = -cx * t.sin + cy * t.cos;
            min_x = std::min(min_x, x), max_x = std::max(max_x, x);
            min_y = std::min(min_y, y), max_y = std::max(max_y, y);
        }
    }
    // Rounding outwards keeps pixels that the turned box covers only in part.
    r.left = static_cast<int>(std::floor(min_x));
    r.top = static_cast<int>(std::floor(min_y));
    r.width = static_cast<int>(std::ceil(max_x)) - r.left;
    r.height = static_cast<int>(std::ceil(max_y)) - r.top;
    r.mask.assign(static_cast<std::size_t>(r.width) * r.height, 0);
    // Walking the target rather than the source gives every target pixel one sample, so no holes
    // open between moved pixels.
    for (int y = 0; y < r.height; ++y) {
        for (int x = 0; x < r.width; ++x) {
            // The centre of the pixel, turned back into the upright cell.
            const double u = r.left + x + 0.5, v = r.top + y + 0.5;
            // floor, not a bare cast: truncation would pull -0.3 to 0 and smear the edge column
            // outwards.
            const int sx = static_cast<int>(std::floor(u * t.cos - v * t.sin)) - g.left;
            const int sy = static_cast<int>(std::floor(u * t.sin + v * t.cos)) - g.top;
            if (sx < 0 || sy < 0 || sx >= g.width || sy >= g.height) continue;
            r.mask[static_cast<std::size_t>(y) * r.width + x] =
                g.mask[static_cast<std::size_t>(sy) * g.width + sx];
        }
    }
    return r;
}

Glyph scaled(const Glyph& g, int fx, int fy) {
    // Factors below 1 would divide by zero in the loops below.
    fx = std::max(fx, 1);
    fy = std::max(fy, 1);
    Glyph s;
    s.left = g.left * fx;
    s.top = g.top * fy;
    s.width = g.width * fx;
    s.height = g.height * fy;
    s.advance = g.advance * fx;
    s.mask.resize(static_cast<std::size_t>(s.width) * s.height);
    for (int y = 0; y < s.height; ++y) {
        const std::uint8_t* src = g.mask.data() + static_cast<std::size_t>(y / fy) * g.width;
        std::uint8_t* dst = s.mask.data() + static_cast<std::size_t>(y) * s.width;
        // With fx 3, target columns 0 to 2 read source column 0 and column 23 reads 7.
        for (int x = 0; x < s.width; ++x) dst[x] = src[x / fx];
    }
    return s;
}

Glyph blank_glyph(int advance) {
    Glyph g;
    g.advance = advance;
    return g;
}

Glyph box_glyph(int left, int top, int width, int height, int advance) {
    Glyph g;
    g.left = left;
    g.top = top;
    g.width = width;
    g.height = height;
    g.advance = advance;
    g.mask.assign(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // A width or height of 1 or 2 leaves no interior, so the box is solid.
            if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
                g.mask[static_cast<std::size_t>(y) * width + x] = 1;
            }
        }
    }
    return g;
}

}  // namespace platform

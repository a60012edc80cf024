// Text out of Shift-JIS bytes and its extent: the glyph masks of the state's font, painted
// straight into the surface's rows.

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "platform/base/sjis.h"
#include "platform/draw/painter.h"
#include "platform/draw/text_cells.h"
#include "platform/fonts/glyph_cache.h"

namespace platform {

namespace {

// Pixels keep their top byte zero.
constexpr Rgb colour_bits = 0x00FFFFFF;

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

// A pen position in 64 bits: text may start as far out as an int reaches and run on from there.
struct Pen64 {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

// Edges of a rectangle in 64 bits, before they are brought within reach.
struct Edges64 {
    std::int64_t left = 0;
    std::int64_t top = 0;
    std::int64_t right = 0;
    std::int64_t bottom = 0;
};

// The character cell of a glyph with the pen at `pen`, turned with the font.
Edges64 turned_cell(Pen64 pen, int advance, int height, int turns) {
    switch (turns) {
        case 1:
            return {pen.x, pen.y - advance, pen.x + height, pen.y};
        case 2:
            return {pen.x - advance, pen.y - height, pen.x, pen.y};
        case 3:
            return {pen.x - height, pen.y, pen.x, pen.y + advance};
        default:
            return {pen.x, pen.y, pen.x + advance, pen.y + height};
    }
}

// Rows are written with bit masks, not branches, so that compilers vectorise them.
void blend_mask_row(std::uint32_t* __restrict d, const std::uint8_t* __restrict m, int w, Rgb ink) {
    for (int x = 0; x < w; ++x) {
        const std::uint32_t k = 0u - static_cast<std::uint32_t>(m[x] != 0);
        d[x] = (d[x] & ~k) | (ink & k);
    }
}

void paint_mask_row(std::uint32_t* __restrict d, const std::uint8_t* __restrict m, int w, Rgb ink, Rgb back) {
    for (int x = 0; x < w; ++x) {
        const std::uint32_t k = 0u - static_cast<std::uint32_t>(m[x] != 0);
        d[x] = (back & ~k) | (ink & k);
    }
}

// For each 8-bit piece of a mask row, a select mask per pixel (all ones where the bit is
// set), so that eight pixels blend without branches.
struct alignas(16) PixelMasks {
    std::uint32_t m[256][8];
};
constexpr PixelMasks make_pixel_masks() {
    PixelMasks p{};
    for (int b = 0; b < 256; ++b)
        for (int i = 0; i < 8; ++i) p.m[b][i] = ((b >> i) & 1) != 0 ? 0xFFFFFFFFu : 0u;
    return p;
}
constexpr PixelMasks pixel_masks = make_pixel_masks();

// Eight pixels from one 8-bit piece of a mask row.
inline void blend_piece(std::uint32_t* __restrict d, unsigned piece, Rgb ink) {
    if (piece == 0) return;
    const std::uint32_t* k = pixel_masks.m[piece];
#if defined(__SSE2__)
    const __m128i ink4 = _mm_set1_epi32(static_cast<int>(ink));
    if (piece == 0xFFu) {
        // All ink, as in the middle rows of "●": no pixel of the row shows through.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), ink4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4), ink4);
        return;
    }
    for (int half = 0; half < 8; half += 4) {
        auto* p = reinterpret_cast<__m128i*>(d + half);
        const __m128i select = _mm_load_si128(reinterpret_cast<const __m128i*>(k + half));
        _mm_storeu_si128(
            p, _mm_or_si128(_mm_andnot_si128(select, _mm_loadu_si128(p)), _mm_and_si128(select, ink4)));
    }
#else
    for (int i = 0; i < 8; ++i) d[i] = (d[i] & ~k[i]) | (ink & k[i]);
#endif
}

// Ink of one row of `width` pixels given as bits (bit 0 = the first pixel).
void blend_bits_row(std::uint32_t* __restrict d, std::uint64_t bits, int width, Rgb ink) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i ink4 = _mm_set1_epi32(static_cast<int>(ink));
#endif
    for (; x + 8 <= width; x += 8) {
        const unsigned piece = static_cast<unsigned>(bits >> x) & 0xFFu;
        if (piece == 0) continue;
        const std::uint32_t* k = pixel_masks.m[piece];
#if defined(__SSE2__)
        for (int half = 0; half < 8; half += 4) {
            auto* p = reinterpret_cast<__m128i*>(d + x + half);
            const __m128i select = _mm_load_si128(reinterpret_cast<const __m128i*>(k + half));
            const __m128i old = _mm_loadu_si128(p);
            _mm_storeu_si128(p, _mm_or_si128(_mm_andnot_si128(select, old), _mm_and_si128(select, ink4)));
        }
#else
        for (int i = 0; i < 8; ++i) d[x + i] = (d[x + i] & ~k[i]) | (ink & k[i]);
#endif
    }
    for (; x < width; ++x)
        if (((bits >> x) & 1u) != 0) d[x] = ink;
}

// Whether a mask row has any ink; empty rows leave the surface unread.
bool row_has_ink(const std::uint8_t* m, int w) {
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        std::uint64_t chunk;
        std::memcpy(&chunk, m + x, 8);
        if (chunk != 0) return true;
    }
    for (; x < w; ++x) {
        if (m[x] != 0) return true;
    }
    return false;
}

// A pen is kept within this, so that no text and no glyph offset makes it overflow; a pen
// that far out draws nothing either way.
constexpr std::int64_t far_pen = std::int64_t{1} << 62;

// The pen moved on by one advance.
Pen64 advanced(Pen64 pen, int advance, int turns) {
    const auto kept = [](std::int64_t v) { return std::clamp(v, -far_pen, far_pen); };
    switch (turns) {
        case 1:
            return {pen.x, kept(pen.y - advance)};
        case 2:
            return {kept(pen.x - advance), pen.y};
        case 3:
            return {pen.x, kept(pen.y + advance)};
        default:
            return {kept(pen.x + advance), pen.y};
    }
}

}  // namespace

void Painter::draw_text(Point p, std::string_view sjis) {
    const Font& font = m_state.font ? *m_state.font : system_fixed_font_ref();
    const int turns = font.quarter_turns() & 3;
    const int height = font.cell_height();
    const bool opaque = m_state.back_mode == BackMode::opaque;
    const Rgb ink = m_state.text_colour & colour_bits;
    const Rgb back = m_state.back_colour & colour_bits;
    const Point origin = m_state.origin;
    Rect damage;
    Pen64 pen{p.x, p.y};

    for_each_character(sjis, [&](std::uint16_t code) {
        const Glyph& g = font.glyph(code);
        const std::int64_t left = pen.x + g.left;
        const std::int64_t top = pen.y + g.top;
        const Rect dev = g.width > 0 ? to_device_clipped(left, top, left + g.width, top + g.height) : Rect{};
        // Offset of the clipped area inside the mask: between 0 and the mask's size wherever
        // the area is not empty.
        const std::int64_t mx = dev.left - (left + origin.x);
        const std::int64_t my = dev.top - (top + origin.y);
        auto mask_row = [&](int y) {
            return g.mask.data() + static_cast<std::size_t>(my + y - dev.top) * g.width + mx;
        };
        const Edges64 c = turned_cell(pen, g.advance, height, turns);
        const Rect cell = opaque ? to_device_clipped(c.left, c.top, c.right, c.bottom) : Rect{};
        if (opaque && cell.intersect(dev) == dev) {
            // One pass: every pixel of the cell is written once, from the mask where it has one.
            for (int y = cell.top; y < cell.bottom; ++y) {
                std::uint32_t* d = m_surface->row(y);
                if (y < dev.top || y >= dev.bottom) {
                    std::fill(d + cell.left, d + cell.right, back);
                    continue;
                }
                std::fill(d + cell.left, d + dev.left, back);
                paint_mask_row(d + dev.left, mask_row(y), dev.width(), ink, back);
                std::fill(d + dev.right, d + cell.right, back);
            }
            damage = damage.unite(cell);
        } else {
            if (opaque) {
                for (int y = cell.top; y < cell.bottom; ++y) {
                    std::fill_n(m_surface->row(y) + cell.left, cell.width(), back);
                }
                damage = damage.unite(cell);
            }
            const int w = dev.width();
            if (!g.row_bits.empty() && mx == 0 && w == g.width && (w == 8 || w == 16)) {
                // The whole of a text cell's glyph: one or two pieces per row.
                const int stride = m_surface->width();
                std::uint32_t* d = m_surface->row(dev.top) + dev.left;
                const std::uint64_t* bits = g.row_bits.data() + my;
                for (int y = dev.top; y < dev.bottom; ++y, d += stride, ++bits) {
                    blend_piece(d, static_cast<unsigned>(*bits) & 0xFFu, ink);
                    if (w == 16) blend_piece(d + 8, static_cast<unsigned>(*bits >> 8) & 0xFFu, ink);
                }
            } else if (!g.row_bits.empty() && w > 0) {
                const std::uint64_t keep = w >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << w) - 1;
                for (int y = dev.top; y < dev.bottom; ++y) {
                    const std::uint64_t bits =
                        (g.row_bits[static_cast<std::size_t>(my + y - dev.top)] >> mx) & keep;
                    if (bits != 0) blend_bits_row(m_surface->row(y) + dev.left, bits, w, ink);
                }
            } else {
                for (int y = dev.top; y < dev.bottom; ++y) {
                    const std::uint8_t* m = mask_row(y);
                    if (row_has_ink(m, w)) blend_mask_row(m_surface->row(y) + dev.left, m, w, ink);
                }
            }
            damage = damage.unite(dev);
        }
        pen = advanced(pen, g.advance, turns);
    });
    m_surface->add_damage(damage);
}

namespace {

// Eight pixels of a cell row: ink where the piece has its bit, elsewhere the layer under the
// text (`under`) or, for opaque text, the back colour. No branches: a piece of 0 or 0xFF
// selects through the table like any other.
template <bool Opaque>
inline void compose_piece(std::uint32_t* __restrict d, const std::uint32_t* __restrict under, unsigned piece,
                          Rgb ink, Rgb back) {
    const std::uint32_t* k = pixel_masks.m[piece];
#if defined(__SSE2__)
    const auto load = [](const std::uint32_t* from) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    };
    const auto store = [](std::uint32_t* to, __m128i v) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
    };
    const __m128i ink4 = _mm_set1_epi32(static_cast<int>(ink));
    const __m128i lo = Opaque ? _mm_set1_epi32(static_cast<int>(back)) : load(under);
    const __m128i hi = Opaque ? lo : load(under + 4);
    const __m128i k_lo = _mm_load_si128(reinterpret_cast<const __m128i*>(k));
    const __m128i k_hi = _mm_load_si128(reinterpret_cast<const __m128i*>(k + 4));
    store(d, _mm_or_si128(_mm_andnot_si128(k_lo, lo), _mm_and_si128(k_lo, ink4)));
    store(d + 4, _mm_or_si128(_mm_andnot_si128(k_hi, hi), _mm_and_si128(k_hi, ink4)));
#else
    for (int i = 0; i < 8; ++i) d[i] = ((Opaque ? back : under[i]) & ~k[i]) | (ink & k[i]);
#endif
}

// A character placed in the cells: its rows of mask bits (glyph rows top to bottom of the
// cell, none for an empty glyph), their shift, its pen offset from the first cell and its
// width in 8-pixel pieces.
struct PlacedGlyph {
    const std::uint64_t* rows;
    int top;
    int bottom;
    int left;
    int x;
    int pieces;
};

// The cells of one character, row by row: the rows above and below the glyph show the layer
// (or the back colour), those of the glyph its bits over it. `Pieces` is the width in 8-pixel
// pieces, or 0 for any (p.pieces).
template <bool Opaque, int Pieces>
void compose_glyph(std::uint32_t* __restrict d, int d_stride, const std::uint32_t* __restrict s, int s_stride,
                   int height, const PlacedGlyph p, Rgb ink, Rgb back) {
    const int pieces = Pieces > 0 ? Pieces : p.pieces;
    // Placing the glyph made sure that 0 <= top <= bottom <= height.
    const int top = p.top;
    const int bottom = p.bottom;
    d += p.x;
    s += p.x;
    // One row: the pieces spelled out for the widths of text cells, a loop for the others.
    const auto row = [&](std::uint64_t bits) {
        if constexpr (Pieces == 1) {
            compose_piece<Opaque>(d, s, static_cast<unsigned>(bits) & 0xFFu, ink, back);
        } else if constexpr (Pieces == 2) {
            compose_piece<Opaque>(d, s, static_cast<unsigned>(bits) & 0xFFu, ink, back);
            compose_piece<Opaque>(d + 8, s + 8, static_cast<unsigned>(bits >> 8) & 0xFFu, ink, back);
        } else {
            for (int i = 0; i < pieces; ++i, bits >>= 8)
                compose_piece<Opaque>(d + 8 * i, s + 8 * i, static_cast<unsigned>(bits) & 0xFFu, ink, back);
        }
        d += d_stride;
        s += s_stride;
    };
    int y = 0;
    for (; y < top; ++y) row(0);
    const std::uint64_t* bits = p.rows;
    const int shift = p.left;
    if (shift == 0) {
        for (; y < bottom; ++y) row(*bits++);
    } else {
        for (; y < bottom; ++y) row(*bits++ << shift);
    }
    for (; y < height; ++y) row(0);
}

template <bool Opaque>
void compose_glyph_any(std::uint32_t* d, int d_stride, const std::uint32_t* s, int s_stride, int height,
                       const PlacedGlyph& p, Rgb ink, Rgb back) {
    switch (p.pieces) {
        case 1:
            compose_glyph<Opaque, 1>(d, d_stride, s, s_stride, height, p, ink, back);
            break;
        case 2:
            compose_glyph<Opaque, 2>(d, d_stride, s, s_stride, height, p, ink, back);
            break;
        default:
            compose_glyph<Opaque, 0>(d, d_stride, s, s_stride, height, p, ink, back);
            break;
    }
}

// A glyph as its character's cells place it, `x` pixels from the first cell.
inline PlacedGlyph placed_at(const Glyph& g, int x) {
    const bool ink = g.width > 0 && g.height > 0;
    return {ink ? g.row_bits.data() : nullptr,
            ink ? g.top : 0,
            ink ? g.top + g.height : 0,
            ink ? g.left : 0,
            x,
            g.advance / 8};
}

template <bool Opaque>
void compose_rows(Surface& target, const Rect& area, const Surface& under, Point from,
                  const Glyph* const* glyphs, int count, int text_width, Rgb ink, Rgb back) {
    std::uint32_t* d = target.row(area.top) + area.left;
    const std::uint32_t* s = under.row(from.y) + from.x;
    int x = 0;
    for (int k = 0; k < count; ++k) {
        compose_glyph_any<Opaque>(d, target.width(), s, under.width(), area.height(),
                                  placed_at(*glyphs[k], x), ink, back);
        x += glyphs[k]->advance;
    }
    const int rest = area.width() - text_width;
    if (rest <= 0) return;
    for (int y = 0; y < area.height(); ++y, d += target.width(), s += under.width())
        std::memcpy(d + text_width, s + text_width, static_cast<std::size_t>(rest) * sizeof(*d));
}

// The cells of one character from its glyph's cell rows: one loop over the rows, the
// `Pieces` 8-pixel pieces of a row spelled out.
template <bool Opaque, int Pieces>
void compose_cell(std::uint32_t* __restrict d, std::ptrdiff_t d_stride, const std::uint32_t* __restrict s,
                  std::ptrdiff_t s_stride, const std::uint16_t* rows, int height, Rgb ink, Rgb back) {
    for (int y = 0; y < height; ++y, d += d_stride, s += s_stride) {
        const unsigned bits = rows[y];
        compose_piece<Opaque>(d, s, bits & 0xFFu, ink, back);
        if constexpr (Pieces == 2) compose_piece<Opaque>(d + 8, s + 8, bits >> 8, ink, back);
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same with eight pixels in one register, where the processor has the wide operations:
// each piece is one select of the ink over the layer (or the back colour).
template <bool Opaque>
__attribute__((target("avx2"))) inline void compose_piece_wide(std::uint32_t* to, const std::uint32_t* from,
                                                               std::uint8_t piece, __m256i ink8,
                                                               __m256i back8) {
    const __m256i k = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(pixel_masks.m[piece]));
    const __m256i under = Opaque ? back8 : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(to), _mm256_blendv_epi8(under, ink8, k));
}

template <bool Opaque, int Pieces>
__attribute__((target("avx2"))) void compose_cell_wide(std::uint32_t* __restrict d, std::ptrdiff_t d_stride,
                                                       const std::uint32_t* __restrict s,
                                                       std::ptrdiff_t s_stride, const std::uint16_t* rows,
                                                       int height, Rgb ink, Rgb back) {
    const __m256i ink8 = _mm256_set1_epi32(static_cast<int>(ink));
    const __m256i back8 = _mm256_set1_epi32(static_cast<int>(back));
    // Two rows a step: the loop's own counting is then a smaller part of the work.
#pragma GCC unroll 2
    for (int y = 0; y < height; ++y, d += d_stride, s += s_stride) {
        const unsigned bits = rows[y];
        compose_piece_wide<Opaque>(d, s, static_cast<std::uint8_t>(bits), ink8, back8);
        if constexpr (Pieces == 2)
            compose_piece_wide<Opaque>(d + 8, s + 8, static_cast<std::uint8_t>(bits >> 8), ink8, back8);
    }
}

bool has_wide_selects() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}
const bool g_has_wide_selects = has_wide_selects();
bool g_wide_selects = g_has_wide_selects;
#define Z1O0_WIDE_SELECTS 1
#endif

template <bool Opaque>
inline void compose_cell_any(std::uint32_t* d, std::ptrdiff_t d_stride, const std::uint32_t* s,
                             std::ptrdiff_t s_stride, const Glyph& g, int height, Rgb ink, Rgb back) {
#if defined(Z1O0_WIDE_SELECTS)
    if (g_wide_selects) {
        if (g.advance == 8) {
            compose_cell_wide<Opaque, 1>(d, d_stride, s, s_stride, g.cell_rows.data(), height, ink, back);
        } else {
            compose_cell_wide<Opaque, 2>(d, d_stride, s, s_stride, g.cell_rows.data(), height, ink, back);
        }
        return;
    }
#endif
    if (g.advance == 8) {
        compose_cell<Opaque, 1>(d, d_stride, s, s_stride, g.cell_rows.data(), height, ink, back);
    } else {
        compose_cell<Opaque, 2>(d, d_stride, s, s_stride, g.cell_rows.data(), height, ink, back);
    }
}

// The cells of characters whose glyphs all have their cell rows, then what the text leaves
// of the cells from the layer.
template <bool Opaque>
void compose_cell_rows(Surface& target, const Rect& area, const Surface& under, Point from,
                       const Glyph* const* glyphs, int count, int text_width, Rgb ink, Rgb back) {
    const std::ptrdiff_t d_stride = target.width();
    const std::ptrdiff_t s_stride = under.width();
    const int height = area.height();
    std::uint32_t* const d0 = target.row(area.top) + area.left;
    const std::uint32_t* const s0 = under.row(from.y) + from.x;
    int x = 0;
    for (int k = 0; k < count; ++k) {
        compose_cell_any<Opaque>(d0 + x, d_stride, s0 + x, s_stride, *glyphs[k], height, ink, back);
        x += glyphs[k]->advance;
    }
    const int rest = area.width() - text_width;
    if (rest <= 0) return;
    std::uint32_t* d = d0;
    const std::uint32_t* s = s0;
    for (int y = 0; y < height; ++y, d += d_stride, s += s_stride)
        std::memcpy(d + text_width, s + text_width, static_cast<std::size_t>(rest) * sizeof(*d));
}

// The font's glyph of `code`, from its cache without a call when it was rendered before.
inline const Glyph& glyph_of(const Font& font, std::uint16_t code) {
    if (const GlyphCache* cache = font.glyph_cache()) {
        if (const Glyph* g = cache->cached(code)) return *g;
    }
    return font.glyph(code);
}

// The glyph of text that is one character filling the cells exactly, when its font's cache
// has rendered it with cell rows of the cells' height; otherwise null. Such a cache belongs to
// an upright font of that cell height (see GlyphCache).
const Glyph* filling_glyph(const TextCells& c, const Font& font, std::string_view sjis) {
    const GlyphCache* cache = font.glyph_cache();
    if (cache == nullptr) return nullptr;
    const auto* b = reinterpret_cast<const std::uint8_t*>(sjis.data());
    std::uint16_t code = 0;
    if (sjis.size() == 1 && !sjis::is_lead_byte(b[0])) {
        code = b[0];
    } else if (sjis.size() == 2 && sjis::is_lead_byte(b[0])) {
        code = static_cast<std::uint16_t>((b[0] << 8) | b[1]);
    } else {
        return nullptr;
    }
    const Glyph* g = cache->cached(code);
    if (g == nullptr || g->advance != c.cells * c.cell_width ||
        g->cell_rows.size() != static_cast<std::size_t>(c.cell_height))
        return nullptr;
    return g;
}

// compose_text_cells for any text, the cells already checked to lie inside.
[[gnu::noinline]] bool compose_any_text(Surface& target, const Rect& area, const Rect& from,
                                        const TextCells& c, const Font& font, std::string_view sjis) {
    if (font.quarter_turns() != 0 || font.cell_height() != c.cell_height) return false;
    const int width = area.width();

    // A row of the console holds at most this many characters.
    constexpr int most = 128;
    const Glyph* glyphs[most];
    int count = 0;
    int pen = 0;
    bool fits = true;
    // Whether every glyph has its cell rows for this height.
    bool cell_rows = true;
    for_each_character(sjis, [&](std::uint16_t code) {
        if (!fits) return;
        const Glyph& g = glyph_of(font, code);
        const int a = g.advance;
        const bool inside = g.width <= 0 || (!g.row_bits.empty() && g.left >= 0 && g.top >= 0 &&
                                             g.left + g.width <= a && g.top + g.height <= c.cell_height);
        if (count == most || a <= 0 || a % 8 != 0 || a > 64 || pen + a > width || !inside) {
            fits = false;
            return;
        }
        cell_rows = cell_rows && g.cell_rows.size() == static_cast<std::size_t>(c.cell_height);
        glyphs[count++] = &g;
        pen += a;
    });
    if (!fits) return false;

    const Rgb ink = c.ink & colour_bits;
    const Rgb back = c.back & colour_bits;
    const Point under_at{from.left, from.top};
    if (cell_rows) {
        if (c.opaque) {
            compose_cell_rows<true>(target, area, *c.under, under_at, glyphs, count, pen, ink, back);
        } else {
            compose_cell_rows<false>(target, area, *c.under, under_at, glyphs, count, pen, ink, back);
        }
    } else if (c.opaque) {
        compose_rows<true>(target, area, *c.under, under_at, glyphs, count, pen, ink, back);
    } else {
        compose_rows<false>(target, area, *c.under, under_at, glyphs, count, pen, ink, back);
    }
    target.add_damage_within(area);
    return true;
}

}  // namespace

bool use_wide_text_selects(bool on) {
#if defined(Z1O0_WIDE_SELECTS)
    const bool was = g_wide_selects;
    g_wide_selects = on && g_has_wide_selects;
    return was;
#else
    (void)on;
    return false;
#endif
}

bool compose_text_cells(Surface& target, const Rect& clip, const TextCells& c, const Font& font,
                        std::string_view sjis) {
    if (c.cells <= 0 || c.cell_width <= 0 || c.cell_height <= 0 || c.under == nullptr || c.under == &target)
        return false;
    // The cells' edges in 64 bits until they are known to lie inside: the cells of far text,
    // or too many of them, are left to the two steps.
    const std::int64_t width = std::int64_t{c.cells} * c.cell_width;
    const auto within = [&](const Rect& r, Point at) {
        return at.x >= r.left && at.y >= r.top && at.x + width <= r.right &&
               std::int64_t{at.y} + c.cell_height <= r.bottom;
    };
    if (!within(clip, c.at) || !within(target.bounds(), c.at) || !within(c.under->bounds(), c.under_at))
        return false;
    const int w = static_cast<int>(width);
    const Rect area{c.at.x, c.at.y, c.at.x + w, c.at.y + c.cell_height};
    const Rect from{c.under_at.x, c.under_at.y, c.under_at.x + w, c.under_at.y + c.cell_height};

    // The usual output, one character in its cells, without the general set-up.
    const Glyph* g = filling_glyph(c, font, sjis);
    if (g == nullptr) return compose_any_text(target, area, from, c, font, sjis);
    std::uint32_t* d = target.row(area.top) + area.left;
    const std::uint32_t* s = c.under->row(from.top) + from.left;
    const Rgb ink = c.ink & colour_bits;
    const Rgb back = c.back & colour_bits;
    if (c.opaque) {
        compose_cell_any<true>(d, target.width(), s, c.under->width(), *g, c.cell_height, ink, back);
    } else {
        compose_cell_any<false>(d, target.width(), s, c.under->width(), *g, c.cell_height, ink, back);
    }
    // The cells lie inside the target and are not empty (checked above).
    target.add_damage_within(area);
    return true;
}

Size Painter::text_extent(std::string_view sjis) const {
    const Font& font = m_state.font ? *m_state.font : system_fixed_font_ref();
    // Added up in 64 bits and kept to an int: no font's advances overflow it.
    std::int64_t width = 0;
    for_each_character(sjis, [&](std::uint16_t code) {
        width = std::clamp<std::int64_t>(width + font.glyph(code).advance, INT32_MIN, INT32_MAX);
    });
    return {static_cast<int>(width), font.cell_height()};
}

}  // namespace platform

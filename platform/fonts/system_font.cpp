// The fixed system font: 8x16rk for single bytes (JIS X 0201), jiskan16 for pairs (JIS X 0208),
// Unifont JP for the pairs jiskan16 lacks, all 16 pixels high in an 8 by 18 cell.

#include <cmath>
#include <optional>

#include "platform/base/sjis.h"
#include "platform/files/late_files.h"
#include "platform/fonts/font.h"
#include "platform/fonts/font_face.h"
#include "platform/fonts/glyph_cache.h"
#include "platform/fonts/glyph_transform.h"

namespace platform {

namespace {

constexpr int cell_w = 8;
constexpr int cell_h = 18;
constexpr int glyph_h = 16;
constexpr int glyph_top = 1;  // one blank row above the 16-pixel glyphs, one below

// Opens a bitmap font and selects its only charmap and strike, so that glyphs are found by
// the raw code the font is encoded in.
std::shared_ptr<FontFace> open_bitmap_face(const std::string& path) {
    auto face = FontFace::open(path);
    if (!face) return nullptr;
    FT_Face f = face->face();
    if (f->num_charmaps > 0) FT_Set_Charmap(f, f->charmaps[0]);
    if (f->num_fixed_sizes > 0) FT_Select_Size(f, 0);
    return face;
}

std::shared_ptr<FontFace> open_unifont(const std::string& path) {
    auto face = FontFace::open(path);
    if (!face) return nullptr;
    FT_Select_Charmap(face->face(), FT_ENCODING_UNICODE);
    FT_Set_Pixel_Sizes(face->face(), 0, glyph_h);
    return face;
}

// The printable single bytes: ASCII and the half-width katakana of JIS X 0201.
bool printable_single(std::uint16_t code) {
    return (code >= 0x21 && code <= 0x7E) || (code >= 0xA1 && code <= 0xDF);
}

class SystemFont final : public Font {
public:
    explicit SystemFont(const FontPaths& paths) {
        std::lock_guard lock(freetype_mutex());
        m_single = open_bitmap_face(paths.single_byte);
        m_double = open_bitmap_face(paths.double_byte);
        // Unifont is only needed for pairs jiskan16 lacks: opened on the first such pair.
        m_unifont_path = paths.unifont;
        m_glyph_cache = &m_cache;
    }

    int cell_height() const override { return cell_h; }
    int cell_width() const override { return cell_w; }

    const Glyph& glyph(std::uint16_t code) const override {
        return m_cache.get(code, [this](std::uint16_t c) {
            std::unique_lock lock(freetype_mutex());
            if (c < 0x100) return render_single(c);
            if (auto g = from_double_face(c)) return std::move(*g);
            if (!m_unifont_tried && sjis::to_code_point(c)) {
                // Unifont may be a file still to come: waited for without the lock, so that
                // the page runs meanwhile.
                lock.unlock();
                wait_for_file(m_unifont_path);
                lock.lock();
                if (!m_unifont_tried) {
                    m_unifont_tried = true;
                    m_unifont = open_unifont(m_unifont_path);
                }
            }
            return from_unifont(c);
        });
    }

private:
    // Renders the glyph at `index` into the face's slot; false when the face has none there.
    static bool load(FT_Face face, FT_UInt index) {
        if (index == 0) return false;
        return FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) == 0;
    }

    // The rendered glyph with its baseline `ascent` pixels below the top of the 16-pixel box.
    static Glyph from_face(FT_Face face, int ascent, int advance) {
        FT_GlyphSlot s = face->glyph;
        return glyph_from_slot(s, s->bitmap_left, glyph_top + ascent - s->bitmap_top, advance);
    }

    static int bitmap_ascent(FT_Face face) { return static_cast<int>(face->size->metrics.ascender >> 6); }

    Glyph render_single(std::uint16_t code) const {
        if (m_single) {
            FT_Face f = m_single->face();
            if (load(f, FT_Get_Char_Index(f, code))) return from_face(f, bitmap_ascent(f), cell_w);
            return blank_glyph(cell_w);
        }
        if (printable_single(code)) return box_glyph(0, glyph_top, cell_w, glyph_h, cell_w);
        return blank_glyph(cell_w);
    }

    // The pair from jiskan16, or nothing when it has none.
    std::optional<Glyph> from_double_face(std::uint16_t code) const {
        auto jis = sjis::to_jis(static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code & 0xFF));
        if (m_double && jis) {
            FT_Face f = m_double->face();
            if (load(f, FT_Get_Char_Index(f, *jis))) return from_face(f, bitmap_ascent(f), 2 * cell_w);
        }
        return std::nullopt;
    }

    // The pair from Unifont once it has been opened, or a box.
    Glyph from_unifont(std::uint16_t code) const {
        const int advance = 2 * cell_w;
        if (auto cp = sjis::to_code_point(code)) {
            if (m_unifont) {
                FT_Face f = m_unifont->face();
                if (load(f, FT_Get_Char_Index(f, *cp))) {
                    int ascent =
                        static_cast<int>(std::lround(double(f->ascender) * glyph_h / f->units_per_EM));
                    return from_face(f, ascent, advance);
                }
            }
        }
        return box_glyph(0, glyph_top, advance, glyph_h, advance);
    }

    std::shared_ptr<FontFace> m_single;
    std::shared_ptr<FontFace> m_double;
    std::string m_unifont_path;
    // Opened under freetype_mutex() on the first pair jiskan16 lacks.
    mutable std::shared_ptr<FontFace> m_unifont;
    mutable bool m_unifont_tried = false;
    GlyphCache m_cache{cell_h};
};

}  // namespace

std::shared_ptr<const Font> make_system_font(const FontPaths& paths) {
    return std::make_shared<SystemFont>(paths);
}

std::shared_ptr<const Font> system_fixed_font() {
    static const std::shared_ptr<const Font> font = make_system_font(FontPaths{});
    return font;
}

const Font& system_fixed_font_ref() {
    static const Font& font = *system_fixed_font();
    return font;
}

}  // namespace platform

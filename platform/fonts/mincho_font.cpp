// The Mincho face for enlarged text (IPA Mincho through FreeType, monochrome), and the scaled
// system font that stands in for it when the face is missing.

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <map>
#include <tuple>
#include <utility>

#include "platform/base/sjis.h"
#include "platform/files/late_files.h"
#include "platform/fonts/font.h"
#include "platform/fonts/font_face.h"
#include "platform/fonts/glyph_cache.h"
#include "platform/fonts/glyph_transform.h"

#include FT_SIZES_H

namespace platform {

namespace {

// Cells are kept to a size whose masks stay small enough to allocate.
constexpr int max_cell = 4096;

int clamp_cell(int v) {
    return std::clamp(v, 1, max_cell);
}

int advance_of(std::uint16_t code, int char_width) {
    return code < 0x100 ? char_width : 2 * char_width;
}

int normalised_escapement(int escapement) {
    return ((escapement % 3600) + 3600) % 3600;
}

bool is_quarter_turn(int escapement) {
    return escapement % 900 == 0;
}

FT_Fixed to_fixed(double v) {
    return static_cast<FT_Fixed>(std::lround(v * 65536.0));
}

// One face per file for the process; each font renders through its own size object on it.
// Call with freetype_mutex() held.
std::shared_ptr<FontFace> mincho_face(const std::string& path) {
    static auto& faces = *new std::map<std::string, std::shared_ptr<FontFace>>;  // never destroyed
    auto it = faces.find(path);
    if (it == faces.end()) it = faces.emplace(path, FontFace::open(path)).first;
    return it->second;
}

// The system font's glyphs enlarged by whole factors, for when the Mincho face is missing.
class ScaledFont final : public Font {
public:
    // `escapement` is in tenths of a degree, 0..3599.
    ScaledFont(std::shared_ptr<const Font> base, int char_width, int cell_height, int escapement)
        : m_base(std::move(base)),
          m_width(char_width),
          m_height(cell_height),
          m_escapement(escapement),
          m_turns(is_quarter_turn(escapement) ? escapement / 900 : 0),
          m_fx(std::max(1, char_width / m_base->cell_width())),
          m_fy(std::max(1, cell_height / m_base->cell_height())) {}

    int cell_height() const override { return m_height; }
    int cell_width() const override { return m_width; }
    int quarter_turns() const override { return m_turns; }
    int escapement() const override { return m_escapement; }

    const Glyph& glyph(std::uint16_t code) const override {
        return m_cache.get(code, [this](std::uint16_t c) {
            Glyph g = scaled(m_base->glyph(c), m_fx, m_fy);
            g.advance = advance_of(c, m_width);
            return is_quarter_turn(m_escapement) ? turned(g, m_turns) : rotated(g, m_escapement);
        });
    }

private:
    std::shared_ptr<const Font> m_base;
    int m_width;
    int m_height;
    int m_escapement;
    int m_turns;
    int m_fx;
    int m_fy;
    GlyphCache m_cache;
};

// Makes the font that draws what a stand-in face lacks once its late file will not come: the
// scaled system font, as without the file.
using MakeFallback = std::function<std::shared_ptr<const Font>()>;

class MinchoFont final : public Font {
public:
    // Call with freetype_mutex() held. `escapement` is in tenths of a degree, 0..3599. With a
    // `late_path`, `face` is the stand-in for the file there: a character it lacks waits for
    // that file and is drawn from it, or, should it not come, from `fallback`'s font.
    MinchoFont(std::shared_ptr<FontFace> face, int char_width, int cell_height, int escapement,
               std::string late_path = {}, MakeFallback fallback = {})
        : m_width(char_width),
          m_height(cell_height),
          m_escapement(escapement),
          m_turns(is_quarter_turn(escapement) ? escapement / 900 : 0),
          m_late_path(std::move(late_path)),
          m_make_fallback(std::move(fallback)) {
        set_face(std::move(face));
    }

    ~MinchoFont() override {
        std::lock_guard lock(freetype_mutex());
        FT_Done_Size(m_size);
    }

    int cell_height() const override { return m_height; }
    int cell_width() const override { return m_width; }
    int quarter_turns() const override { return m_turns; }
    int escapement() const override { return m_escapement; }

    const Glyph& glyph(std::uint16_t code) const override {
        return m_cache.get(code, [this](std::uint16_t c) {
            if (!m_late_path.empty() && !face_has(c)) take_late_face();
            if (m_fallback && !face_has(c)) return m_fallback->glyph(c);
            // Quarter turns rotate the upright bitmap, so they are exact; other angles turn
            // the outline.
            return is_quarter_turn(m_escapement) ? turned(render(c), m_turns) : render(c);
        });
    }

    // The face's own advance of a character and the height of its ascent plus descent at this
    // size, both rounded to pixels.
    CellSize natural_cell(std::uint16_t code) const {
        std::lock_guard lock(freetype_mutex());
        FT_Activate_Size(m_size);
        FT_Face f = m_face->face();
        CellSize c{m_width, m_height};
        auto cp = sjis::to_code_point(code);
        if (cp && FT_Load_Char(f, *cp, FT_LOAD_TARGET_MONO) == 0) {
            c.width = static_cast<int>(std::lround(f->glyph->linearHoriAdvance / 65536.0));
        }
        c.height = static_cast<int>(std::lround(m_height_units * f->size->metrics.y_scale / 65536.0 / 64.0));
        return c;
    }

private:
    // Takes `face` at this font's size. Call with freetype_mutex() held.
    void set_face(std::shared_ptr<FontFace> face) const {
        if (m_size != nullptr) FT_Done_Size(m_size);
        m_face = std::move(face);
        FT_Face f = m_face->face();
        FT_New_Size(f, &m_size);
        FT_Activate_Size(m_size);
        // Ascent and descent in font units, so that their sum fills the cell exactly; the
        // rounded metrics of the size would drift by a pixel at some heights.
        const double upem = f->units_per_EM > 0 ? f->units_per_EM : 2048;
        double units = double(f->ascender) - double(f->descender);
        if (units <= 0) units = upem;
        const double y_ppem = m_height * upem / units;
        const double x_ppem = 2.0 * m_width * upem / full_width_units(f, upem);
        FT_Set_Char_Size(f, std::lround(x_ppem * 64), std::lround(y_ppem * 64), 72, 72);
        m_baseline = static_cast<int>(std::lround(f->ascender * m_height / units));
        m_height_units = units;
    }

    // Whether the face has a glyph for `code`; a code with no character counts as had (it is
    // drawn blank or as a box whatever the face).
    bool face_has(std::uint16_t code) const {
        auto cp = sjis::to_code_point(code);
        if (!cp) return true;
        std::lock_guard lock(freetype_mutex());
        return FT_Get_Char_Index(m_face->face(), *cp) != 0;
    }

    // Waits for the late file the face stands in for (no FreeType lock is held meanwhile: the
    // page runs), then draws from it; should it not come, the fallback draws what the
    // stand-in lacks. Once either way.
    void take_late_face() const {
        const std::string path = std::exchange(m_late_path, {});
        const bool came = wait_for_file(path);
        std::shared_ptr<FontFace> full;
        {
            std::lock_guard lock(freetype_mutex());
            if (came) full = mincho_face(path);
            if (full) {
                set_face(std::move(full));
                return;
            }
        }
        if (m_make_fallback) m_fallback = m_make_fallback();
    }

    // Advance of a full-width character in font units: the ideographic space, or the em.
    static double full_width_units(FT_Face f, double upem) {
        FT_UInt index = FT_Get_Char_Index(f, 0x3000);
        if (index != 0 && FT_Load_Glyph(f, index, FT_LOAD_NO_SCALE) == 0 && f->glyph->advance.x > 0) {
            return double(f->glyph->advance.x);
        }
        return upem;
    }

    Glyph render(std::uint16_t code) const {
        const int advance = advance_of(code, m_width);
        std::lock_guard lock(freetype_mutex());
        FT_Activate_Size(m_size);
        FT_Face f = m_face->face();
        auto cp = sjis::to_code_point(code);
        FT_UInt index = cp ? FT_Get_Char_Index(f, *cp) : 0;
        const bool turning = !is_quarter_turn(m_escapement);
        if (index == 0) {
            // Control bytes and unassigned single bytes are blank; a pair no font has a box.
            if (code < 0x100) return blank_glyph(advance);
            const Glyph box = box_glyph(0, 0, advance, m_height, advance);
            return turning ? rotated(box, m_escapement) : box;
        }
        // The pen's origin on the baseline, relative to the text position, turns with the
        // cell; its whole pixels place the bitmap, its fraction shifts the outline.
        int origin_x = 0, origin_y = m_baseline;
        if (turning) {
            const Turn t = turn_of(m_escapement);
            const double ox = m_baseline * t.sin, oy = m_baseline * t.cos;
            origin_x = static_cast<int>(std::floor(ox));
            origin_y = static_cast<int>(std::floor(oy));
            // FreeType's y axis points up: a counter-clockwise turn and a shift upwards by
            // the negated fraction.
            FT_Matrix m{to_fixed(t.cos), to_fixed(-t.sin), to_fixed(t.sin), to_fixed(t.cos)};
            FT_Vector delta{std::lround((ox - origin_x) * 64), -std::lround((oy - origin_y) * 64)};
            FT_Set_Transform(f, &m, &delta);
        }
        const bool rendered = FT_Load_Glyph(f, index, FT_LOAD_TARGET_MONO) == 0 &&
                              FT_Render_Glyph(f->glyph, FT_RENDER_MODE_MONO) == 0;
        // The transform belongs to the face, which the other sizes share.
        if (turning) FT_Set_Transform(f, nullptr, nullptr);
        if (!rendered) return blank_glyph(advance);
        FT_GlyphSlot s = f->glyph;
        return glyph_from_slot(s, origin_x + s->bitmap_left, origin_y - s->bitmap_top, advance);
    }

    // The face and its size change once, when the late file it stands in for comes.
    mutable std::shared_ptr<FontFace> m_face;
    mutable FT_Size m_size = nullptr;
    int m_width;
    int m_height;
    int m_escapement;
    int m_turns;
    mutable int m_baseline = 0;
    mutable double m_height_units = 0;
    // The late file the face stands in for, until it is waited for; the font drawing what the
    // stand-in lacks once the file will not come. Both change under the cache's lock.
    mutable std::string m_late_path;
    MakeFallback m_make_fallback;
    mutable std::shared_ptr<const Font> m_fallback;
    GlyphCache m_cache;
};

using FontKey = std::tuple<int, int, int, std::string, std::string, std::string, std::string>;

// The fonts made last stay alive, so that text drawn again and again at the same size finds
// its glyphs cached even when the caller lets its font go between drawings.
std::shared_ptr<const Font> remembered(const FontKey& key, const auto& make) {
    // Never destroyed: fonts released at exit would need FreeType after its statics are gone.
    static auto& mutex = *new std::mutex;
    static auto& recent = *new std::deque<std::pair<FontKey, std::shared_ptr<const Font>>>;
    constexpr std::size_t keep = 16;
    std::lock_guard lock(mutex);
    for (const auto& [k, font] : recent) {
        if (k == key) return font;
    }
    auto font = make();
    recent.emplace_front(key, font);
    if (recent.size() > keep) recent.pop_back();
    return font;
}

}  // namespace

std::shared_ptr<const Font> make_mincho_font(int char_width, int cell_height, int quarter_turns,
                                             const FontPaths& paths) {
    return make_turned_mincho_font(char_width, cell_height, 900 * (quarter_turns % 4), paths);
}

std::shared_ptr<const Font> make_mincho_font(int char_width, int cell_height, int quarter_turns) {
    return make_mincho_font(char_width, cell_height, quarter_turns, FontPaths{});
}

std::shared_ptr<const Font> make_turned_mincho_font(int char_width, int cell_height, int escapement,
                                                    const FontPaths& paths) {
    const int w = clamp_cell(char_width);
    const int h = clamp_cell(cell_height);
    const int t = normalised_escapement(escapement);
    FontKey key{w, h, t, paths.mincho, paths.single_byte, paths.double_byte, paths.unifont};
    return remembered(key, [&]() -> std::shared_ptr<const Font> {
        auto scaled = [paths, w, h, t]() -> std::shared_ptr<const Font> {
            const bool standard = paths.single_byte == FontPaths{}.single_byte &&
                                  paths.double_byte == FontPaths{}.double_byte &&
                                  paths.unifont == FontPaths{}.unifont;
            return std::make_shared<ScaledFont>(standard ? system_fixed_font() : make_system_font(paths), w,
                                                h, t);
        };
        // A Mincho file still to come is not opened yet: its stand-in draws until a character
        // it lacks.
        const std::string stand_in = late_file_stand_in(paths.mincho);
        {
            std::lock_guard lock(freetype_mutex());
            if (!stand_in.empty()) {
                if (auto face = mincho_face(stand_in))
                    return std::make_shared<MinchoFont>(face, w, h, t, paths.mincho, scaled);
            }
            if (auto face = mincho_face(paths.mincho)) return std::make_shared<MinchoFont>(face, w, h, t);
        }
        return scaled();
    });
}

std::shared_ptr<const Font> make_turned_mincho_font(int char_width, int cell_height, int escapement) {
    return make_turned_mincho_font(char_width, cell_height, escapement, FontPaths{});
}

Step baseline_step(int advance, int escapement) {
    const Turn t = turn_of(escapement);
    return {advance * t.cos, -advance * t.sin};
}

CellSize mincho_base_cell() {
    // The system font's description carries both its width and its height, so the face is
    // measured at the system cell: IPA Mincho gives "." 8 by 18 there.
    static const CellSize cell = [] {
        auto font = make_mincho_font(8, 18, 0);
        if (auto* mincho = dynamic_cast<const MinchoFont*>(font.get())) return mincho->natural_cell('.');
        return CellSize{};
    }();
    return cell;
}

}  // namespace platform

// Fonts as the painter uses them: rendered glyphs, the system font and the scaled Mincho face.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class GlyphCache;

// One rendered character: a monochrome mask placed relative to the top-left corner of its
// character cell (the text position), and the advance along the baseline.
struct Glyph {
    int left = 0;   // offset of the mask from the cell's left edge
    int top = 0;    // offset of the mask from the cell's top edge
    int width = 0;  // mask size in pixels
    int height = 0;
    int advance = 0;  // pen advance in pixels (cell width, or twice it for double-byte characters)
    std::vector<std::uint8_t> mask;  // width * height bytes, 1 = ink
    // The mask again as one word per row (bit x = column x), for masks up to 64 wide; empty
    // for wider ones. The glyph cache fills it.
    std::vector<std::uint64_t> row_bits;
    // The whole character cell as one word per cell row (bit x = column x), the mask shifted
    // to its place and blank rows around it, for a glyph of advance 8 or 16 that lies inside
    // a cell of its font's height; empty otherwise. Filled by a glyph cache that knows the
    // cell height, so that text cells are composed in one row loop.
    std::vector<std::uint16_t> cell_rows;
};

// A font answers glyphs for Shift-JIS characters: a single byte (code < 0x100) or a
// double-byte pair (lead << 8 | trail). Glyphs are rendered once and cached.
// Escapement is applied by the font: a turned font returns masks that are already rotated,
// positioned relative to the text position with the baseline turned about it. For quarter
// turns the painter advances the pen along the turned baseline; a font turned between them
// reports no quarter turns, and its caller places the characters one by one along the
// baseline (see baseline_step), since the pen then moves by fractions of a pixel.
class Font {
public:
    virtual ~Font() = default;

    // Height of a character cell in pixels (18 for the system font).
    virtual int cell_height() const = 0;
    // Advance of a single-byte character (8 for the system font); double-byte ones take twice it.
    virtual int cell_width() const = 0;
    // Quarter turns counter-clockwise, 0..3; 0 for a font turned between the quarter turns.
    virtual int quarter_turns() const { return 0; }
    // The baseline's turn counter-clockwise in tenths of a degree, 0..3599.
    virtual int escapement() const { return 900 * quarter_turns(); }
    virtual const Glyph& glyph(std::uint16_t code) const = 0;

    // The cache that glyph() answers from, when the font keeps one: the drawing paths read a
    // glyph rendered before without a call.
    const GlyphCache* glyph_cache() const { return m_glyph_cache; }

protected:
    const GlyphCache* m_glyph_cache = nullptr;
};

// Where the font files are looked up; tests point these at missing files.
struct FontPaths {
    std::string single_byte = "/usr/share/fonts/X11/misc/8x16rk.pcf.gz";
    std::string double_byte = "/usr/share/fonts/X11/misc/jiskan16.pcf.gz";
    std::string unifont = "/usr/share/fonts/opentype/unifont/unifont_jp.otf";
    std::string mincho = "/usr/share/fonts/opentype/ipafont-mincho/ipam.ttf";
};

// The fixed system font: an 8 by 18 cell, 16-pixel glyphs from 8x16rk and jiskan16.
// A missing file never fails: the glyphs it would give are drawn as blank boxes, with one
// warning on standard error. The returned font lives for the process.
std::shared_ptr<const Font> system_fixed_font();
// The same font without a reference count to take, for the drawing paths.
const Font& system_fixed_font_ref();
std::shared_ptr<const Font> make_system_font(const FontPaths& paths);

// The Mincho face at a character cell of `char_width` (advance of a single-byte character)
// by `cell_height` pixels, monochrome, turned by `quarter_turns`. Without the Mincho file,
// the system font's glyphs scaled by the whole factors char_width / 8 and cell_height / 18
// stand in, with one warning on standard error.
std::shared_ptr<const Font> make_mincho_font(int char_width, int cell_height, int quarter_turns);
std::shared_ptr<const Font> make_mincho_font(int char_width, int cell_height, int quarter_turns,
                                             const FontPaths& paths);

// The Mincho face with its baseline and glyphs turned by `escapement` tenths of a degree
// counter-clockwise (any value; taken modulo 3600). Whole quarter turns give the font above,
// whose turned glyphs are exact rotations of the upright ones; other angles turn the face's
// outlines before they are rendered, or, without the Mincho file, resample the scaled
// system glyphs.
std::shared_ptr<const Font> make_turned_mincho_font(int char_width, int cell_height, int escapement);
std::shared_ptr<const Font> make_turned_mincho_font(int char_width, int cell_height, int escapement,
                                                    const FontPaths& paths);

// The offset from one character's text position to the next one's along a baseline turned
// by `escapement` tenths of a degree, for an advance of `advance` pixels (y grows downwards).
struct Step {
    double dx = 0;
    double dy = 0;
};
Step baseline_step(int advance, int escapement);

// Size of "." in the Mincho face at its natural cell for a nominal pixel size, as used to
// derive the base cell of enlarged text. Falls back to the system cell (8 by 18).
struct CellSize {
    int width = 8;
    int height = 18;
};
CellSize mincho_base_cell();

}  // namespace platform

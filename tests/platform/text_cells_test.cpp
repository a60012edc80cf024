// Text cells composed in one pass against the two steps they stand for: the cells copied from
// the layer under them, then the text drawn over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/font.h"
#include "platform/painter.h"
#include "platform/surface.h"
#include "platform/text_cells.h"

namespace {

using platform::BackMode;
using platform::Font;
using platform::Glyph;
using platform::Painter;
using platform::Point;
using platform::Rect;
using platform::Rgb;
using platform::Surface;
using platform::TextCells;

// Backgrounds that no text colour matches, different on the two layers.
Surface patterned(int w, int h, int seed) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.set_pixel(x, y, platform::rgb(x * 7 + seed, y * 13 + seed, (x ^ y) + seed));
    return s;
}

bool same_pixels(const Surface& a, const Surface& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + static_cast<std::size_t>(a.width()) * a.height(), b.data());
}

// The two steps, as the console took them before: copy, then text.
void two_steps(Surface& target, const Rect& clip, const TextCells& c, const std::shared_ptr<const Font>& font,
               const std::string& text) {
    Painter p(target);
    p.state().clip = clip;
    const Rect area{c.at.x, c.at.y, c.at.x + c.cells * c.cell_width, c.at.y + c.cell_height};
    p.copy_from(*c.under, area, c.under_at);
    p.state().font = font;
    p.state().text_colour = c.ink;
    p.state().back_colour = c.back;
    p.state().back_mode = c.opaque ? BackMode::opaque : BackMode::transparent;
    p.draw_text(c.at, text);
}

struct Case {
    const char* name;
    std::string text;
    int cells;
    Point at;
    bool one_pass;  // whether the system font's cells are composed in one pass
};

const Case cases[] = {
    {"one letter", "A", 1, {160, 18}, true},
    {"a word", "Hello, 98!", 10, {0, 0}, true},
    {"a double-byte character", "\x81\x9C", 2, {8, 18}, true},
    {"kana and kanji", "\x82\xA0\x83\x41\x88\x9F", 6, {24, 36}, true},
    {"mixed widths",
     "a\x81\x9C"
     "b\xB1\x82\xA0",
     7,
     {40, 18},
     true},
    {"blank and full block", " \x81\xA1\xFF", 4, {72, 18}, true},
    {"a cell more than the text", "X", 2, {96, 18}, true},
    {"a lead byte left over", "A\x82", 2, {120, 18}, true},
    {"nothing to draw, one cell", "", 1, {8, 0}, true},
    {"the last cells of the window", "ZZ", 2, {624, 36}, true},
    {"past the right edge", "ZZ", 2, {632, 36}, false},
    {"above the top", "Q", 1, {8, -1}, false},
    {"below the clip", "Q", 1, {8, 40}, false},
    {"text wider than the cells", "AB", 1, {8, 0}, false},
    {"no cells", "A", 0, {8, 0}, false},
};

void check_cases(const std::shared_ptr<const Font>& font, int cell_width, int cell_height,
                 bool expect_one_pass) {
    const Rect clip{0, 0, 640, 3 * cell_height};
    const Surface under = patterned(700, 4 * cell_height, 90);
    for (const Case& k : cases) {
        for (const bool opaque : {false, true}) {
            SCOPED_TRACE(std::string(k.name) + (opaque ? ", opaque" : ", transparent"));
            const Point at{k.at.x * cell_width / 8, k.at.y * cell_height / 18};
            const TextCells c{at,       k.cells,  cell_width, cell_height, &under, {at.x + 11, at.y + 5},
                              0xFFFF55, 0x0000AA, opaque};
            Surface one = patterned(640, 4 * cell_height, 3);
            Surface two = one;
            const bool composed = platform::compose_text_cells(one, clip, c, *font, k.text);
            if (expect_one_pass) {
                EXPECT_EQ(composed, k.one_pass);
            }
            if (!composed) {
                // Nothing written: the caller takes the two steps itself.
                EXPECT_TRUE(same_pixels(one, two));
                EXPECT_TRUE(one.damage().empty());
                continue;
            }
            two_steps(two, clip, c, font, k.text);
            EXPECT_TRUE(same_pixels(one, two));
            EXPECT_EQ(one.damage(), two.damage());
        }
    }
}

TEST(TextCells, SystemFontCellsMatchCopyThenText) {
    check_cases(platform::system_fixed_font(), 8, 18, true);
}

// A font whose glyphs may leave their cells: whatever it composes matches the two steps.
TEST(TextCells, ScaledFontCellsMatchCopyThenTextWhereComposed) {
    check_cases(platform::make_mincho_font(16, 36, 0), 16, 36, false);
}

TEST(TextCells, ATurnedFontOrAnotherHeightIsLeftToTheTwoSteps) {
    const Surface under = patterned(100, 40, 1);
    Surface target = patterned(100, 40, 2);
    const TextCells c{{0, 0}, 1, 8, 18, &under, {0, 0}, 0xFFFFFF, 0, false};
    EXPECT_FALSE(
        platform::compose_text_cells(target, target.bounds(), c, *platform::make_mincho_font(8, 18, 1), "A"));
    TextCells taller = c;
    taller.cell_height = 20;
    EXPECT_FALSE(
        platform::compose_text_cells(target, target.bounds(), taller, *platform::system_fixed_font(), "A"));
    TextCells same_surface = c;
    same_surface.under = &target;
    EXPECT_FALSE(platform::compose_text_cells(target, target.bounds(), same_surface,
                                              *platform::system_fixed_font(), "A"));
}

}  // namespace

// Text cells composed in one pass against the two steps they stand for: the cells copied from
// the layer under them, then the text drawn over them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/base/sjis.h"
#include "platform/draw/painter.h"
#include "platform/draw/surface.h"
#include "platform/draw/text_cells.h"
#include "platform/fonts/font.h"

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

// The system font's glyphs without their cache: every character goes the way of glyphs that
// have only their row bits.
class UncachedFont final : public Font {
public:
    explicit UncachedFont(std::shared_ptr<const Font> of) : m_of(std::move(of)) {}
    int cell_height() const override { return m_of->cell_height(); }
    int cell_width() const override { return m_of->cell_width(); }
    const Glyph& glyph(std::uint16_t code) const override {
        auto [it, added] = m_glyphs.try_emplace(code);
        if (added) {
            it->second = m_of->glyph(code);
            it->second.cell_rows.clear();
        }
        return it->second;
    }

private:
    std::shared_ptr<const Font> m_of;
    mutable std::map<std::uint16_t, Glyph> m_glyphs;
};

// Text of one character or a run, for every single byte and a spread of double-byte ones.
std::vector<std::string> every_character() {
    std::vector<std::string> texts;
    for (int b = 0; b < 256; ++b) {
        if (!platform::sjis::is_lead_byte(static_cast<std::uint8_t>(b)))
            texts.emplace_back(1, static_cast<char>(b));
    }
    for (const char* pair : {"\x81\x9C", "\x81\xA1", "\x82\xA0", "\x83\x41", "\x88\x9F", "\x93\xFA",
                             "\x9F\xFC", "\xE0\x40", "\xEA\xA4", "\x81\x40", "\xFC\xFC"})
        texts.emplace_back(pair);
    return texts;
}

// One character that fills its cells is composed straight from the glyph's cell rows once the
// font has it; the same text through a font without cell rows, in a run, and in the two steps
// leaves the same pixels and damage.
void check_every_character();

TEST(TextCells, OneCharacterLeavesWhatEveryOtherWayLeaves) {
    check_every_character();
}

// The same with the 4-pixel selects, which processors without the wide ones take.
TEST(TextCells, OneCharacterLeavesTheSameWithNarrowSelects) {
    const bool was = platform::use_wide_text_selects(false);
    check_every_character();
    platform::use_wide_text_selects(was);
}

void check_every_character() {
    const auto font = platform::system_fixed_font();
    const UncachedFont uncached(font);
    const Surface under = patterned(700, 72, 40);
    const Rect clip{0, 0, 640, 54};
    for (const std::string& text : every_character()) {
        const int cells = static_cast<int>(text.size());
        for (const bool opaque : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << "bytes " << std::hex << static_cast<int>(static_cast<std::uint8_t>(text[0]))
                         << ", " << (opaque ? "opaque" : "transparent"));
            const TextCells c{{48, 18}, cells, 8, 18, &under, {61, 23}, 0xFFFF55, 0x0000AA, opaque};
            font->glyph(text.size() == 1
                            ? static_cast<std::uint8_t>(text[0])
                            : static_cast<std::uint16_t>(static_cast<std::uint8_t>(text[0]) << 8 |
                                                         static_cast<std::uint8_t>(text[1])));
            const Surface start = patterned(640, 72, 5);
            Surface straight = start;
            Surface plain = start;
            Surface run = start;
            Surface two = start;
            ASSERT_TRUE(platform::compose_text_cells(straight, clip, c, *font, text));
            ASSERT_TRUE(platform::compose_text_cells(plain, clip, c, uncached, text));
            // The character after a blank, the blank's cell then put back by the two steps.
            TextCells wider = c;
            wider.at.x -= 8;
            wider.under_at.x -= 8;
            wider.cells += 1;
            ASSERT_TRUE(platform::compose_text_cells(run, clip, wider, *font, " " + text));
            two_steps(two, clip, c, font, text);
            EXPECT_TRUE(same_pixels(straight, two));
            EXPECT_TRUE(same_pixels(plain, two));
            EXPECT_EQ(straight.damage(), two.damage());
            EXPECT_EQ(plain.damage(), two.damage());
            two_steps(two, clip, wider, font, " " + text);
            EXPECT_TRUE(same_pixels(run, two));
        }
    }
}

// The cell rows of a glyph are its mask placed in the cell, with blank rows around it.
TEST(TextCells, CellRowsAreTheMaskInItsCell) {
    const auto font = platform::system_fixed_font();
    for (const std::string& text : every_character()) {
        const std::uint16_t code = text.size() == 1
                                       ? static_cast<std::uint8_t>(text[0])
                                       : static_cast<std::uint16_t>(static_cast<std::uint8_t>(text[0]) << 8 |
                                                                    static_cast<std::uint8_t>(text[1]));
        const Glyph& g = font->glyph(code);
        SCOPED_TRACE(code);
        ASSERT_EQ(g.cell_rows.size(), 18u);
        for (int y = 0; y < 18; ++y) {
            for (int x = 0; x < g.advance; ++x) {
                const bool in_mask =
                    x >= g.left && x < g.left + g.width && y >= g.top && y < g.top + g.height;
                const bool ink =
                    in_mask && g.mask[static_cast<std::size_t>(y - g.top) * g.width + (x - g.left)] != 0;
                EXPECT_EQ(((g.cell_rows[static_cast<std::size_t>(y)] >> x) & 1u) != 0, ink) << x << "," << y;
            }
        }
    }
    // A font of other cells keeps none: its glyphs go the general way.
    EXPECT_TRUE(platform::make_mincho_font(16, 36, 0)->glyph('A').cell_rows.empty());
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

// Cells whose edges or count lie beyond the int range, on the target or on the layer, are
// left to the two steps and write nothing.
TEST(TextCells, CellsBeyondTheIntsAreLeftToTheTwoSteps) {
    const Surface under = patterned(100, 40, 1);
    const Surface before = patterned(100, 40, 2);
    const TextCells near{{0, 0}, 1, 8, 18, &under, {0, 0}, 0xFFFFFF, 0, false};
    struct Far {
        const char* name;
        TextCells cells;
    };
    const auto with = [&](auto change) {
        TextCells c = near;
        change(c);
        return c;
    };
    const Far cases[] = {
        {"at the last int", with([](TextCells& c) {
             c.at = {INT32_MAX - 3, 0};
         })},
        {"below the last int", with([](TextCells& c) {
             c.at = {0, INT32_MAX - 3};
         })},
        {"layer at the last int", with([](TextCells& c) {
             c.under_at = {INT32_MAX - 3, INT32_MAX};
         })},
        {"layer at the first int", with([](TextCells& c) {
             c.under_at = {INT32_MIN, INT32_MIN};
         })},
        {"as many cells as the ints hold", with([](TextCells& c) { c.cells = INT32_MAX; })},
        {"cells as wide as the ints", with([](TextCells& c) { c.cell_width = INT32_MAX; })},
        {"cells as tall as the ints", with([](TextCells& c) { c.cell_height = INT32_MAX; })},
    };
    for (const Far& f : cases) {
        SCOPED_TRACE(f.name);
        Surface target = before;
        EXPECT_FALSE(platform::compose_text_cells(target, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
                                                  f.cells, *platform::system_fixed_font(), "A"));
        EXPECT_TRUE(same_pixels(target, before));
    }
}

}  // namespace

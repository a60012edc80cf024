/*
 * Paints short strings onto small in-memory surfaces and checks the result pixel by pixel against
 * an expectation computed from the coordinates. Most tests fill a surface with patterned(), draw
 * through text_painter() and compare with the masks that system_glyph() hands to ink_at(), so they
 * check placement, colours, clipping and damage rather than the shapes of the letters. Others draw
 * the same text in two ways and require equal surfaces. Strings are CP932 bytes, and the system
 * font's cells are 8 or 16 pixels wide and 18 high.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/draw/painter.h"
#include "platform/draw/surface.h"
#include "platform/fonts/font.h"
#include "support/image_compare.h"

namespace {

using platform::BackMode;
using platform::Font;
using platform::FontPaths;
using platform::Glyph;
using platform::Painter;
using platform::Point;
using platform::Rect;
using platform::Rgb;
using platform::Size;
using platform::Surface;

constexpr Rgb white = 0xFFFFFF;
constexpr Rgb black = 0x000000;
constexpr Rgb blue = 0x0000FF;

// Takes cell coordinates and shifts them by the glyph's left and top into its mask. Anything
// outside the mask counts as no ink, so a caller may ask about the whole cell.
bool ink_at(const Glyph& g, int x, int y) {
    const int mx = x - g.left, my = y - g.top;
    if (mx < 0 || my < 0 || mx >= g.width || my >= g.height) return false;
    return g.mask[static_cast<std::size_t>(my) * g.width + mx] != 0;
}

// A background that no text colour matches, so that every changed pixel shows.
Rgb pattern(int x, int y) {
    // A checkerboard: (0, 0) gives 0x203010 and (1, 0) gives 0x102030, so neither white nor blue
    // can be mistaken for it.
    return (x + y) % 2 ? 0x102030 : 0x203010;
}

Surface patterned(int w, int h) {
    Surface s(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) s.set_pixel(x, y, pattern(x, y));
    }
    return s;
}

// The font is left at the painter's default, which the comparisons with system_glyph() rely on.
// The painter draws on s itself, so s must outlive it.
Painter text_painter(Surface& s, BackMode mode) {
    Painter p(s);
    p.state().text_colour = white;
    p.state().back_colour = blue;
    p.state().back_mode = mode;
    return p;
}

// The code of a two-byte character is its lead byte shifted up by eight bits plus its trail byte:
// "\x81\x9C" is 0x819C.
const Glyph& system_glyph(std::uint16_t code) {
    return platform::system_fixed_font()->glyph(code);
}

TEST(TextDraw, ExtentsAreAdvancesByCellHeight) {
    struct Case {
        std::string text;
        Size extent;
    };
    // Widths add up per character: "A●B" is 8 + 16 + 8 = 32. The literal is split before the B
    // because a hex escape would otherwise take it in as another digit. Empty text still has the
    // height of a cell.
    const Case cases[] = {
        {".", {8, 18}},
        {"A", {8, 18}},
        {"\x81\x9C", {16, 18}},  // ●
        {"A\x81\x9C"
         "B",
         {32, 18}},
        {"A\x82", {8, 18}},  // a lead byte without its trail counts nothing
        {"", {0, 18}},
        {"\x8A\xC8 \x92\x50", {40, 18}},  // 簡 単
    };
    Surface s(1, 1);
    Painter p(s);
    for (const auto& c : cases) EXPECT_EQ(p.text_extent(c.text), c.extent) << c.text;
}

TEST(TextDraw, TransparentGlyphInkLandsInRowsOneToSixteen) {
    Surface s = patterned(8, 18);
    Painter p = text_painter(s, BackMode::transparent);
    p.draw_text({0, 0}, "A");
    const Glyph& a = system_glyph('A');
    EXPECT_TRUE(test_support::pixels_follow(
        s, [&](int x, int y) { return ink_at(a, x, y) ? white : pattern(x, y); }, "transparent-A"));
    // The cell is 18 rows high but the ink keeps to rows 1 to 16, so the first and last rows must
    // still show the pattern.
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(s.pixel(x, 0), pattern(x, 0));
        EXPECT_EQ(s.pixel(x, 17), pattern(x, 17));
    }
    // With an empty mask the comparison above would pass although nothing was drawn; counting the
    // ink rules that out.
    int ink = 0;
    for (int y = 1; y <= 16; ++y) {
        for (int x = 0; x < 8; ++x) ink += s.pixel(x, y) == white;
    }
    EXPECT_GT(ink, 10);
}

// The text starts at y = 1 on a surface of 20 rows, which leaves rows 0 and 19 outside the cells
// to show any fill that runs over.
TEST(TextDraw, OpaqueTextFillsTheWholeCell) {
    Surface s = patterned(24, 20);
    Painter p = text_painter(s, BackMode::opaque);
    p.draw_text({0, 1}, "A\x81\x9C");
    const Glyph& a = system_glyph('A');
    const Glyph& ball = system_glyph(0x819C);
    EXPECT_TRUE(test_support::pixels_follow(
        s,
        [&](int x, int y) {
            if (y < 1 || y >= 19) return pattern(x, y);
            if (x < 8) return ink_at(a, x, y - 1) ? white : blue;
            return ink_at(ball, x - 8, y - 1) ? white : blue;
        },
        "opaque-cells"));
}

// The same four characters are drawn in one call and in four calls placed by hand at 0, 8, 24 and
// 32. The byte 0xB1 is a character of its own, 8 pixels wide.
TEST(TextDraw, PenAdvancesByEachCharactersWidth) {
    Surface together = patterned(40, 18);
    Surface apart = patterned(40, 18);
    text_painter(together, BackMode::transparent)
        .draw_text({0, 0},
                   "A\x81\x9C"
                   "B\xB1");
    Painter p = text_painter(apart, BackMode::transparent);
    p.draw_text({0, 0}, "A");
    p.draw_text({8, 0}, "\x81\x9C");
    p.draw_text({24, 0}, "B");
    p.draw_text({32, 0}, "\xB1");
    EXPECT_TRUE(test_support::same_pixels(together, apart, "pen-advance"));
}

// Opaque mode makes this strict: a background cell painted for the lone lead byte would show as
// blue from x = 8 on.
TEST(TextDraw, TrailingLeadByteDrawsNothing) {
    Surface s = patterned(24, 18);
    Surface expected = patterned(24, 18);
    text_painter(s, BackMode::opaque).draw_text({0, 0}, "A\x82");
    text_painter(expected, BackMode::opaque).draw_text({0, 0}, "A");
    EXPECT_TRUE(test_support::same_pixels(s, expected, "trailing-lead"));
}

// If the xor operation reached the text, white and blue would be mixed with the pattern underneath
// and the two surfaces would differ.
TEST(TextDraw, RasterOperationDoesNotApplyToText) {
    Surface copied = patterned(16, 18);
    Surface xored = patterned(16, 18);
    text_painter(copied, BackMode::opaque).draw_text({0, 0}, "\x82\xA0");
    Painter p = text_painter(xored, BackMode::opaque);
    p.state().rop = platform::RasterOp::xor_pen;
    p.draw_text({0, 0}, "\x82\xA0");
    EXPECT_TRUE(test_support::same_pixels(xored, copied, "text-rop"));
}

TEST(TextDraw, ClippedByTheClipRectangleAndTheSurfaceThroughTheOrigin) {
    Surface s = patterned(20, 20);
    Painter p = text_painter(s, BackMode::opaque);
    // The origin moves the text from (-4, 0) to (-2, 1) on the surface, while the clip rectangle
    // is already in surface coordinates and is not moved.
    p.state().origin = {2, 1};
    p.state().clip = {4, 3, 12, 30};
    p.draw_text({-4, 0}, "\x81\x9C\x81\x9C");  // device x from -2 to 30
    const Glyph& ball = system_glyph(0x819C);
    EXPECT_TRUE(test_support::pixels_follow(
        s,
        [&](int x, int y) {
            if (x < 4 || x >= 12 || y < 3 || y >= 19) return pattern(x, y);
            // The cell starts at x = -2, so x = 4 shows glyph column 6 and x = 11 shows column 13.
            // The second character starts at 14, beyond the clip.
            const int gx = (x + 2) % 16, gy = y - 1;
            return ink_at(ball, gx, gy) ? white : blue;
        },
        "clipped"));
    // The clip reaches down to 30, but the cell ends at 1 + 18 = 19, and so does the damage. It is
    // not taken beforehand, so the value also requires that patterned() left none.
    EXPECT_EQ(s.damage(), (Rect{4, 3, 12, 19}));
}

TEST(TextDraw, DamageCoversTheInkOfTransparentText) {
    Surface s(40, 40);
    // Drops whatever damage the new surface may carry, so that what is read below comes from the
    // text.
    s.take_damage();
    Painter p = text_painter(s, BackMode::transparent);
    p.draw_text({5, 7}, "\x81\x9C");
    const Rect d = s.damage();
    EXPECT_FALSE(d.empty());
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (s.pixel(x, y) == white) {
                EXPECT_TRUE(d.contains({x, y})) << x << "," << y;
            }
        }
    }
    // The damage may be smaller than the cell but must lie inside it: 5 + 16 = 21 and 7 + 18 = 25.
    EXPECT_TRUE((Rect{5, 7, 21, 25}).intersect(d) == d);
}

// Covers text wholly to the left, wholly below, and starting exactly at x = 8, the first column
// past the right edge.
TEST(TextDraw, OffTheSurfaceDrawsNothing) {
    Surface s = patterned(8, 8);
    Surface untouched = patterned(8, 8);
    Painter p = text_painter(s, BackMode::opaque);
    p.draw_text({-100, 0}, "ABC");
    p.draw_text({0, 100}, "ABC");
    p.draw_text({8, 0}, "\x81\x9C");
    EXPECT_TRUE(test_support::same_pixels(s, untouched, "off-surface"));
}

TEST(TextDraw, MissingFontFilesDrawBoxes) {
    FontPaths paths;
    paths.single_byte = paths.double_byte = paths.unifont = paths.mincho = "/nonexistent/text-draw";
    // GoogleTest allows one stderr capture at a time, so each capture has to be ended by
    // GetCapturedStderr(); the captured text is dropped here.
    testing::internal::CaptureStderr();
    auto font = platform::make_system_font(paths);
    Surface s(24, 18, black);
    Painter p = text_painter(s, BackMode::transparent);
    p.state().font = font;
    p.draw_text({0, 0},
                "\x81\x9C"
                "A");
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(test_support::pixels_follow(
        s,
        [](int x, int y) {
            // The wide character's box spans columns 0 to 15 and the narrow one's 16 to 23, both
            // on rows 1 to 16, so two white columns meet at 15 and 16.
            const int right = x < 16 ? 15 : 23, left = x < 16 ? 0 : 16;
            const bool edge = y >= 1 && y <= 16 && (x == left || x == right || y == 1 || y == 16);
            return edge ? white : black;
        },
        "missing-boxes"));
}

TEST(TextDraw, TurnedTextRunsUpwardsFromTheStartPoint) {
    auto font = platform::make_mincho_font(8, 18, 1);
    const Point start{20, 60};
    Surface s(80, 80, black);
    Painter p = text_painter(s, BackMode::transparent);
    p.state().font = font;
    p.draw_text(start, "AB\x82\xDB");  // four cells of 8 along the turned baseline
    // The extent is measured along the baseline, 8 + 8 + 16 = 32 wide, and does not swap its sides
    // with the turn.
    EXPECT_EQ(p.text_extent("AB\x82\xDB"), (Size{32, 18}));
    // The start values are the opposite extremes, so the first ink pixel found replaces them.
    int ink = 0, highest = start.y, lowest = 0;
    for (int y = 0; y < 80; ++y) {
        for (int x = 0; x < 80; ++x) {
            if (s.pixel(x, y) != white) continue;
            ++ink;
            highest = std::min(highest, y);
            lowest = std::max(lowest, y);
            EXPECT_LT(y, start.y) << x << "," << y;
            EXPECT_GE(y, start.y - 32) << x << "," << y;
            EXPECT_GE(x, start.x) << x << "," << y;
            EXPECT_LT(x, start.x + 18) << x << "," << y;
        }
    }
    EXPECT_GT(ink, 0);
    EXPECT_GE(lowest, start.y - 8);    // "A" in the first cell, next to the start point
    EXPECT_LT(highest, start.y - 16);  // "ぽ" in the last two cells, furthest up
}

TEST(TextDraw, TurnedOpaqueCellsFollowTheBaseline) {
    struct Case {
        int turns;
        Rect cells;  // for 24 pixels of text at (40, 40), 18 high
    };
    // At one turn the sides swap and the text runs up from 40 to 40 - 24 = 16; at two it extends
    // left to 16 and up to 40 - 18 = 22; at three it runs down to 64.
    const Case cases[] = {
        {0, {40, 40, 64, 58}},
        {1, {40, 16, 58, 40}},
        {2, {16, 22, 40, 40}},
        {3, {22, 40, 40, 64}},
    };
    for (const auto& c : cases) {
        Surface s(80, 80, black);
        Painter p = text_painter(s, BackMode::opaque);
        p.state().font = platform::make_mincho_font(8, 18, c.turns);
        p.state().text_colour = blue;  // ink and cells alike
        p.draw_text({40, 40}, "A\x82\xDB");
        EXPECT_TRUE(test_support::pixels_follow(
            s,
            [&](int x, int y) {
                return c.cells.contains({x, y}) ? blue : black;
            },
            "turned-cells-" + std::to_string(c.turns)));
    }
}

TEST(TextDraw, ScaledStandInForMinchoGivesSixteenByThirtySixCells) {
    FontPaths paths;
    paths.mincho = "/nonexistent/text-draw/ipam.ttf";
    testing::internal::CaptureStderr();
    auto font = platform::make_mincho_font(16, 36, 0, paths);
    testing::internal::GetCapturedStderr();
    Surface s(48, 36, black);
    Painter p = text_painter(s, BackMode::opaque);
    p.state().font = font;
    EXPECT_EQ(p.text_extent("A"), (Size{16, 36}));
    EXPECT_EQ(p.text_extent("A\x81\x9C"), (Size{48, 36}));
    p.draw_text({0, 0}, "A\x81\x9C");
    const Glyph& a = system_glyph('A');
    const Glyph& ball = system_glyph(0x819C);
    EXPECT_TRUE(test_support::pixels_follow(
        s,
        [&](int x, int y) {
            // Each glyph pixel becomes a block of two by two, so halving the coordinates finds its
            // source: x = 18 in the wide cell is (18 - 16) / 2 = column 1.
            const bool ink = x < 16 ? ink_at(a, x / 2, y / 2) : ink_at(ball, (x - 16) / 2, y / 2);
            return ink ? white : blue;
        },
        "scaled-stand-in"));
}

}  // namespace

/*
 * Checks fonts by the glyphs they render, each a mask placed at (left, top) from the text
 * position; the helpers turn it into questions about ink at a pixel. The system font has a fixed
 * cell of 8 by 18 and falls back from its bitmap files to Unifont and then to boxes, while the
 * Mincho font takes a cell size and a turning angle and falls back to enlarged system glyphs.
 * Two-byte codes are Shift JIS characters and advance by two cells. Fonts and glyphs are cached,
 * which the tests see by comparing addresses, and the warnings about missing files are read from
 * captured stderr.
 */
#include "platform/fonts/font.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

using platform::CellSize;
using platform::Font;
using platform::FontPaths;
using platform::Glyph;

bool has_ink(const Glyph& g) {
    for (auto m : g.mask) {
        if (m != 0) return true;
    }
    return false;
}

// Whether the glyph has ink at (x, y) relative to the text position.
bool ink_at(const Glyph& g, int x, int y) {
    // Coordinates off the mask, negative ones included, count as blank, so callers may probe
    // beyond the glyph. With top = 1, row 0 gives my = -1 and no ink.
    const int mx = x - g.left, my = y - g.top;
    if (mx < 0 || my < 0 || mx >= g.width || my >= g.height) return false;
    // The mask is stored row by row, width entries to a row, and any nonzero entry is ink.
    return g.mask[static_cast<std::size_t>(my) * g.width + mx] != 0;
}

// A 1-pixel outline of the 16-pixel box of a cell `width` wide: what a missing glyph shows.
bool is_box(const Glyph& g, int width) {
    // All 18 rows are compared, so ink in row 0 or 17 or inside the outline fails as well as a gap
    // in the edge.
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < width; ++x) {
            const bool inside = y >= 1 && y <= 16;
            const bool edge = inside && (x == 0 || x == width - 1 || y == 1 || y == 16);
            if (ink_at(g, x, y) != edge) return false;
        }
    }
    return true;
}

// Each caller passes its own tag: a missing file is reported once even when two fonts ask for it,
// so a path shared between tests could leave one of them without its message.
FontPaths missing_paths(const std::string& tag) {
    FontPaths p;
    p.single_byte = "/nonexistent/" + tag + "/8x16rk.pcf.gz";
    p.double_byte = "/nonexistent/" + tag + "/jiskan16.pcf.gz";
    p.unifont = "/nonexistent/" + tag + "/unifont_jp.otf";
    p.mincho = "/nonexistent/" + tag + "/ipam.ttf";
    return p;
}

TEST(SystemFont, CellIsEightByEighteen) {
    auto font = platform::system_fixed_font();
    EXPECT_EQ(font->cell_width(), 8);
    EXPECT_EQ(font->cell_height(), 18);
    EXPECT_EQ(font->quarter_turns(), 0);
}

TEST(SystemFont, GlyphBoxesAndAdvances) {
    // The box is the whole bitmap and not the extent of the ink: '.' is 8 by 16 just like 'A'.
    struct Case {
        std::uint16_t code;
        int left, top, width, height, advance;
    };
    // The 16-pixel bitmaps of 8x16rk and jiskan16 sit one row below the cell top.
    const Case cases[] = {
        {'A', 0, 1, 8, 16, 8},      {'.', 0, 1, 8, 16, 8},      {0x5C, 0, 1, 8, 16, 8},
        {0xB1, 0, 1, 8, 16, 8},     {0x819C, 0, 1, 16, 16, 16},  // ●
        {0x82A0, 0, 1, 16, 16, 16},                              // あ
        {0x8A48, 0, 1, 16, 16, 16},                              // 簡
    };
    auto font = platform::system_fixed_font();
    for (const auto& c : cases) {
        const Glyph& g = font->glyph(c.code);
        EXPECT_EQ(g.left, c.left) << std::hex << c.code;
        EXPECT_EQ(g.top, c.top) << std::hex << c.code;
        EXPECT_EQ(g.width, c.width) << std::hex << c.code;
        EXPECT_EQ(g.height, c.height) << std::hex << c.code;
        EXPECT_EQ(g.advance, c.advance) << std::hex << c.code;
        EXPECT_TRUE(has_ink(g)) << std::hex << c.code;
    }
}

TEST(SystemFont, BallIsARoundDiscInTheMiddleOfItsCells) {
    const Glyph& g = platform::system_fixed_font()->glyph(0x819C);
    EXPECT_TRUE(ink_at(g, 8, 9));
    EXPECT_TRUE(ink_at(g, 1, 9));
    EXPECT_FALSE(ink_at(g, 0, 1));  // a corner of the box stays blank
    EXPECT_FALSE(ink_at(g, 15, 16));
    for (int x = 0; x < 16; ++x) {
        EXPECT_FALSE(ink_at(g, x, 0));
        EXPECT_FALSE(ink_at(g, x, 17));
    }
}

TEST(SystemFont, YenSignOfTheBitmapFontIsNotABackslash) {
    // 8x16rk is JIS X 0201: its 0x5C has a horizontal bar, a backslash has none.
    const Glyph& g = platform::system_fixed_font()->glyph(0x5C);
    // The widest row decides: a slanted stroke puts few pixels in any one row, while the bar of
    // the yen sign fills at least 5 of the 8.
    int widest = 0;
    for (int y = 0; y < 18; ++y) {
        int n = 0;
        for (int x = 0; x < 8; ++x) n += ink_at(g, x, y);
        widest = std::max(widest, n);
    }
    EXPECT_GE(widest, 5);
}

TEST(SystemFont, PairsJiskanLacksComeFromUnifont) {
    auto font = platform::system_fixed_font();
    for (std::uint16_t code : {0x8740, 0x875F, 0xFA40, 0xED40}) {  // ①, ㍉, ⅰ, 纊
        const Glyph& g = font->glyph(code);
        EXPECT_EQ(g.advance, 16) << std::hex << code;
        EXPECT_TRUE(has_ink(g)) << std::hex << code;
        // A box has ink and the right advance too, so this is the check that shows a real glyph
        // was found.
        EXPECT_FALSE(is_box(g, 16)) << std::hex << code;
        // Ink is limited to rows 1 to 16, where the bitmap fonts have theirs; top + height is the
        // row after the last, hence 17.
        EXPECT_GE(g.top, 1);
        EXPECT_LE(g.top + g.height, 17);
    }
}

TEST(SystemFont, CodesNoFontHasAreBoxes) {
    auto font = platform::system_fixed_font();
    EXPECT_TRUE(is_box(font->glyph(0xF040), 16));  // the user-defined area
    // A second byte starts at 0x40 in Shift JIS, so 0x20 cannot complete the pair; the box is two
    // cells wide all the same.
    EXPECT_TRUE(is_box(font->glyph(0x8120), 16));  // not a pair at all
}

TEST(SystemFont, BlankAndControlBytesHaveNoInk) {
    auto font = platform::system_fixed_font();
    for (std::uint16_t code : {0x20, 0x00}) {
        EXPECT_FALSE(has_ink(font->glyph(code))) << code;
        EXPECT_EQ(font->glyph(code).advance, 8);
    }
}

TEST(SystemFont, GlyphsAreRenderedOnce) {
    auto font = platform::system_fixed_font();
    EXPECT_EQ(&font->glyph(0x82DB), &font->glyph(0x82DB));
    EXPECT_EQ(&font->glyph('Z'), &font->glyph('Z'));
}

TEST(SystemFont, MissingFilesGiveBoxesAndOneWarningEach) {
    const FontPaths paths = missing_paths("system");
    testing::internal::CaptureStderr();
    auto font = platform::make_system_font(paths);
    // A second font over the same paths, so that a warning repeated for each font would show up.
    auto again = platform::make_system_font(paths);
    EXPECT_TRUE(is_box(font->glyph('A'), 8));
    EXPECT_TRUE(is_box(font->glyph(0x819C), 16));
    EXPECT_TRUE(is_box(again->glyph(0x8740), 16));  // Unifont is missing too
    EXPECT_FALSE(has_ink(font->glyph(' ')));
    const std::string err = testing::internal::GetCapturedStderr();
    for (const std::string& path : {paths.single_byte, paths.double_byte, paths.unifont}) {
        const auto first = err.find(path);
        EXPECT_NE(first, std::string::npos) << err;
        // The search resumes just past the first hit, so a second warning for the path fails. If
        // there was no hit, npos + 1 wraps to 0 and this search finds nothing either.
        EXPECT_EQ(err.find(path, first + 1), std::string::npos) << err;
    }
}

TEST(MinchoFont, BaseCellIsTheDotAtTheSystemCell) {
    const CellSize cell = platform::mincho_base_cell();
    EXPECT_EQ(cell.width, 8);
    EXPECT_EQ(cell.height, 18);
}

TEST(MinchoFont, LargeGlyphHasInkInsideItsCells) {
    // Three times the base cell of 8 by 18, so a two-byte glyph has 48 by 54 pixels to stay
    // within.
    auto font = platform::make_mincho_font(24, 54, 0);
    EXPECT_EQ(font->cell_width(), 24);
    EXPECT_EQ(font->cell_height(), 54);
    const Glyph& po = font->glyph(0x82DB);  // ぽ
    EXPECT_EQ(po.advance, 48);
    EXPECT_TRUE(has_ink(po));
    EXPECT_GE(po.left, 0);
    EXPECT_GE(po.top, 0);
    EXPECT_LE(po.left + po.width, 48);
    EXPECT_LE(po.top + po.height, 54);
    // Big enough to be the face's own outline, not a scaled 16-pixel bitmap.
    EXPECT_GT(po.height, 36);
    EXPECT_EQ(font->glyph('A').advance, 24);
}

TEST(MinchoFont, AscentAndDescentFillTheCell) {
    // "g" reaches below the baseline, "|" nearly from top to bottom: at every height the
    // ink stays in the cell.
    for (int h : {18, 36, 54, 19, 37}) {
        auto font = platform::make_mincho_font(h / 2, h, 0);
        for (std::uint16_t code : {0x67, 0x41, 0x7C, 0x82DB, 0x8ABD}) {
            const Glyph& g = font->glyph(code);
            EXPECT_GE(g.top, 0) << h << " " << code;
            EXPECT_LE(g.top + g.height, h) << h << " " << code;
        }
    }
}

// Quarter turns move pixels exactly: ink at (x, y) of the upright glyph is found where the
// turn takes that pixel about the text position.
TEST(MinchoFont, TurnedGlyphsAreExactRotations) {
    auto upright = platform::make_mincho_font(16, 36, 0);
    for (int turns = 1; turns < 4; ++turns) {
        auto turned = platform::make_mincho_font(16, 36, turns);
        EXPECT_EQ(turned->quarter_turns(), turns);
        for (std::uint16_t code : {0x41, 0x82DB, 0xF040}) {  // 0xF040: the face has no glyph, a box
            const Glyph& u = upright->glyph(code);
            const Glyph& t = turned->glyph(code);
            EXPECT_EQ(t.advance, u.advance);
            int ink = 0;
            // The scan reaches two pixels beyond the 32 by 36 double cell on each side, to catch
            // ink just outside it.
            for (int y = -2; y < 38; ++y) {
                for (int x = -2; x < 34; ++x) {
                    int tx = 0, ty = 0;
                    // A pixel covers the square from x to x + 1, so a negated coordinate needs the
                    // extra - 1. The pixel (0, 0) goes to (0, -1) after one turn, to (-1, -1)
                    // after two and to (-1, 0) after three.
                    switch (turns) {
                        case 1:
                            tx = y, ty = -x - 1;
                            break;
                        case 2:
                            tx = -x - 1, ty = -y - 1;
                            break;
                        default:
                            tx = -y - 1, ty = x;
                            break;
                    }
                    ASSERT_EQ(ink_at(u, x, y), ink_at(t, tx, ty))
                        << turns << " " << code << " " << x << "," << y;
                    ink += ink_at(u, x, y);
                }
            }
            // Two blank glyphs would pass the comparison above, so some ink is required.
            EXPECT_GT(ink, 0);
        }
    }
}

// The centre of a glyph's ink relative to the text position, and how many pixels it has.
struct Ink {
    double x = 0;
    double y = 0;
    int count = 0;
};

Ink ink_of(const Glyph& g) {
    Ink ink;
    for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
            if (g.mask[static_cast<std::size_t>(y) * g.width + x] == 0) continue;
            // Adding 0.5 takes the pixel's centre, so turned positions can be compared without the
            // - 1 that whole pixels need.
            ink.x += g.left + x + 0.5;
            ink.y += g.top + y + 0.5;
            ++ink.count;
        }
    }
    // A blank glyph skips the division and keeps its centre at (0, 0), which is why
    // expect_turned_ink asserts the count first.
    if (ink.count > 0) ink.x /= ink.count, ink.y /= ink.count;
    return ink;
}

// Between the quarter turns the glyph is the upright one turned about the text position:
// its ink keeps its amount, and its centre is the upright centre turned by the angle
// (counter-clockwise on the screen, where y grows downwards).
void expect_turned_ink(const Font& upright, const Font& turned, int escapement, std::uint16_t code) {
    // The escapement is in tenths of a degree: 1800 is a half turn, and 450 becomes pi / 4.
    const double a = escapement * std::numbers::pi / 1800.0;
    const Ink u = ink_of(upright.glyph(code));
    const Ink t = ink_of(turned.glyph(code));
    ASSERT_GT(u.count, 0) << code;
    // A slanted outline covers a slightly different number of pixels, so an eighth is allowed: 80
    // may become 70 to 90.
    EXPECT_NEAR(t.count, u.count, u.count / 8.0) << escapement << " " << code;
    // At 900 the cosine is 0 and the sine 1, so a centre at (10, 4) moves to (4, -10), from the
    // right of the text position to above it. The slack of one pixel absorbs the rounding to the
    // grid.
    EXPECT_NEAR(t.x, u.x * std::cos(a) + u.y * std::sin(a), 1.0) << escapement << " " << code;
    EXPECT_NEAR(t.y, -u.x * std::sin(a) + u.y * std::cos(a), 1.0) << escapement << " " << code;
    EXPECT_EQ(turned.glyph(code).advance, upright.glyph(code).advance);
}

TEST(MinchoFont, BetweenQuarterTurnsTheOutlineIsTurned) {
    auto upright = platform::make_mincho_font(16, 36, 0);
    // These are tenths of a degree too: 90 is 9 degrees, and a quarter turn would be 900.
    for (int e : {450, 225, 1350, 2250, 3150, 90}) {
        auto turned = platform::make_turned_mincho_font(16, 36, e);
        EXPECT_EQ(turned->escapement(), e);
        // Between the quarter turns only escapement() tells the angle; quarter_turns() reads 0 as
        // for an upright font.
        EXPECT_EQ(turned->quarter_turns(), 0);
        for (std::uint16_t code : {0x41, 0x82DB, 0x8A48}) expect_turned_ink(*upright, *turned, e, code);
        // The one stroke of "一" lies along the turned baseline.
        const Glyph& bar = turned->glyph(0x88EA);
        const Ink c = ink_of(bar);
        // Second moments of the ink about its centre; from them follows the direction in which the
        // stroke is longest.
        double xx = 0, yy = 0, xy = 0;
        for (int y = 0; y < bar.height; ++y) {
            for (int x = 0; x < bar.width; ++x) {
                if (bar.mask[static_cast<std::size_t>(y) * bar.width + x] == 0) continue;
                const double dx = bar.left + x + 0.5 - c.x, dy = bar.top + y + 0.5 - c.y;
                xx += dx * dx, yy += dy * dy, xy += dx * dy;
            }
        }
        // The axis of the ink, measured counter-clockwise on the screen, modulo a half turn.
        const double axis = -0.5 * std::atan2(2 * xy, xx - yy) * 1800.0 / std::numbers::pi;
        // An axis has no front end, so e and e + 1800 look alike and remainder folds the
        // difference into -900 to 900. An axis of 440 for e = 2250 differs by -1810, which folds
        // to -10 and lies within the 3 degrees allowed.
        EXPECT_NEAR(std::remainder(axis - e, 1800.0), 0.0, 30.0) << e;
    }
    // A glyph is rendered once for its angle.
    auto turned = platform::make_turned_mincho_font(16, 36, 450);
    EXPECT_EQ(&turned->glyph(0x82DB), &turned->glyph(0x82DB));
    // Angles are reduced by whole turns before the cache is asked, so 4050 finds the font of 450,
    // yet 451 gets a font of its own.
    EXPECT_EQ(turned.get(), platform::make_turned_mincho_font(16, 36, 450 + 3600).get());
    EXPECT_NE(turned.get(), platform::make_turned_mincho_font(16, 36, 451).get());
}

TEST(MinchoFont, WholeQuarterTurnsKeepTheExactRotation) {
    for (int turns = 0; turns < 4; ++turns) {
        auto exact = platform::make_mincho_font(16, 36, turns);
        EXPECT_EQ(platform::make_turned_mincho_font(16, 36, 900 * turns).get(), exact.get()) << turns;
        // Negative angles are reduced as well: for one turn, 900 - 3600 = -2700 must find the font
        // that make_mincho_font returned.
        EXPECT_EQ(platform::make_turned_mincho_font(16, 36, 900 * turns - 3600).get(), exact.get()) << turns;
        EXPECT_EQ(exact->escapement(), 900 * turns);
    }
}

TEST(MinchoFont, BaselineStepsFollowTheEscapement) {
    // The step is the advance times the cosine, and minus the advance times the sine as y grows
    // downwards. For 20 at 300, or 30 degrees, that is 20 * 0.8660 = 17.3205 and -20 * 0.5 = -10.
    const struct {
        int advance;
        int escapement;
        double dx, dy;
    } cases[] = {
        {32, 0, 32, 0},
        {32, 900, 0, -32},
        {32, 1800, -32, 0},
        {32, 2700, 0, 32},
        {16, 450, 11.3137, -11.3137},
        {16, 1350, -11.3137, -11.3137},
        {20, 300, 17.3205, -10},
        {20, 3300, 17.3205, 10},
    };
    for (const auto& c : cases) {
        const platform::Step step = platform::baseline_step(c.advance, c.escapement);
        EXPECT_NEAR(step.dx, c.dx, 1e-4) << c.escapement;
        EXPECT_NEAR(step.dy, c.dy, 1e-4) << c.escapement;
    }
    // The quarter turns are exact, with no rounding left over.
    EXPECT_EQ(platform::baseline_step(32, 900).dx, 0.0);
    // A double cannot hold pi / 2 exactly and its cosine comes out near 6e-17, so a plain cosine
    // would fail the exact check of dx above.
    EXPECT_EQ(platform::baseline_step(32, 2700).dy, 32.0);
}

TEST(MinchoFont, MissingFaceTurnsTheScaledGlyphsBetweenQuarterTurns) {
    // Only the Mincho path is replaced, so the system bitmaps can still stand in for the face.
    FontPaths paths;
    paths.mincho = "/nonexistent/turned/ipam.ttf";
    testing::internal::CaptureStderr();
    auto upright = platform::make_mincho_font(16, 36, 0, paths);
    for (int e : {450, 1350, 3000}) {
        auto turned = platform::make_turned_mincho_font(16, 36, e, paths);
        EXPECT_EQ(turned->escapement(), e);
        for (std::uint16_t code : {0x41, 0x819C}) expect_turned_ink(*upright, *turned, e, code);
    }
    // Ends the capture and drops the text, as the warning is counted in the test of the scaled
    // glyphs.
    testing::internal::GetCapturedStderr();
}

TEST(MinchoFont, SameSizeGivesTheSameCachedFont) {
    auto a = platform::make_mincho_font(16, 36, 0);
    auto b = platform::make_mincho_font(16, 36, 0);
    // Both pointers are still held, so equal addresses mean one shared font; the line after shows
    // that the turns belong to the cache key.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), platform::make_mincho_font(16, 36, 1).get());
}

TEST(MinchoFont, MissingFaceScalesTheSystemFontByWholeFactors) {
    FontPaths paths;
    paths.mincho = "/nonexistent/scaled/ipam.ttf";
    testing::internal::CaptureStderr();
    auto font = platform::make_mincho_font(16, 36, 0, paths);
    auto sys = platform::system_fixed_font();
    EXPECT_EQ(font->cell_width(), 16);
    EXPECT_EQ(font->cell_height(), 36);
    for (std::uint16_t code : {0x41, 0x819C}) {
        const Glyph& big = font->glyph(code);
        const Glyph& small = sys->glyph(code);
        EXPECT_EQ(big.advance, 2 * small.advance);
        for (int y = 0; y < 36; ++y) {
            for (int x = 0; x < 2 * small.advance; ++x) {
                // The factor is 36 / 18 = 2, so each system pixel becomes a block of 2 by 2; x = 4
                // and x = 5 both look at column 2.
                ASSERT_EQ(ink_at(big, x, y), ink_at(small, x / 2, y / 2)) << code << " " << x << "," << y;
            }
        }
    }
    // Another size needs a new font but the same missing file, which must not be reported again.
    platform::make_mincho_font(24, 54, 0, paths)->glyph('A');
    const std::string err = testing::internal::GetCapturedStderr();
    const auto first = err.find(paths.mincho);
    EXPECT_NE(first, std::string::npos);
    EXPECT_EQ(err.find(paths.mincho, first + 1), std::string::npos) << err;
}

TEST(MinchoFont, EverythingMissingStillDrawsBoxes) {
    testing::internal::CaptureStderr();
    auto font = platform::make_mincho_font(16, 36, 0, missing_paths("mincho"));
    const Glyph& g = font->glyph(0x819C);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(g.advance, 32);
    // At factor 2 the box covers columns 0 to 31 and rows 2 to 33, so this and the next probe are
    // opposite corners, and (16, 18) lies in the hollow middle.
    EXPECT_TRUE(ink_at(g, 0, 2));
    EXPECT_TRUE(ink_at(g, 31, 33));
    EXPECT_FALSE(ink_at(g, 16, 18));
}

}  // namespace

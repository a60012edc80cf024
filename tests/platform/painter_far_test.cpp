// Shapes given anywhere in the int range, and origins that bring far shapes back into view,
// draw exactly the pixels of the surface they cover; nothing on the way overflows (the
// sanitizer build stops on that).
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "fuzz/painter_fuzz_checks.h"
#include "platform/draw/hatch.h"
#include "platform/draw/painter.h"
#include "platform/fonts/font.h"
#include "support/image_compare.h"

namespace {

using platform::BackMode;
using platform::BrushKind;
using platform::Hatch;
using platform::Painter;
using platform::PenStyle;
using platform::Point;
using platform::Rect;
using platform::Rgb;
using platform::Surface;

// The ends of the range, where adding an origin, taking a width or negating would overflow an int.
constexpr int lowest = INT32_MIN;
constexpr int highest = INT32_MAX;
// Small enough to check pixel by pixel, and wide enough to show two full dash periods of 24.
constexpr int surface_width = 64;
constexpr int surface_height = 16;

constexpr Rgb ink = 0x00FF00;
constexpr Rgb inside_colour = 0x0000FF;
constexpr Rgb gap = 0xFFFFFF;  // the back colour, in the gaps of opaque dashes

// What the surface holds before a shape: no shape's colour, and every pixel its own.
Rgb pattern(int x, int y) {
    // At most 63 * 3 = 189 and 15 * 11 = 165, so both fit a byte and together tell x and y apart.
    // The last part is 0x40 or 0x41, while ink, inside_colour and gap consist of 00 and FF bytes
    // only, so no pixel can pass for a drawn one.
    return platform::rgb(x * 3, y * 11, 0x40 | ((x + y) & 1));
}

Surface patterned() {
    Surface s(surface_width, surface_height);
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) s.set_pixel(x, y, pattern(x, y));
    return s;
}

// A one-pixel ink pen, a brush of the inside colour, opaque gaps of the back colour.
Painter painter_on(Surface& s) {
    // The painter draws into s, so s must outlive it. A case that wants another pen, brush or
    // origin changes this state before it draws.
    Painter p(s);
    p.state().pen = {ink, PenStyle::solid, 1};
    p.state().brush = {BrushKind::solid, inside_colour, Hatch::horizontal};
    p.state().back_colour = gap;
    p.state().back_mode = BackMode::opaque;
    return p;
}

// Whether a dash of the standard dash pen (18 on, 6 off) covers the k-th pixel of its path.
bool dash_on(std::int64_t k) {
    // k must not be negative, as the remainder would then be negative and always count as on. It
    // is 64 bits wide because paths here run to several thousand million pixels.
    return k % 24 < 18;
}

// The exact line's pixels on the surface, for a segment given in device coordinates.
std::vector<Point> exact_segment(std::int64_t ax, std::int64_t ay, std::int64_t bx, std::int64_t by) {
    // Only the part inside the surface is returned, so a segment of any length gives a short list.
    return painter_fuzz::exact_segment(ax, ay, bx, by, {0, 0, surface_width, surface_height});
}

// A plain search is enough, as the lists hold only pixels of one line on a small surface.
bool in(const std::vector<Point>& pixels, int x, int y) {
    for (const Point& p : pixels)
        if (p.x == x && p.y == y) return true;
    return false;
}

struct RuleCase {
    const char* name;
    // Gets a painter set up by painter_on over a patterned surface.
    std::function<void(Painter&)> draw;
    // The colour of each pixel afterwards: pattern(x, y) where nothing lands.
    std::function<Rgb(int x, int y)> expected;
};

TEST(PainterFarTest, FarShapesCoverExactlyTheirPixels) {
    // Static so that the lambdas without a capture can use it.
    static const Surface source = patterned();
    // A far box with the standard dash pen: its top edge runs from its left corner, its bottom
    // edge back from its right one, after the right edge.
    constexpr std::int64_t box_left = -2000000001;
    // The width is 4000000001, more than an int holds, so the positions along the outline are
    // worked out in 64 bits.
    constexpr std::int64_t box_right = 2000000000;
    constexpr std::int64_t box_width = box_right - box_left;
    // exact_segment wants device coordinates, so the origin {5, -7} of the case below is already
    // added here.
    const std::vector<Point> steep =
        exact_segment(-1000000007 + 5, -2000000000 - 7, 1000000009 + 5, 2000000000 - 7);
    const std::vector<Point> shallow = exact_segment(-2000000000, -1000000003, 2000000000, 1000000013);

    // Makes sure that the lines really cross the surface; with empty lists the two line cases
    // would expect an untouched pattern. The shallow line, for example, enters near (0, 5) and
    // leaves near x = 20.
    ASSERT_GT(steep.size(), 8u);
    ASSERT_GT(shallow.size(), 15u);

    const RuleCase cases[] = {
        {"fill of every int, origin scrolled",
         [](Painter& p) {
             // Adding this origin to the lowest int would wrap round to a large positive edge, and
             // the fill would vanish.
             p.state().origin = {-8, -3};
             p.fill_rect({lowest, lowest, highest, highest}, {BrushKind::solid, inside_colour});
         },
         [](int, int) { return inside_colour; }},
        {"filled box of every int, origin scrolled",
         [](Painter& p) {
             // The outline lies far outside the surface, so only the inside colour shows.
             p.state().origin = {-8, -3};
             p.draw_rectangle({lowest, lowest, highest, highest});
         },
         [](int, int) { return inside_colour; }},
        {"box at the last ints, brought in by the origin",
         [](Painter& p) {
             // Brings highest - 96 to 4 and highest - 80 to 20. Right and bottom are exclusive, so
             // the outline's last column is 19 and its last row 9.
             p.state().origin = {-(highest - 100), 0};
             p.draw_rectangle({highest - 96, 2, highest - 80, 10});
         },
         [](int x, int y) {
             if (x < 4 || x >= 20 || y < 2 || y >= 10) return pattern(x, y);
             return x == 4 || x == 19 || y == 2 || y == 9 ? ink : inside_colour;
         }},
        {"box at the first ints, brought in by the origin",
         [](Painter& p) {
             // lowest + highest is -1, so lowest + 3 lands on 2 and lowest + 19 on 18.
             p.state().origin = {highest, 0};
             p.draw_rectangle({lowest + 3, 2, lowest + 19, 10});
         },
         [](int x, int y) {
             if (x < 2 || x >= 18 || y < 2 || y >= 10) return pattern(x, y);
             return x == 2 || x == 17 || y == 2 || y == 9 ? ink : inside_colour;
         }},
        {"wide pen box wider than the ints",
         [](Painter& p) {
             // Three pixels centred on the edge rows 3 and 11 cover 2 to 4 and 10 to 12, which
             // leaves rows 5 to 9 for the inside.
             p.state().pen.width = 3;
             p.draw_rectangle({-2000000000, 3, 2000000000, 12});
         },
         [](int x, int y) {
             if ((y >= 2 && y <= 4) || (y >= 10 && y <= 12)) return ink;
             return y > 4 && y < 10 ? inside_colour : pattern(x, y);
         }},
        {"dashed outline of a far box",
         [](Painter& p) {
             p.state().pen.style = PenStyle::dash;
             // Without a brush the rows between the edges must keep the pattern.
             p.state().brush.kind = BrushKind::none;
             p.draw_rectangle({static_cast<int>(box_left), 2, static_cast<int>(box_right), 12});
         },
         [=](int x, int y) {
             // The dashes count from the left corner, far outside. At x = 0 the position is
             // 2000000001, which is 9 in the period of 24, so ink; at x = 9 it is 18 and the gap
             // begins.
             if (y == 2) return dash_on(x - box_left) ? ink : gap;
             // The path has run along the top, then 9 steps down the right edge, and comes back
             // leftwards. At x = 0 the position is 6000000008, which is 8 in the period, so ink;
             // at x = 9 it is 23, a gap.
             if (y == 11) return dash_on((box_width - 1) + (12 - 2 - 1) + (box_right - 1 - x)) ? ink : gap;
             return pattern(x, y);
         }},
        {"dashed line from far left",
         [](Painter& p) {
             p.state().pen.style = PenStyle::dash;
             const Point points[] = {{static_cast<int>(box_left), 5}, {static_cast<int>(box_right), 5}};
             p.draw_polyline(points);
         },
         [=](int x, int y) { return y == 5 ? (dash_on(x - box_left) ? ink : gap) : pattern(x, y); }},
        {"line across every int",
         [](Painter& p) {
             // Both differences are 2^32 - 1, beyond an int. The slope is exactly 1, so the line
             // passes through the pixels with x equal to y.
             const Point points[] = {{lowest, lowest}, {highest, highest}};
             p.draw_polyline(points);
         },
         [](int x, int y) { return x == y ? ink : pattern(x, y); }},
        {"steep line from far above, origin moved",
         [](Painter& p) {
             p.state().origin = {5, -7};
             const Point points[] = {{-1000000007, -2000000000}, {1000000009, 2000000000}};
             p.draw_polyline(points);
         },
         [=](int x, int y) { return in(steep, x, y) ? ink : pattern(x, y); }},
        {"shallow line from far left",
         [](Painter& p) {
             const Point points[] = {{-2000000000, -1000000003}, {2000000000, 1000000013}};
             p.draw_polyline(points);
         },
         [=](int x, int y) { return in(shallow, x, y) ? ink : pattern(x, y); }},
        {"line at the last ints, brought in by the origin",
         [](Painter& p) {
             // The ends land on x = 0 and x = 30. The last point of a line is not drawn, so ink
             // stops at x = 29.
             p.state().origin = {-(highest - 40), 0};
             const Point points[] = {{highest - 40, 3}, {highest - 10, 3}};
             p.draw_polyline(points);
         },
         [](int x, int y) { return y == 3 && x < 30 ? ink : pattern(x, y); }},
        {"pen as wide as the ints",
         [](Painter& p) {
             // Half of this width reaches far beyond the surface on each side, so even a line of
             // ten pixels covers it all.
             p.state().pen.width = highest;
             const Point points[] = {{0, 0}, {10, 0}};
             p.draw_polyline(points);
         },
         [](int, int) { return ink; }},
        {"box with a pen as wide as the ints",
         [](Painter& p) {
             p.state().pen.width = highest;
             // The box is a single pixel, and its outline covers the inside as well, so no inside
             // colour is left.
             p.draw_rectangle({30, 5, 31, 6});
         },
         [](int, int) { return ink; }},
        {"wide pen line across every int",
         [](Painter& p) {
             // Centred on row 8, five pixels wide: rows 6 to 10.
             p.state().pen.width = 5;
             const Point points[] = {{lowest, 8}, {highest, 8}};
             p.draw_polyline(points);
         },
         [](int x, int y) { return y >= 6 && y <= 10 ? ink : pattern(x, y); }},
        {"copy to a destination from the first int, origin moved",
         [](Painter& p) {
             p.state().origin = {5, 0};
             // Surface column x is x - 5 before the origin, and its source column is (x - 5) -
             // lowest + (lowest + 2) = x - 3. Columns 0 to 2 would read left of the source and
             // stay as they were.
             p.copy_from(source, {lowest, 0, highest, surface_height}, {lowest + 2, 0});
         },
         [](int x, int y) { return x >= 3 ? pattern(x - 3, y) : pattern(x, y); }},
        {"copy to a destination of every int",
         [](Painter& p) {
             // The destination starts one column later than the source point, so column x takes
             // source column x - 1, and column 0 has none.
             p.copy_from(source, {lowest + 1, lowest, highest, highest}, {lowest, lowest});
         },
         [](int x, int y) { return x > 0 ? pattern(x - 1, y) : pattern(x, y); }},
        {"scroll by the farthest moves",
         [](Painter& p) {
             const Rect all{0, 0, surface_width, surface_height};
             // Each move is longer than the surface, so no pixel has a source inside it and
             // nothing changes. lowest also has no positive counterpart in an int, which matters
             // to code that negates a move.
             p.scroll(all, highest, 0);
             p.scroll(all, 0, lowest);
             p.scroll(all, lowest, highest);
         },
         [](int x, int y) { return pattern(x, y); }},
        {"hatched box of every int, origin moved",
         [](Painter& p) {
             // The hatch is fixed to the surface and not to the origin, so the expected colour
             // uses plain x and y. The lowest bit of a row is its leftmost pixel, and the row
             // repeats every 8.
             p.state().origin = {-3, -5};
             p.state().pen.style = PenStyle::none;
             p.state().brush = {BrushKind::hatch, ink, Hatch::diagonal_cross};
             p.state().back_mode = BackMode::transparent;
             p.draw_rectangle({lowest, lowest, highest, highest});
         },
         [](int x, int y) {
             return ((platform::hatch_row(Hatch::diagonal_cross, y) >> (x & 7)) & 1u) != 0 ? ink
                                                                                           : pattern(x, y);
         }},
        {"text running past the last int",
         [](Painter& p) {
             // Starts 20 pixels before the last int, so the later characters lie beyond it. None
             // of them may wrap round onto the surface.
             p.draw_text({highest - 20, 0}, "ABCDEFGH");
         },
         [](int x, int y) { return pattern(x, y); }},
        {"turned text running past the first int",
         [](Painter& p) {
             p.state().font = platform::make_mincho_font(8, 18, 2);
             p.draw_text({lowest + 20, 8}, "ABCDEFGH");
         },
         [](int x, int y) { return pattern(x, y); }},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new surface and painter for each case, so that neither pixels nor state carry over.
        Surface s = patterned();
        Painter p = painter_on(s);
        c.draw(p);
        EXPECT_TRUE(test_support::pixels_follow(s, c.expected, c.name));
    }
}

struct PairCase {
    const char* name;
    // Both draw with painters set up alike; far uses extreme coordinates with an origin that
    // undoes them, near uses small ones.
    std::function<void(Painter&)> far;
    std::function<void(Painter&)> near;
};

// A shape moved far out by its coordinates and back by the origin lands on the pixels it
// lands on near the origin.
TEST(PainterFarTest, FarShapesBroughtBackByTheOriginDrawAsNearOnes) {
    // Made once and shared by the two turned text lambdas, which therefore capture by reference.
    const auto font = platform::make_mincho_font(8, 18, 2);
    const PairCase cases[] = {
        {"text at the last ints",
         [](Painter& p) {
             p.state().origin = {-(highest - 12), 0};
             p.draw_text({highest - 12, 0}, "AB");
         },
         [](Painter& p) {
             p.draw_text({0, 0}, "AB");
         }},
        {"opaque text at the last ints",
         [](Painter& p) {
             p.state().origin = {-(highest - 30), -(highest - 1)};
             // Lands on {5, 1} after the origin, while the text's lower rows lie beyond the last
             // int before it. The literal is split because a B right after \x9C would be read as
             // part of the hex escape.
             p.draw_text({highest - 25, highest},
                         "A\x81\x9C"
                         "B");
         },
         [](Painter& p) {
             p.draw_text({5, 1},
                         "A\x81\x9C"
                         "B");
         }},
        {"turned text from the first ints",
         [&](Painter& p) {
             p.state().font = font;
             // lowest + 50 + highest - 9 is 40, the x of the near text.
             p.state().origin = {highest - 9, 0};
             p.draw_text({lowest + 50, 10}, "ABCDEFGH");
         },
         [&](Painter& p) {
             p.state().font = font;
             p.draw_text({40, 10}, "ABCDEFGH");
         }},
        {"wide line at the last ints",
         [](Painter& p) {
             p.state().pen.width = 3;
             // Moves highest - 60 to 4 and highest - 5 to 59, the ends of the near line.
             p.state().origin = {-(highest - 64), 0};
             const Point points[] = {{highest - 60, 2}, {highest - 5, 13}};
             p.draw_polyline(points);
         },
         [](Painter& p) {
             p.state().pen.width = 3;
             const Point points[] = {{4, 2}, {59, 13}};
             p.draw_polyline(points);
         }},
        {"dashed polyline at the last ints",
         [](Painter& p) {
             p.state().pen.style = PenStyle::dash_dot;
             // Puts the last int at x = 63 and y = 15, the corner of the surface. The second point
             // sits exactly there, and the third goes back to (23, 13).
             p.state().origin = {-(highest - 63), -(highest - 15)};
             const Point points[] = {
                 {highest - 63, highest - 15}, {highest, highest}, {highest - 40, highest - 2}};
             p.draw_polyline(points);
         },
         [](Painter& p) {
             p.state().pen.style = PenStyle::dash_dot;
             const Point points[] = {{0, 0}, {63, 15}, {23, 13}};
             p.draw_polyline(points);
         }},
        {"dashed box at the last ints",
         [](Painter& p) {
             p.state().pen.style = PenStyle::dot;
             p.state().origin = {-(highest - 63), 0};
             // The right edge is the last int itself, which is exclusive and becomes 63; the left
             // one becomes 3.
             p.draw_rectangle({highest - 60, 1, highest, 15});
         },
         [](Painter& p) {
             p.state().pen.style = PenStyle::dot;
             p.draw_rectangle({3, 1, 63, 15});
         }},
        {"hatched box at the first ints",
         [](Painter& p) {
             p.state().brush = {BrushKind::hatch, ink, Hatch::cross};
             // Each coordinate moves by lowest + highest = -1, so lowest + 3 becomes 2 and lowest
             // + 15 becomes 14. The hatch agrees because it follows the surface.
             p.state().origin = {highest, highest};
             p.draw_rectangle({lowest + 3, lowest + 2, lowest + 40, lowest + 15});
         },
         [](Painter& p) {
             p.state().brush = {BrushKind::hatch, ink, Hatch::cross};
             p.draw_rectangle({2, 1, 39, 14});
         }},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        Surface far = patterned();
        Painter pf = painter_on(far);
        c.far(pf);
        Surface near = patterned();
        Painter pn = painter_on(near);
        c.near(pn);
        // Two surfaces on which nothing was drawn would also be equal, so the near drawing has to
        // have left damage.
        ASSERT_FALSE(near.damage().empty());
        EXPECT_TRUE(test_support::same_pixels(far, near, c.name));
        // The damage decides what gets presented, so a far shape must report the same area and not
        // only set the same pixels.
        EXPECT_EQ(far.damage(), near.damage());
    }
}

// The fuzz target's checks over a fixed set of inputs, so that every build of the tests (the
// sanitizer one too) runs them: nothing outside the clip or the damage changes, shapes moved
// out and brought back by the origin draw the same, lines draw their exact pixels.
TEST(PainterFarTest, FuzzChecksHoldForFixedInputs) {
    // The fixed seed repeats the run. The standard fixes the engine's numbers but not how the
    // distributions map them, so another standard library may produce other inputs.
    std::mt19937 random(20270102);
    std::uniform_int_distribution<int> length(8, 160);
    // An int distribution, because the standard does not allow one over an 8-bit type.
    std::uniform_int_distribution<int> byte(0, 255);
    painter_fuzz::Reached reached;
    for (int n = 0; n < 10000; ++n) {
        std::vector<std::uint8_t> input(static_cast<std::size_t>(length(random)));
        // Most bytes near coordinates or the ends of the range, as coordinates read them (other
        // fields take any byte).
        for (auto& b : input) {
            const int k = byte(random);
            // Of 256 values, 160 give 16 to 79, 40 give 0 to 15, 24 give 88 to 111, and the last
            // 32 draw a new byte from the whole range. For example, k = 100 gives 16 + 36 = 52 and
            // k = 210 gives 80 + 18 = 98.
            b = static_cast<std::uint8_t>(k < 160   ? 16 + k % 64
                                          : k < 200 ? k % 16
                                          : k < 224 ? 80 + k % 48
                                                    : byte(random));
        }
        std::string failure;
        // Stops at the first failing input and names its number; reached adds up over all inputs.
        ASSERT_TRUE(painter_fuzz::drive(input, failure, &reached)) << "input " << n << ": " << failure;
    }
    // Every kind of shape was tried, and each check met shapes that drew something.
    for (int kind = 0; kind < painter_fuzz::Shape::kinds; ++kind)
        EXPECT_GT(reached.shapes[kind], 1000) << kind;
    // Guards against checks that pass because nothing was drawn. A change to the byte mix above or
    // to how inputs are read can push these counts below their bounds.
    EXPECT_GT(reached.drew, 1000);
    EXPECT_GT(reached.moved, 5000);
    EXPECT_GT(reached.lines, 1000);
}

}  // namespace

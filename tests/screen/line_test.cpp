/*
 * Draws with rt::line_draw inside a RuntimeHarness run and reads the result back from two
 * surfaces, the window picture and the bitmap. Small cases check single pixels or compare a
 * surface with a rule that gives the colour for each x and y. Screen state such as pen style, fill
 * style and last point is set straight on the harness before a statement or read after it. A
 * longer table draws each filled box twice from the same start, once with line_direct_paths off
 * and once with it on, and requires equal pixels, damage and last point. The closing tests cover
 * statements that raise an error.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/raise.h"
#include "core/run_context.h"
#include "screen.h"
#include "screen/graphic_statements.h"
#include "screen/screen_test_support.h"
#include "support/image_compare.h"

namespace {

using namespace screen_test;
using platform::Rgb;
using platform::rgb;

// As a style argument this makes the statement use pen_style from the screen state. As an
// operation it gives the plain pen colour, the same result as operation 0.
constexpr std::uint16_t dflt = 65535;
// The mask tells line_draw which arguments count. Without line_first the line starts at the last
// point, and without line_colour the pen is graph_rgb, whatever values are passed in those places.
constexpr std::uint16_t points_and_colour = rt::line_first | rt::line_second | rt::line_colour;

// LINE (x1, y1)-(x2, y2), colour, shape with the game's arguments.
void line(float x1, float y1, float x2, float y2, std::uint16_t colour, std::uint16_t shape = rt::shape_line,
          std::uint16_t style = dflt, std::uint16_t op = dflt) {
    // Both step flags are 0, so the points are absolute. The fill colour is passed as 0 but not
    // marked as given, so a filled box is filled with the line colour.
    rt::line_draw(0, 0, x1, y1, 0, x2, y2, op, colour, shape, 0, style, points_and_colour);
}

// Both layers follow the rule.
::testing::AssertionResult both_follow(const std::function<Rgb(int, int)>& rule, const std::string& name) {
    // The window is compared first, and a mismatch there returns at once, so the bitmap is
    // compared only when the window is right.
    auto a = test_support::pixels_follow(RuntimeHarness::picture(), rule, name + "-window");
    if (!a) return a;
    return test_support::pixels_follow(RuntimeHarness::bitmap(), rule, name + "-bitmap");
}

// All four edges belong to the rectangle: left 184 to right 199 is 16 columns, not 15.
bool inside(int x, int y, int left, int top, int right, int bottom) {
    return x >= left && x <= right && y >= top && y <= bottom;
}

TEST(Line, FilledBoxOverTheWholeHeightIsClippedAtTheLastRow) {
    RuntimeHarness h;
    h.run([] {
        // Colour 0 draws black, so the surfaces are made white first; otherwise the box could not
        // be told from the background.
        fill_both({0, 0, 640, 432}, white);
        // The bottom edge is at 432, one past the last row 431. The outline's bottom row is lost,
        // and the fill must still reach row 431.
        line(1, 1, 400, 432, 0, rt::shape_filled_box, 0);
        EXPECT_TRUE(both_follow([](int x, int y) { return inside(x, y, 1, 1, 400, 431) ? black : white; },
                                "line-bf-clipped"));
    });
}

// Points two thousand million pixels out: a filled box covers every pixel, an outline's edges
// lie off the surface, a diagonal crosses it; nothing overflows on the way (the sanitizer
// build would stop on it).
TEST(Line, FarPointsDrawWhatTheyCover) {
    RuntimeHarness h;
    h.run([] {
        // 2e9 still fits a signed 32-bit integer (limit 2147483647), but the width from -2e9 to
        // 2e9 is 4e9 and does not. That makes differences between the points the critical step.
        constexpr float far = 2e9f;
        // Runs once with the state's pen and once with dashed style 1. The outline lies off the
        // surface either way, so the style must not change the picture.
        for (const std::uint16_t style : {dflt, std::uint16_t{1}}) {
            SCOPED_TRACE(style);
            fill_both({0, 0, 640, 432}, white);
            line(-far, -far, far, far, 0, rt::shape_filled_box, style);
            EXPECT_TRUE(both_follow([](int, int) { return black; }, "line-far-bf"));
            fill_both({0, 0, 640, 432}, white);
            line(-far, -far, far, far, 0, rt::shape_box, style);
            EXPECT_TRUE(both_follow([](int, int) { return white; }, "line-far-b"));
        }
        // The white ground is needed again because the diagonal is drawn in colour 0.
        fill_both({0, 0, 640, 432}, white);
        // With equal x and y at both ends, the line must pass exactly through (0, 0), (1, 1) and
        // on to (431, 431). Any drift in the clipping would move it off x == y.
        line(-far, -far, far, far, 0);
        EXPECT_TRUE(both_follow([](int x, int y) { return x == y ? black : white; }, "line-far-diagonal"));
    });
}

TEST(Line, StepBoxCoversExactlySixteenByEighteen) {
    RuntimeHarness h;
    h.run([] {
        // The second point is a step from the first: 184 + 15 = 199 and 198 + 17 = 215. With both
        // ends included that is 16 columns by 18 rows.
        rt::line_draw(0, 0, 184, 198, 1, 15, 17, dflt, 12, rt::shape_filled_box, 0, 0, points_and_colour);
        EXPECT_TRUE(both_follow(
            [](int x, int y) { return inside(x, y, 184, 198, 199, 215) ? rgb(128, 128, 0) : black; },
            "line-step-box"));
        // The last point is kept as the absolute end of the box, not as the step (15, 17) that was
        // passed.
        EXPECT_EQ(RuntimeHarness::screen().last_x, 199.0f);
        EXPECT_EQ(RuntimeHarness::screen().last_y, 215.0f);
    });
}

TEST(Line, VerticalLineIncludesBothEnds) {
    RuntimeHarness h;
    h.run([] {
        line(198, 414, 198, 431, 9);
        EXPECT_TRUE(both_follow(
            [](int x, int y) { return inside(x, y, 198, 414, 198, 431) ? rgb(0, 255, 0) : black; },
            "line-vertical"));
    });
}

TEST(Line, EndPointsOnOnePixelDrawNothing) {
    RuntimeHarness h;
    h.run([] {
        // Coordinates are rounded before the ends are compared: 10.2 and 9.8 both become 10, and
        // so do 10 and 10.4. A line from (10, 10) to itself leaves no pixel, unlike a longer line,
        // which includes both ends.
        line(10.2f, 10, 9.8f, 10.4f, 15);
        EXPECT_TRUE(both_follow([](int, int) { return black; }, "line-one-pixel"));
    });
}

TEST(Line, SteepLineExtendsVerticallyOnly) {
    RuntimeHarness h;
    h.run([] {
        // The line goes 3 across and 10 down, so y is the long direction and each row gets one
        // pixel. The black checks at (13, 21) and (14, 20) show that the end is not overshot
        // either way.
        line(10, 10, 13, 20, 15);
        for (auto* s : {&RuntimeHarness::picture(), &RuntimeHarness::bitmap()}) {
            EXPECT_EQ(s->pixel(10, 10), white);
            EXPECT_EQ(s->pixel(13, 20), white);
            EXPECT_EQ(s->pixel(13, 21), black);
            EXPECT_EQ(s->pixel(14, 20), black);
            int drawn = 0;
            for (int y = 0; y < 432; ++y)
                for (int x = 0; x < 640; ++x) drawn += s->pixel(x, y) == white;
            EXPECT_EQ(drawn, 11);  // one pixel per row 10..20
        }
    });
}

TEST(Line, BoxIsAnOutlineThroughBothEnds) {
    RuntimeHarness h;
    h.run([] {
        // The first point is the bottom right corner, so the box must put its corners in order
        // before drawing.
        line(30, 25, 10, 10, 5, rt::shape_box);
        EXPECT_TRUE(both_follow(
            [](int x, int y) {
                // The bounds test is needed as well as the edge test, since x == 10 alone would
                // also match pixels above and below the box.
                const bool edge = inside(x, y, 10, 10, 30, 25) && (x == 10 || x == 30 || y == 10 || y == 25);
                return edge ? rgb(255, 0, 0) : black;
            },
            "line-box"));
    });
}

TEST(Line, FilledBoxTakesTheFillColourInside) {
    RuntimeHarness h;
    h.run([] {
        // Colour 3 is the outline and 13 the fill, which counts only because line_fill_colour is
        // set. The outline is one pixel wide, so the fill runs from 11 to 19 in both directions.
        rt::line_draw(0, 0, 10, 10, 0, 20, 20, dflt, 3, rt::shape_filled_box, 13, 0,
                      points_and_colour | rt::line_fill_colour);
        EXPECT_TRUE(both_follow(
            [](int x, int y) {
                if (!inside(x, y, 10, 10, 20, 20)) return black;
                return inside(x, y, 11, 11, 19, 19) ? rgb(255, 255, 0) : rgb(0, 0, 255);
            },
            "line-fill-colour"));
    });
}

TEST(Line, WithoutColourThePenIsTheGraphicsColour) {
    RuntimeHarness h;
    h.run([] {
        // The call below passes colour 0 but leaves out line_colour, so the pixel must show this
        // value and not black.
        RuntimeHarness::screen().graph_rgb = rgb(0, 128, 128);
        rt::line_draw(0, 0, 5, 5, 0, 5, 8, dflt, 0, rt::shape_line, 0, dflt,
                      rt::line_first | rt::line_second);
        EXPECT_EQ(RuntimeHarness::bitmap().pixel(5, 8), rgb(0, 128, 128));
    });
}

TEST(Line, RasterOperations) {
    struct Case {
        std::uint16_t op;
        Rgb expected;  // over the destination 0x336699, pen colour 9 (0x00FF00), background 4 (0x800000)
    };
    // Worked out, mask gives 0x006600, merge 0x33FF99, xor 0x339999 and invert 0xCC9966. Operation
    // 1 writes the background colour and ignores the pen, while 6 and 99 behave like a plain copy.
    const Case cases[] = {
        {dflt, 0x00FF00},
        {0, 0x00FF00},
        {1, 0x800000},
        {2, 0x336699 & 0x00FF00},
        {3, 0x336699 | 0x00FF00},
        {4, 0x336699 ^ 0x00FF00},
        {5, ~0x336699u & 0xFFFFFF},
        {6, 0x00FF00},
        {99, 0x00FF00},
    };
    for (const Case& c : cases) {
        RuntimeHarness h;
        h.run([&] {
            // Only the background is marked as given, so the 4 is the one value that counts here.
            // Operation 1 needs it to produce 0x800000.
            rt::color(0, 0, 4, 0, 0, rt::color_background);
            fill_both({0, 0, 640, 432}, 0x336699);
            // 100.6 rounds to 101, so the line covers two pixels, rows 100 and 101. Row 101 shows
            // the operation at the end point, and row 102 must keep the destination colour.
            line(100, 100, 100, 100.6f, 9, rt::shape_line, dflt, c.op);
            EXPECT_EQ(RuntimeHarness::picture().pixel(100, 101), c.expected) << "op " << c.op;
            EXPECT_EQ(RuntimeHarness::bitmap().pixel(100, 101), c.expected) << "op " << c.op;
            EXPECT_EQ(RuntimeHarness::bitmap().pixel(100, 102), 0x336699u) << "op " << c.op;
        });
    }
}

TEST(Line, XorTwiceRestoresTheScreen) {
    RuntimeHarness h;
    h.run([] {
        // The fill stops at column 319, so the box from 300 to 350 lies partly over the colour and
        // partly over black.
        fill_both({0, 0, 320, 432}, rgb(10, 200, 30));
        // These are separate Surface objects taken before the first box; the harness goes on
        // drawing into its own two surfaces.
        const platform::Surface window_before = RuntimeHarness::picture();
        const platform::Surface bitmap_before = RuntimeHarness::bitmap();
        line(300, 100, 350, 140, 7, rt::shape_filled_box, 0, 4);
        // These two checks prove that the first box changed the screen; without them a statement
        // that drew nothing would also pass the comparison below. Over the fill the result is
        // (245, 200, 225), over black it is the pen colour itself.
        EXPECT_EQ(RuntimeHarness::bitmap().pixel(310, 110), rgb(10, 200, 30) ^ rgb(255, 0, 255));
        EXPECT_EQ(RuntimeHarness::bitmap().pixel(340, 110), rgb(255, 0, 255));
        line(300, 100, 350, 140, 7, rt::shape_filled_box, 0, 4);
        EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), window_before, "line-xor-window"));
        EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::bitmap(), bitmap_before, "line-xor-bitmap"));
    });
}

TEST(Line, PenStyles) {
    struct Case {
        std::uint16_t style;
        int drawn;  // of the 60 pixels of a horizontal line
    };
    // Solid for 0 and unknown numbers, nothing for the null pen, gaps for the dashed ones.
    const Case cases[] = {{0, 60}, {6, 60}, {77, 60}, {5, 0}};
    for (const Case& c : cases) {
        RuntimeHarness h;
        h.run([&] {
            line(0, 50, 59, 50, 15, rt::shape_line, c.style);
            int drawn = 0;
            // The whole row is counted rather than columns 0 to 59, so ink past the end of the
            // line would also make the count wrong.
            for (int x = 0; x < 640; ++x) drawn += RuntimeHarness::bitmap().pixel(x, 50) == white;
            EXPECT_EQ(drawn, c.drawn) << "style " << c.style;
        });
    }
    // The length of dashes and gaps is left open: some pixels must be drawn and some must be
    // missing.
    for (std::uint16_t style : {1, 2, 3, 4}) {
        RuntimeHarness h;
        h.run([&] {
            line(0, 50, 59, 50, 15, rt::shape_line, style);
            int drawn = 0;
            for (int x = 0; x < 60; ++x) drawn += RuntimeHarness::bitmap().pixel(x, 50) == white;
            EXPECT_GT(drawn, 0) << "style " << style;
            EXPECT_LT(drawn, 60) << "style " << style;
        });
    }
    // The state's style stands for 65535.
    RuntimeHarness h;
    h.run([] {
        // The line below passes no style of its own, so it must pick up the null pen from here and
        // leave even its first pixel black.
        RuntimeHarness::screen().pen_style = 5;
        line(0, 50, 59, 50, 15);
        EXPECT_EQ(RuntimeHarness::bitmap().pixel(0, 50), black);
    });
}

TEST(Line, FillStyles) {
    // Inside pixels of a 40 by 40 filled box over black: solid all, hollow none, hatches some.
    for (int style = 0; style <= 8; ++style) {
        RuntimeHarness h;
        h.run([&] {
            // The fill style has no argument in the statement; it is read from the state, so it
            // must be set before the box is drawn.
            RuntimeHarness::screen().fill_style = style;
            line(100, 100, 139, 139, 15, rt::shape_filled_box, 0);
            int inked = 0;
            // The loops leave out the one-pixel outline at 100 and 139, which leaves 101 to 138,
            // or 38 pixels each way and 1444 in all.
            for (int y = 101; y < 139; ++y)
                for (int x = 101; x < 139; ++x) inked += RuntimeHarness::bitmap().pixel(x, y) == white;
            const int all = 38 * 38;
            // Style 8 fills solid just like 0; styles 2 to 7 are the hatches.
            if (style == 0 || style == 8) {
                EXPECT_EQ(inked, all) << "style " << style;
            } else if (style == 1) {
                EXPECT_EQ(inked, 0) << "style " << style;
            } else {
                EXPECT_GT(inked, 0) << "style " << style;
                EXPECT_LT(inked, all) << "style " << style;
            }
            // (100, 120) is on the left edge. The pen draws the outline whatever the fill style,
            // so even a hollow box keeps it.
            EXPECT_EQ(RuntimeHarness::bitmap().pixel(100, 120), white) << "outline, style " << style;
        });
    }
}

TEST(Line, StepPointsAreRelativeAndTheLastPointFollows) {
    RuntimeHarness h;
    h.run([] {
        // The end of this line sets the last point to (100, 50), from which the first STEP counts.
        // The second STEP counts from the box's own first point; counted from (100, 50) it would
        // end at (105, 55).
        line(100, 40, 100, 50, 15);
        // LINE STEP(10, 10)-STEP(5, 5): from (110, 60) to (115, 65).
        rt::line_draw(0, 1, 10, 10, 1, 5, 5, dflt, 15, rt::shape_box, 0, dflt, points_and_colour);
        EXPECT_EQ(RuntimeHarness::bitmap().pixel(110, 60), white);
        EXPECT_EQ(RuntimeHarness::bitmap().pixel(115, 65), white);
        EXPECT_EQ(RuntimeHarness::bitmap().pixel(109, 60), black);
        EXPECT_EQ(RuntimeHarness::bitmap().pixel(116, 65), black);
        EXPECT_EQ(RuntimeHarness::screen().last_x, 115.0f);
        EXPECT_EQ(RuntimeHarness::screen().last_y, 65.0f);
        // Without the first point the line starts at the last point: -(120, 70).
        rt::line_draw(0, 0, 0, 0, 0, 120, 70, dflt, 9, rt::shape_line, 0, dflt,
                      rt::line_second | rt::line_colour);
        // This corner was white from the box, so green here proves that the new line began at the
        // last point and drew over it.
        EXPECT_EQ(RuntimeHarness::bitmap().pixel(115, 65), rgb(0, 255, 0));
        EXPECT_EQ(RuntimeHarness::bitmap().pixel(120, 70), rgb(0, 255, 0));
        EXPECT_EQ(RuntimeHarness::screen().last_x, 120.0f);
    });
}

TEST(Line, AMinimisedWindowStillDrawsIntoTheBitmap) {
    RuntimeHarness h;
    h.run([&] {
        // The window must be minimised before the statement and restored before its picture is
        // read. The drawing goes to the bitmap meanwhile, and the picture has to show it after the
        // restore.
        send_window_event(h, platform::NativeEvent::Kind::minimize);
        line(5, 5, 20, 20, 15, rt::shape_filled_box, 0);
        EXPECT_EQ(RuntimeHarness::bitmap().pixel(12, 12), white);
        send_window_event(h, platform::NativeEvent::Kind::restore);
        EXPECT_EQ(RuntimeHarness::picture().pixel(12, 12), white);
    });
}

// A filled box drawn straight into the surfaces must leave every pixel, the damage of both
// surfaces and the last point exactly as the painters leave them.
struct BoxCase {
    // Names the case in failure traces and is also the start of the names given to the image
    // comparison. The table fills this struct by position, so a new field belongs at the end, with
    // a default.
    const char* name;
    float x1, y1, x2, y2;
    std::uint16_t op = dflt;
    std::uint16_t style = dflt;
    std::uint16_t colour = 12;
    std::int32_t fill_style = 0;
    std::int32_t pen_width = 0;
    // A separate signed type leaves room for -1 as "not given", since 0 is a real colour.
    std::int32_t fill_colour = -1;        // given as the fill colour when not negative
    platform::Rect view{0, 0, 639, 431};  // left, top, right, bottom (inclusive)
    int view_col = 0;
    int view_row = 0;
    bool minimised = false;
    // The default matches the default view, one unit to a pixel. A smaller span enlarges: 0 to
    // 319.5 over 639 pixels doubles x, so 92 lands on 184.
    float world[4] = {0, 0, 639, 431};  // WINDOW (x1, y1)-(x2, y2)
};

// Holds the surfaces by value, because both runs draw into the same two harness surfaces and the
// second would otherwise replace the first result.
struct Drawn {
    platform::Surface picture;
    platform::Rect picture_damage;
    platform::Surface bitmap;
    platform::Rect bitmap_damage;
    float last_x;
    float last_y;
};

// Both surfaces with a pattern that every raster operation changes, and no damage.
void paint_pattern() {
    for (platform::Surface* s : {&RuntimeHarness::picture(), &RuntimeHarness::bitmap()}) {
        for (int y = 0; y < s->height(); ++y)
            for (int x = 0; x < s->width(); ++x) s->set_pixel(x, y, rgb(x * 7, y * 5, (x ^ y) * 3));
        // Painting the pattern marks damage too. If it stayed, it would hide the damage of the
        // box, and the comparison of the two runs would say nothing.
        s->take_damage();
    }
}

// Sets up view, world, styles, last point and pixels anew on each call, so the second run of a
// case starts from the same state as the first and not from its result.
Drawn draw_box(const BoxCase& c, bool direct) {
    rt::screen::ScreenState& s = RuntimeHarness::screen();
    s.view_left = c.view.left;
    s.view_top = c.view.top;
    s.view_right = c.view.right;
    s.view_bottom = c.view.bottom;
    s.view_col = c.view_col;
    s.view_row = c.view_row;
    s.world_x1 = c.world[0];
    s.world_y1 = c.world[1];
    s.world_x2 = c.world[2];
    s.world_y2 = c.world[3];
    s.fill_style = c.fill_style;
    s.pen_width = c.pen_width;
    // A fixed start for the last point. If one way of drawing failed to move it, it would stay at
    // (3, 4) instead of quietly keeping the right value from the run before.
    s.last_x = 3;
    s.last_y = 4;
    paint_pattern();
    rt::screen::line_direct_paths = direct;
    // A negative fill colour is never cast: the argument becomes 0 and line_fill_colour stays off,
    // so the box is filled with its line colour.
    const bool fill = c.fill_colour >= 0;
    rt::line_draw(0, 0, c.x1, c.y1, 0, c.x2, c.y2, c.op, c.colour, rt::shape_filled_box,
                  static_cast<std::uint16_t>(fill ? c.fill_colour : 0), c.style,
                  points_and_colour | (fill ? rt::line_fill_colour : 0));
    // The switch is a namespace variable that outlives this call and the harness, so it goes back
    // to true for later statements.
    rt::screen::line_direct_paths = true;
    return {RuntimeHarness::picture(),
            RuntimeHarness::picture().damage(),
            RuntimeHarness::bitmap(),
            RuntimeHarness::bitmap().damage(),
            s.last_x,
            s.last_y};
}

// The painters serve as the reference. The table varies width, clipping, rounding, scrolling,
// operations, pens, fills and world scaling, including cases with a dashed pen or hatched fill.
// 8388608 in "past the small range" is 2 to the 23rd, from where a float no longer holds
// fractions.
TEST(Line, FilledBoxesStraightIntoTheSurfacesMatchThePainters) {
    const BoxCase cases[] = {
        {"inside", 184, 198, 199, 215},
        {"points swapped", 199, 215, 184, 198},
        {"one pixel", 20, 20, 20, 20},
        {"two columns", 20, 20, 21, 40},
        {"three columns", 20, 20, 22, 40},
        {"eight columns", 20, 20, 27, 40},
        {"twelve columns", 21, 20, 32, 40},
        {"seventeen columns", 20, 20, 36, 40},
        {"wide row", 0, 100, 639, 117},
        {"rounded points", 10.5f, 11.5f, 30.49f, 31.51f},
        {"touching the left and top edges", 0, 0, 15, 17},
        {"touching the right and bottom edges", 624, 414, 639, 431},
        {"clipped at the right and bottom", 630, 420, 700, 500},
        {"clipped at the left and top", -10, -20, 5, 6},
        {"wholly outside", 700, 500, 720, 520},
        {"far outside", -3e8f, -3e8f, 3e8f, 3e8f},
        {"clipped by the view", -200, -200, 300, 300, dflt, dflt, 12, 0, 0, -1, {100, 100, 119, 119}},
        {"outside the view", 1000, 1000, 1200, 1200, dflt, dflt, 12, 0, 0, -1, {100, 100, 119, 119}},
        {"scrolled window", 184, 198, 199, 215, dflt, dflt, 12, 0, 0, -1, {0, 0, 639, 431}, 4, 2},
        {"scrolled and clipped", 0, 0, 40, 40, dflt, dflt, 12, 0, 0, -1, {0, 0, 639, 431}, 3, 1},
        {"minimised window", 184, 198, 199, 215, dflt, dflt, 12, 0, 0, -1, {0, 0, 639, 431}, 0, 0, true},
        {"copy operation given", 184, 198, 199, 215, 0},
        {"background operation", 184, 198, 199, 215, 1},
        {"mask", 184, 198, 199, 215, 2},
        {"merge", 184, 198, 199, 215, 3},
        {"xor", 184, 198, 199, 215, 4},
        {"invert", 184, 198, 199, 215, 5},
        {"dashed pen", 100, 100, 160, 150, dflt, 1},
        {"no pen", 100, 100, 160, 150, dflt, 5},
        {"hollow fill", 100, 100, 160, 150, dflt, dflt, 12, 1},
        {"hatched fill", 100, 100, 160, 150, dflt, dflt, 12, 6},
        {"wide pen", 100, 100, 160, 150, dflt, dflt, 12, 0, 3},
        {"other fill colour", 100, 100, 160, 150, dflt, dflt, 12, 0, 0, 9},
        {"same fill colour", 100, 100, 160, 150, dflt, dflt, 12, 0, 0, 12},
        {"other fill colour, narrow", 100, 100, 101, 150, dflt, dflt, 12, 0, 0, 9},
        {"negative ties", -1.5f, -0.5f, 2.5f, 3.5f},
        {"past the small range", 8388608.0f, 100, 8388612.0f, 120},
        {"view moved off the corner", 184, 198, 199, 215, dflt, dflt, 12, 0, 0, -1, {10, 5, 649, 436}},
        {"world of half the pixels",
         92,
         99,
         99.5f,
         107.5f,
         dflt,
         dflt,
         12,
         0,
         0,
         -1,
         {0, 0, 639, 431},
         0,
         0,
         false,
         {0, 0, 319.5f, 215.5f}},
        {"world moved",
         184,
         198,
         199,
         215,
         dflt,
         dflt,
         12,
         0,
         0,
         -1,
         {0, 0, 639, 431},
         0,
         0,
         false,
         {10, 20, 649, 451}},
        {"world flipped",
         184,
         198,
         199,
         215,
         dflt,
         dflt,
         12,
         0,
         0,
         -1,
         {0, 0, 639, 431},
         0,
         0,
         false,
         {0, 431, 639, 0}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        RuntimeHarness h;
        h.run([&] {
            // Done once per case, before both runs, so both draw with the window in the same
            // state.
            if (c.minimised) send_window_event(h, platform::NativeEvent::Kind::minimize);
            const Drawn painters = draw_box(c, false);
            const Drawn direct = draw_box(c, true);
            EXPECT_TRUE(
                test_support::same_pixels(direct.picture, painters.picture, std::string(c.name) + "-window"));
            EXPECT_TRUE(
                test_support::same_pixels(direct.bitmap, painters.bitmap, std::string(c.name) + "-bitmap"));
            // Equal pixels are not enough: a damage rectangle that is too small leaves stale parts
            // on the screen, and one that is too large causes needless repainting.
            EXPECT_EQ(direct.picture_damage, painters.picture_damage);
            EXPECT_EQ(direct.bitmap_damage, painters.bitmap_damage);
            EXPECT_EQ(direct.last_x, painters.last_x);
            EXPECT_EQ(direct.last_y, painters.last_y);
        });
    }
}

struct ErrorCase {
    const char* name;
    // Runs inside the harness and is expected not to return, because the raised error ends the
    // run.
    std::function<void()> statement;
    std::uint16_t error;
};

TEST(Line, Errors) {
    // Colour 16 is one past 15, the highest used in these tests. In "relative overflow" 3e38 +
    // 3e38 exceeds the largest float, about 3.4e38. In "pixel overflow" 3e9 is beyond 2147483647,
    // while the 2e9 of the far points still fits.
    const ErrorCase cases[] = {
        {"colour 16", [] { line(1, 1, 5, 5, 16); }, 5},
        {"fill colour 16",
         [] {
             rt::line_draw(0, 0, 1, 1, 0, 5, 5, dflt, 3, rt::shape_filled_box, 16, 0,
                           points_and_colour | rt::line_fill_colour);
         },
         5},
        {"relative overflow",
         [] { rt::line_draw(0, 0, 3e38f, 0, 1, 3e38f, 0, dflt, 3, 0, 0, dflt, points_and_colour); }, 6},
        {"pixel overflow", [] { line(0, 0, 3e9f, 0, 3); }, 6},
        {"object 1", [] { rt::line_draw(1, 0, 0, 0, 0, 5, 5, dflt, 3, 0, 0, dflt, points_and_colour); },
         1000},
    };
    for (const ErrorCase& c : cases) {
        RuntimeHarness h;
        h.run([&] {
            c.statement();
            // Reached only if the statement returns, so a missing error is reported under the name
            // of its case.
            ADD_FAILURE() << c.name << ": the statement went on";
        });
        // Read after the run has ended: the context still holds the number and site of the error.
        EXPECT_EQ(rt::core::context().errors.number, c.error) << c.name;
        // Only the high byte of the site is fixed, so any site from 0x3900 to 0x39FF passes and
        // the checks within the statement may have different low bytes.
        EXPECT_EQ(rt::core::context().errors.site >> 8, 0x39u) << c.name;
    }
}

TEST(Line, AnErrorDrawsNothingAndKeepsTheLastPoint) {
    RuntimeHarness h;
    h.run([] {
        rt::core::switch_raising_off();  // the raise returns, so the statement must stop by itself
        // The points are valid and only colour 16 is wrong. The colour must therefore be checked
        // before any pixel is drawn and before the last point moves to (50, 50).
        line(1, 1, 50, 50, 16, rt::shape_filled_box);
        // (20, 20) lies well inside the box, so it would show a fill as well as an outline drawn
        // with some substitute colour, if the statement carried on.
        EXPECT_EQ(RuntimeHarness::bitmap().pixel(20, 20), black);
        EXPECT_EQ(RuntimeHarness::screen().last_x, 0.0f);
    });
}

}  // namespace

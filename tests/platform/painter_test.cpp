/*
 * Exercises Painter by drawing on small in-memory surfaces and comparing the pixels, or the damage
 * rectangle, with what the drawing rules demand. A test makes a Surface, binds a Painter to it,
 * adjusts the painter's state (pen, brush, origin, clip, raster operation, background) before the
 * drawing call, then examines the surface. The expected result comes either from text rows turned
 * into a second surface by picture, or from a function giving the colour of each coordinate.
 * Rectangles are half-open throughout, and polylines leave out their last point, so many
 * coordinates reach one past the last painted pixel.
 */
#include "platform/draw/painter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/image_compare.h"

namespace {

using platform::BackMode;
using platform::Brush;
using platform::BrushKind;
using platform::Hatch;
using platform::Painter;
using platform::PenStyle;
using platform::Point;
using platform::RasterOp;
using platform::Rect;
using platform::Rgb;
using platform::Surface;

// The four colours must stay distinct: a comparison can only tell outline, inside, background gaps
// and untouched pixels apart because no two of them share a value. line_pixels also depends on
// paper differing from whatever the pen leaves behind.
constexpr Rgb paper = 0x202020;
constexpr Rgb ink = 0x00FF00;
constexpr Rgb inside_colour = 0x0000FF;
constexpr Rgb back = 0xFFFFFF;

// A surface drawn as text: '.' paper, '#' ink, 'o' the inside colour, 'b' the back colour.
Surface picture(const std::vector<std::string>& rows) {
    // The first row sets the width, so the list must not be empty and the later rows must be at
    // least as long, since they are indexed without a check.
    Surface s(static_cast<int>(rows.front().size()), static_cast<int>(rows.size()));
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            switch (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)]) {
                case '#':
                    s.set_pixel(x, y, ink);
                    break;
                case 'o':
                    s.set_pixel(x, y, inside_colour);
                    break;
                case 'b':
                    s.set_pixel(x, y, back);
                    break;
                // Any character without its own case counts as paper, not just '.', so a mistyped
                // letter in a picture silently expects an untouched pixel.
                default:
                    s.set_pixel(x, y, paper);
                    break;
            }
        }
    }
    return s;
}

// Follows Rect::contains, whose right and bottom edges are exclusive: {3, 4, 4, 5} holds only the
// pixel (3, 4). Taking a Rect parameter lets the lambdas below pass a braced list directly.
bool in_rect(const Rect& r, int x, int y) {
    return r.contains({x, y});
}

// A painter with a one-pixel ink pen and a solid brush of `brush_colour`.
Painter painter_on(Surface& s, Rgb brush_colour = ink) {
    // The painter draws into the caller's surface rather than a copy, so the surface has to
    // outlive the painter returned here.
    Painter p(s);
    p.state().pen = {ink, PenStyle::solid, 1};
    p.state().brush = {BrushKind::solid, brush_colour, Hatch::horizontal};
    return p;
}

// A filled box covers exactly the rectangle: every pixel left..right-1 by top..bottom-1.
TEST(PainterRectangleTest, FilledBoxCoversExactlyItsPixels) {
    struct Case {
        const char* name;
        int width;
        int height;
        Rect box;
        // The part of the box that lies on the surface. For clipped_corner, {-2, -3, 3, 2} loses
        // its negative columns and rows and leaves {0, 0, 3, 2}; a box wholly outside leaves the
        // empty rectangle.
        Rect covered;
    };
    const Case cases[] = {
        {"one_pixel", 8, 8, {3, 4, 4, 5}, {3, 4, 4, 5}},
        {"maze_cell", 640, 432, {184, 198, 200, 216}, {184, 198, 200, 216}},
        {"clipped_by_surface", 640, 432, {1, 1, 401, 433}, {1, 1, 401, 432}},
        {"clipped_corner", 8, 8, {-2, -3, 3, 2}, {0, 0, 3, 2}},
        {"last_row", 8, 8, {0, 7, 8, 8}, {0, 7, 8, 8}},
        {"last_column_beyond", 8, 8, {7, 2, 12, 4}, {7, 2, 8, 4}},
        {"outside", 8, 8, {9, 9, 12, 12}, {}},
    };
    for (const Case& c : cases) {
        Surface s(c.width, c.height, paper);
        // With the default brush the pen and the inside are both ink, so outline and fill together
        // must look like one solid block.
        painter_on(s).draw_rectangle(c.box);
        EXPECT_TRUE(test_support::pixels_follow(
            s, [&](int x, int y) { return in_rect(c.covered, x, y) ? ink : paper; },
            std::string("filled_box_") + c.name));
    }
}

TEST(PainterRectangleTest, RunsOfEveryShortLengthStopAtTheirEnd) {
    // The run starts at x = 1 and ends at x = width, so there is an untouched pixel on both sides
    // even at the longest length: width 40 paints 1 to 40 and must leave 0 and 41 to 47 as paper.
    // A fill that handles several pixels at a time has to get each leftover length right to pass.
    for (int width = 1; width <= 40; ++width) {
        Surface s(48, 1, paper);
        painter_on(s).fill_rect({1, 0, 1 + width, 1}, {BrushKind::solid, ink, Hatch::horizontal});
        EXPECT_TRUE(test_support::pixels_follow(
            s, [&](int x, int) { return x >= 1 && x <= width ? ink : paper; },
            "run_" + std::to_string(width)));
    }
}

TEST(PainterRectangleTest, OutlineWithThePenInsideWithTheBrush) {
    Surface s(7, 5, paper);
    // The pen takes the outermost pixels inside the rectangle, columns 1 and 5 and rows 1 and 4.
    // The brush gets what remains, columns 2 to 4 and rows 2 to 3, so the two never share a pixel.
    painter_on(s, inside_colour).draw_rectangle({1, 1, 6, 5});
    EXPECT_TRUE(test_support::same_pixels(s,
                                          picture({
                                              ".......",
                                              ".#####.",
                                              ".#ooo#.",
                                              ".#ooo#.",
                                              ".#####.",
                                          }),
                                          "rectangle_pen_and_brush"));
}

TEST(PainterRectangleTest, HollowBrushDrawsOnlyTheOutline) {
    Surface s(6, 5, paper);
    Painter p = painter_on(s);
    p.state().brush.kind = BrushKind::none;
    p.draw_rectangle({0, 1, 4, 5});
    p.draw_rectangle({5, 0, 6, 3});  // one pixel wide: a column
    EXPECT_TRUE(test_support::same_pixels(s,
                                          picture({
                                              ".....#",
                                              "####.#",
                                              "#..#.#",
                                              "#..#..",
                                              "####..",
                                          }),
                                          "rectangle_hollow"));
}

TEST(PainterRectangleTest, NullPenShrinksTheFillByOneOnRightAndBottom) {
    Surface s(6, 5, paper);
    Painter p = painter_on(s, inside_colour);
    p.state().pen.style = PenStyle::none;
    // Without a pen the right and bottom border pixels are not handed to the brush. {1, 1, 5, 4}
    // is filled as {1, 1, 4, 3}, which is columns 1 to 3 and rows 1 to 2.
    p.draw_rectangle({1, 1, 5, 4});
    EXPECT_TRUE(test_support::same_pixels(s,
                                          picture({
                                              "......",
                                              ".ooo..",
                                              ".ooo..",
                                              "......",
                                              "......",
                                          }),
                                          "rectangle_null_pen"));
}

TEST(PainterRectangleTest, EmptyRectanglesDrawNothing) {
    // Zero width, zero height, right before left, and bottom above top. The reversed ones count as
    // empty; their edges are not swapped to make a drawable box.
    const Rect cases[] = {{2, 2, 2, 5}, {2, 2, 5, 2}, {4, 4, 3, 6}, {4, 4, 6, 3}};
    for (const Rect& r : cases) {
        Surface s(8, 8, paper);
        painter_on(s).draw_rectangle(r);
        EXPECT_TRUE(test_support::pixels_follow(
            s, [](int, int) { return paper; }, "rectangle_empty"));
        // Filling the surface with paper in its constructor does not count as damage, so an empty
        // rectangle here means that the drawing call itself recorded nothing.
        EXPECT_TRUE(s.damage().empty());
    }
}

TEST(PainterRectangleTest, WidePenIsCentredOnTheBorder) {
    Surface s(8, 8, paper);
    Painter p = painter_on(s, inside_colour);
    // Three pixels means one extra on each side of the border line. The border columns 2 and 6
    // grow to 1 to 3 and 5 to 7, the border rows 1 and 6 to 0 to 2 and 5 to 7, so the brush shows
    // only at column 4 in rows 3 and 4. The pen therefore also paints outside the given rectangle.
    p.state().pen.width = 3;
    p.draw_rectangle({2, 1, 7, 7});
    EXPECT_TRUE(test_support::same_pixels(s,
                                          picture({
                                              ".#######",
                                              ".#######",
                                              ".#######",
                                              ".###o###",
                                              ".###o###",
                                              ".#######",
                                              ".#######",
                                              ".#######",
                                          }),
                                          "rectangle_wide_pen"));
}

TEST(PainterStateTest, OriginMovesAndClipIsInDeviceCoordinates) {
    Surface s(8, 8, paper);
    Painter p = painter_on(s);
    p.state().origin = {2, 3};
    p.draw_rectangle({0, 0, 2, 2});
    EXPECT_TRUE(test_support::pixels_follow(
        s,
        [](int x, int y) {
            return in_rect({2, 3, 4, 5}, x, y) ? ink : paper;
        },
        "origin_offset"));

    Surface t(8, 8, paper);
    Painter q = painter_on(t);
    q.state().origin = {2, 2};
    // The clip is not shifted by the origin. The box {-1, -1, 6, 6} moves to {1, 1, 8, 8} and is
    // then cut by {0, 0, 4, 3} to {1, 1, 4, 3}. Had the clip moved too, it would have become {2,
    // 2, 6, 5} and the first painted pixel would be (2, 2).
    q.state().clip = {0, 0, 4, 3};
    q.draw_rectangle({-1, -1, 6, 6});
    EXPECT_TRUE(test_support::pixels_follow(
        t,
        [](int x, int y) {
            return in_rect({1, 1, 4, 3}, x, y) ? ink : paper;
        },
        "origin_and_clip"));
}

// Each raster operation on known destination colours.
TEST(PainterRasterOpTest, OperationsCombinePenAndDestination) {
    struct Case {
        RasterOp rop;
        Rgb destination;
        Rgb pen;
        Rgb expected;
    };
    // The operations work bit by bit on the 24 colour bits. For mask_pen, 0x12 & 0x0F is 0x02,
    // 0x34 & 0x0F is 0x04 and 0x56 & 0xF0 is 0x50, giving 0x020450. invert ignores the pen and
    // flips the destination alone, and the bits above the colour must stay clear.
    const Case cases[] = {
        {RasterOp::copy_pen, 0x123456, 0x00FF00, 0x00FF00},
        {RasterOp::mask_pen, 0x123456, 0x0F0FF0, 0x020450},
        {RasterOp::merge_pen, 0x123456, 0x0F0FF0, 0x1F3FF6},
        {RasterOp::xor_pen, 0x123456, 0x0F0FF0, 0x1D3BA6},
        {RasterOp::xor_pen, 0xFFFFFF, 0xFFFFFF, 0x000000},
        {RasterOp::invert, 0x123456, 0x0F0FF0, 0xEDCBA9},
        {RasterOp::invert, 0x000000, 0x000000, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        Surface s(3, 3, c.destination);
        Painter p(s);
        p.state().pen = {c.pen, PenStyle::solid, 1};
        p.state().brush = {BrushKind::solid, c.pen, Hatch::horizontal};
        p.state().rop = c.rop;
        // A one-pixel rectangle is all border, with its four sides falling on the same pixel. It
        // must still be painted once: under xor_pen a second hit would bring the destination
        // colour back.
        p.draw_rectangle({1, 1, 2, 2});
        const Point line[] = {{0, 0}, {2, 0}};
        p.draw_polyline(line);
        EXPECT_TRUE(test_support::pixels_follow(
            s,
            [&](int x, int y) {
                // The rectangle contributes (1, 1). The line contributes (0, 0) and (1, 0) but not
                // its end point (2, 0), which keeps the destination colour.
                return (x == 1 && y == 1) || (y == 0 && x < 2) ? c.expected : c.destination;
            },
            "raster_op_" + std::to_string(static_cast<int>(c.rop))));
    }
}

TEST(PainterRasterOpTest, FillRectAlwaysCopies) {
    Surface s(4, 4, 0x123456);
    Painter p(s);
    // Set only to show that fill_rect disregards it. If the operation applied, the top two rows
    // would be 0x123456 ^ 0x00FF00 = 0x12CB56 instead of plain 0x00FF00.
    p.state().rop = RasterOp::xor_pen;
    p.fill_rect({0, 0, 4, 2}, {BrushKind::solid, 0x00FF00, Hatch::horizontal});
    EXPECT_TRUE(test_support::pixels_follow(
        s, [](int, int y) { return y < 2 ? 0x00FF00 : 0x123456; }, "fill_rect_copy"));
}

TEST(PainterRasterOpTest, BrushInsideFollowsTheOperation) {
    Surface s(4, 4, 0x0000FF);
    Painter p = painter_on(s, 0x00FF00);
    p.state().pen.style = PenStyle::none;
    p.state().rop = RasterOp::merge_pen;
    // The missing pen shrinks the fill to columns and rows 0 to 1, and there the brush is merged:
    // 0x0000FF | 0x00FF00 = 0x00FFFF. Unlike fill_rect, the inside of draw_rectangle obeys the
    // raster operation.
    p.draw_rectangle({0, 0, 3, 3});
    EXPECT_TRUE(test_support::pixels_follow(
        s, [](int x, int y) { return x < 2 && y < 2 ? 0x00FFFF : 0x0000FF; }, "brush_merge"));
}

// Every row of each hatch, aligned to the surface's origin.
TEST(PainterHatchTest, PatternsOfTheSixHatches) {
    struct Case {
        Hatch hatch;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {Hatch::horizontal,
         {"########", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb"}},
        {Hatch::vertical,
         {"#bbbbbbb", "#bbbbbbb", "#bbbbbbb", "#bbbbbbb", "#bbbbbbb", "#bbbbbbb", "#bbbbbbb", "#bbbbbbb"}},
        {Hatch::forward_diagonal,
         {"#bbbbbbb", "b#bbbbbb", "bb#bbbbb", "bbb#bbbb", "bbbb#bbb", "bbbbb#bb", "bbbbbb#b", "bbbbbbb#"}},
        {Hatch::backward_diagonal,
         {"bbbbbbb#", "bbbbbb#b", "bbbbb#bb", "bbbb#bbb", "bbb#bbbb", "bb#bbbbb", "b#bbbbbb", "#bbbbbbb"}},
        {Hatch::cross,
         {"########", "#bbbbbbb", "#bbbbbbb", "#bbbbbbb", "#bbbbbbb", "#bbbbbbb", "#bbbbbbb", "#bbbbbbb"}},
        {Hatch::diagonal_cross,
         {"#bbbbbb#", "b#bbbb#b", "bb#bb#bb", "bbb##bbb", "bbb##bbb", "bb#bb#bb", "b#bbbb#b", "#bbbbbb#"}},
    };
    for (const Case& c : cases) {
        Surface s(8, 8, paper);
        Painter p(s);
        p.state().back_colour = back;
        // Opaque mode paints the gaps between hatch lines in the back colour, which is why the
        // pictures use 'b' and contain no paper at all.
        p.state().back_mode = BackMode::opaque;
        p.fill_rect({0, 0, 8, 8}, {BrushKind::hatch, ink, c.hatch});
        EXPECT_TRUE(test_support::same_pixels(s, picture(c.rows),
                                              "hatch_" + std::to_string(static_cast<int>(c.hatch))));
    }
}

TEST(PainterHatchTest, PatternStaysOnTheDeviceGridAndGapsCanBeTransparent) {
    Surface s(16, 16, paper);
    Painter p(s);
    p.state().origin = {3, 1};
    p.state().back_mode = BackMode::transparent;
    // The origin moves the rectangle to {3, 3, 14, 13} but leaves the pattern where it was. Pixel
    // (3, 3) is lit because 3 & 7 equals 3 & 7; a pattern that moved with the origin {3, 1} would
    // light (5, 3) on that row instead. Adjacent hatched areas therefore join without a seam.
    p.fill_rect({0, 2, 11, 12}, {BrushKind::hatch, ink, Hatch::forward_diagonal});
    const Rect filled{3, 3, 14, 13};
    EXPECT_TRUE(test_support::pixels_follow(
        s, [&](int x, int y) { return in_rect(filled, x, y) && (x & 7) == (y & 7) ? ink : paper; },
        "hatch_device_grid"));
}

TEST(PainterHatchTest, HatchedRectangleKeepsItsOutline) {
    Surface s(10, 4, paper);
    Painter p = painter_on(s);
    // Vertical hatch lines fall on device columns 0, 8 and so on. Column 0 is hidden under the
    // outline, so inside the box only column 8 shows the hatch colour and columns 1 to 7 show the
    // back colour.
    p.state().brush = {BrushKind::hatch, inside_colour, Hatch::vertical};
    p.state().back_colour = back;
    p.state().back_mode = BackMode::opaque;
    p.draw_rectangle({0, 0, 10, 4});
    EXPECT_TRUE(test_support::same_pixels(s,
                                          picture({
                                              "##########",
                                              "#bbbbbbbo#",
                                              "#bbbbbbbo#",
                                              "##########",
                                          }),
                                          "hatch_rectangle"));
}

std::vector<Point> line_pixels(const Surface& s) {
    std::vector<Point> pixels;
    // Rows are the outer loop, so the list runs from top to bottom. Callers take front as the
    // topmost pixel and back as the lowest one.
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) != paper) pixels.push_back({x, y});
    return pixels;
}

// The LINE statement's polyline: both end points of the line are drawn, the extension is not.
TEST(PainterPolylineTest, LineWithExtensionIncludesBothEnds) {
    {
        Surface s(640, 432, paper);
        // The last point only extends the line by a pixel. A polyline omits its final point, so
        // without (198, 432) the real end (198, 431) would be missing; with it, that end is drawn
        // as the start of the second segment.
        const Point points[] = {{198, 414}, {198, 431}, {198, 432}};
        painter_on(s).draw_polyline(points);
        EXPECT_TRUE(test_support::pixels_follow(
            s, [](int x, int y) { return x == 198 && y >= 414 && y <= 431 ? ink : paper; },
            "polyline_column"));
    }
    {
        Surface s(16, 24, paper);
        const Point points[] = {{10, 10}, {13, 20}, {13, 21}};
        painter_on(s).draw_polyline(points);
        const std::vector<Point> pixels = line_pixels(s);
        ASSERT_EQ(pixels.size(), 11u);  // one pixel on each row 10..20
        EXPECT_EQ(pixels.front(), (Point{10, 10}));
        EXPECT_EQ(pixels.back(), (Point{13, 20}));
        EXPECT_EQ(s.pixel(13, 21), paper);
    }
}

TEST(PainterPolylineTest, SegmentsLeaveOutTheirEndPoint) {
    struct Case {
        const char* name;
        std::vector<Point> points;
        std::vector<std::string> rows;
    };
    // In the corner case (3, 0) ends the first segment and starts the second, and the second one
    // paints it. A segment of zero length, or a lone point, has no start distinct from its end and
    // paints nothing.
    const Case cases[] = {
        {"horizontal", {{1, 1}, {5, 1}}, {"......", ".####.", "......"}},
        {"leftwards", {{5, 1}, {1, 1}}, {"......", "..####", "......"}},
        {"diagonal", {{0, 0}, {3, 2}}, {"#.....", ".##...", "......"}},
        {"same_point", {{2, 1}, {2, 1}, {2, 1}}, {"......", "......", "......"}},
        {"single_point_given", {{2, 1}}, {"......", "......", "......"}},
        {"corner", {{0, 0}, {3, 0}, {3, 2}}, {"####..", "...#..", "......"}},
    };
    for (const Case& c : cases) {
        Surface s(6, 3, paper);
        painter_on(s).draw_polyline(c.points);
        EXPECT_TRUE(test_support::same_pixels(s, picture(c.rows), std::string("polyline_") + c.name));
    }
}

TEST(PainterPolylineTest, XorDrawsSharedVerticesOnceAndTwiceRestores) {
    Surface original(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) original.set_pixel(x, y, platform::rgb(x * 16, y * 16, (x ^ y) * 8));
    Surface s = original;
    Painter p(s);
    // Xor with white flips every colour bit, so a pixel hit an odd number of times becomes the
    // inverse and one hit an even number of times looks untouched.
    p.state().pen = {0xFFFFFF, PenStyle::solid, 1};
    p.state().rop = RasterOp::xor_pen;
    const Point points[] = {{1, 1}, {12, 1}, {12, 9}, {3, 14}, {3, 4}, {9, 6}};
    p.draw_polyline(points);
    // Every pixel changed was changed exactly once: it is the inverse of the original.
    int changed = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            if (s.pixel(x, y) == original.pixel(x, y)) continue;
            ++changed;
            EXPECT_EQ(s.pixel(x, y), original.pixel(x, y) ^ 0xFFFFFF) << x << ", " << y;
        }
    }
    // The loop above skips unchanged pixels, so it would miss a vertex painted by both of its
    // segments. This checks one such corner by name.
    EXPECT_EQ(s.pixel(12, 1), original.pixel(12, 1) ^ 0xFFFFFF);
    EXPECT_EQ(s.pixel(9, 6), original.pixel(9, 6));  // the last point is left out
    // Keeps the loop from passing on a nearly blank result. Each segment paints as many pixels as
    // its longer side: 11 + 8 + 9 + 10 + 6 = 44.
    EXPECT_GT(changed, 40);
    p.draw_polyline(points);
    EXPECT_TRUE(test_support::same_pixels(s, original, "polyline_xor_twice"));
}

TEST(PainterPolylineTest, ClippingKeepsThePixelsOfTheWholeLine) {
    const Point points[] = {{-7, 2}, {37, 13}, {2, 1}};
    Surface whole(40, 16, paper);
    painter_on(whole).draw_polyline(points);
    Surface clipped(40, 16, paper);
    Painter p = painter_on(clipped);
    p.state().clip = {10, 3, 25, 9};
    p.draw_polyline(points);
    EXPECT_TRUE(test_support::pixels_follow(
        clipped,
        [&](int x, int y) {
            // Clipping may hide pixels but must not change which ones the line passes through, so
            // the expected colours are read from the same polyline drawn without a clip.
            return in_rect({10, 3, 25, 9}, x, y) ? whole.pixel(x, y) : paper;
        },
        "polyline_clipped"));
    // If nothing were drawn on either surface the comparison above would still succeed, so a
    // minimum number of visible pixels is required.
    EXPECT_GT(line_pixels(clipped).size(), 15u);
}

// A line that starts outside the clip steps on from where it becomes visible; slopes of one
// half and two meet a tie at every other pixel.
TEST(PainterPolylineTest, ClippedStartsMatchTheWholeLine) {
    // Both directions of one line are listed because a tie can round differently depending on
    // where the stepping starts. From (0, 0) to (20, 10) the exact height at x = 1 is 0.5, midway
    // between rows 0 and 1, and a clipped start must settle it as the whole line does.
    const std::vector<Point> lines[] = {
        {{0, 0}, {20, 10}}, {{20, 10}, {0, 0}}, {{2, 19}, {12, -1}}, {{19, 3}, {0, 16}}, {{1, 1}, {18, 18}},
    };
    for (const auto& line : lines) {
        Surface whole(20, 20, paper);
        painter_on(whole).draw_polyline(line);
        for (int edge = 1; edge < 19; ++edge) {
            // Each edge position cuts the surface from the left, right, top and bottom in turn, so
            // the line enters or leaves the visible part at a different step each time.
            const Rect clips[] = {{edge, 0, 20, 20}, {0, 0, edge, 20}, {0, edge, 20, 20}, {0, 0, 20, edge}};
            for (const Rect& clip : clips) {
                Surface clipped(20, 20, paper);
                Painter p = painter_on(clipped);
                p.state().clip = clip;
                p.draw_polyline(line);
                // Asserting ends the test at the first mismatch instead of repeating it through 5
                // lines, 18 edges and 4 clips.
                ASSERT_TRUE(test_support::pixels_follow(
                    clipped, [&](int x, int y) { return in_rect(clip, x, y) ? whole.pixel(x, y) : paper; },
                    "polyline_clipped_start"));
            }
        }
    }
}

TEST(PainterPolylineTest, FarEndPointsAreSteppedOnlyWhereVisible) {
    Surface s(16, 16, paper);
    // The horizontal distance is 2,000,000,000, which just fits a signed 32-bit integer, but twice
    // that does not, so the line arithmetic needs a wider type. The columns 0 to 15 lie at the
    // middle of the line, where the height is 6 plus a tiny fraction, hence one full row at y = 6.
    const Point points[] = {{-1000000000, 5}, {1000000000, 7}};
    painter_on(s).draw_polyline(points);
    EXPECT_TRUE(test_support::pixels_follow(
        s, [](int, int y) { return y == 6 ? ink : paper; }, "polyline_far"));
}

TEST(PainterPolylineTest, OriginMovesTheLine) {
    Surface s(6, 3, paper);
    Painter p = painter_on(s);
    p.state().origin = {-1, 1};
    const Point points[] = {{1, 0}, {6, 0}};
    p.draw_polyline(points);
    EXPECT_TRUE(test_support::same_pixels(s, picture({"......", "#####.", "......"}), "polyline_origin"));
}

TEST(PainterPolylineTest, PenStyles) {
    struct Case {
        PenStyle style;
        BackMode back_mode;
        const char* row;
    };
    // The row lengths give the patterns in pixels: dot is 3 on and 3 off, dash 18 and 6, dash_dot
    // 9, 6, 3, 6, and dash_dot_dot 9, 3, 3, 3, 3, 3. The longer ones repeat after 24 pixels, so 30
    // columns also show the next repeat beginning. With no pen, opaque mode does not paint gaps
    // either.
    const Case cases[] = {
        {PenStyle::solid, BackMode::opaque, "##############################"},
        {PenStyle::dot, BackMode::transparent, "###...###...###...###...###..."},
        {PenStyle::dot, BackMode::opaque, "###bbb###bbb###bbb###bbb###bbb"},
        {PenStyle::dash, BackMode::transparent, "##################......######"},
        {PenStyle::dash_dot, BackMode::transparent, "#########......###......######"},
        {PenStyle::dash_dot_dot, BackMode::transparent, "#########...###...###...######"},
        {PenStyle::none, BackMode::opaque, ".............................."},
    };
    for (const Case& c : cases) {
        Surface s(30, 1, paper);
        Painter p = painter_on(s);
        p.state().pen.style = c.style;
        p.state().back_mode = c.back_mode;
        p.state().back_colour = back;
        const Point points[] = {{0, 0}, {30, 0}};
        p.draw_polyline(points);
        EXPECT_TRUE(test_support::same_pixels(s, picture({c.row}),
                                              "pen_style_" + std::to_string(static_cast<int>(c.style))));
    }
}

TEST(PainterPolylineTest, DashesRunOnAcrossVertices) {
    Surface s(8, 3, paper);
    Painter p = painter_on(s);
    p.state().pen.style = PenStyle::dot;
    p.state().back_mode = BackMode::transparent;
    // The dot pattern counts pixels along the whole path. Steps 0 to 2 light (0, 0) to (2, 0),
    // steps 3 to 5 are the gap that goes round the corner through (4, 1), and steps 6 to 8 light
    // (4, 2), (3, 2) and (2, 2). If it restarted at each vertex, (4, 0) would be lit.
    const Point points[] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}};
    p.draw_polyline(points);
    EXPECT_TRUE(
        test_support::same_pixels(s, picture({"###.....", "........", "..###..."}), "pen_dots_corner"));
}

TEST(PainterPolylineTest, WidePenIsASquareOnEveryPixel) {
    Surface s(8, 7, paper);
    Painter p = painter_on(s);
    p.state().pen.width = 3;
    // Every stepped pixel is widened by one on all sides. The last stepped pixel is (6, 4), since
    // (6, 5) is left out, so the ink ends at row 5 and row 6 stays paper.
    const Point points[] = {{2, 1}, {6, 1}, {6, 5}};
    p.draw_polyline(points);
    EXPECT_TRUE(test_support::same_pixels(s,
                                          picture({
                                              ".#######",
                                              ".#######",
                                              ".#######",
                                              ".....###",
                                              ".....###",
                                              ".....###",
                                              "........",
                                          }),
                                          "polyline_wide"));
}

TEST(PainterPolylineTest, WideDiagonalPaintsEachPixelOnce) {
    // An even width puts the extra pixel to the right and below: the step at (0, 0) covers columns
    // and rows 0 to 1. Neighbouring squares overlap, as (1, 1) belongs to the first two steps, and
    // under xor_pen painting it twice would leave 0 there. The background is 0 so that one xor
    // gives exactly the pen colour.
    const std::vector<std::string> rows = {
        "##....", "###...", ".###..", "..###.", "...##.", "......",
    };
    Surface s(6, 6, 0);
    Painter p = painter_on(s);
    p.state().pen.width = 2;
    p.state().rop = RasterOp::xor_pen;
    const Point points[] = {{0, 0}, {4, 4}};
    p.draw_polyline(points);
    EXPECT_TRUE(test_support::pixels_follow(
        s,
        [&](int x, int y) {
            return rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#' ? ink : 0;
        },
        "polyline_wide_diagonal"));
}

// A source whose every pixel names its position, to see which one landed where.
Surface numbered(int width, int height) {
    Surface s(width, height);
    // The scaled coordinates stay distinct in eight bits only up to 15, which limits the size to
    // 16 by 16. The constant third component of 1 keeps each value different from paper, whose
    // components are all 0x20.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s.set_pixel(x, y, platform::rgb(x * 16, y * 16, 1));
    return s;
}

TEST(PainterCopyTest, CopyIsClippedOnSourceAndDestination) {
    struct Case {
        const char* name;
        Rect dst;
        Point src_origin;
        Rect clip;
    };
    const Rect no_clip{0, 0, 1 << 30, 1 << 30};
    // src_origin is the source position that lands on the top left of dst, even when that corner
    // is not visible. In off_left the destination starts at column -3, so device pixel (0, 1)
    // receives source pixel (3, 0). In source_before_left_top the first real source pixel, (0, 0),
    // lands on (2, 3), and what lies before it stays paper.
    const Case cases[] = {
        {"whole", {0, 0, 8, 8}, {0, 0}, no_clip},
        {"off_left", {-3, 1, 4, 5}, {0, 0}, no_clip},
        {"off_right", {5, 1, 12, 5}, {0, 0}, no_clip},
        {"off_top", {1, -2, 5, 3}, {2, 2}, no_clip},
        {"off_bottom", {1, 6, 5, 11}, {2, 2}, no_clip},
        {"source_before_left_top", {0, 0, 6, 6}, {-2, -3}, no_clip},
        {"source_past_right_bottom", {0, 0, 6, 6}, {5, 4}, no_clip},
        {"clip_rectangle", {0, 0, 8, 8}, {0, 0}, {2, 3, 5, 7}},
        {"nothing_overlaps", {0, 0, 4, 4}, {9, 9}, no_clip},
    };
    const Surface source = numbered(8, 8);
    for (const Case& c : cases) {
        Surface s(8, 8, paper);
        Painter p(s);
        p.state().clip = c.clip;
        p.copy_from(source, c.dst, c.src_origin);
        const auto expected = [&](int x, int y) {
            const Point from{c.src_origin.x + x - c.dst.left, c.src_origin.y + y - c.dst.top};
            const bool copied =
                in_rect(c.dst, x, y) && in_rect(c.clip, x, y) && source.bounds().contains(from);
            return copied ? source.pixel(from.x, from.y) : paper;
        };
        EXPECT_TRUE(test_support::pixels_follow(s, expected, std::string("copy_") + c.name));
    }
}

TEST(PainterCopyTest, CopyWithinOneSurfaceOverlapping) {
    Surface s = numbered(8, 8);
    // Taken before the copy because source and destination are the same surface, and the original
    // pixels are gone afterwards.
    const Surface before = s;
    // The block moves one to the right and two down onto itself. Row 2 is both the target of row 0
    // and the source of row 4, so copying from the top without a buffer would read rows that had
    // already been replaced.
    Painter(s).copy_from(s, {1, 2, 7, 8}, {0, 0});
    EXPECT_TRUE(test_support::pixels_follow(
        s,
        [&](int x, int y) {
            return in_rect({1, 2, 7, 8}, x, y) ? before.pixel(x - 1, y - 2) : before.pixel(x, y);
        },
        "copy_overlapping"));
}

TEST(PainterScrollTest, MovesPixelsInsideTheRectangleOnly) {
    struct Case {
        const char* name;
        Rect area;
        int dx;
        int dy;
        Rect clip;
    };
    const Rect no_clip{0, 0, 1 << 30, 1 << 30};
    // Pixels are neither brought in from outside the area nor pushed out of it, and the strip left
    // behind keeps its old contents. In up_one_row, rows 1 to 5 take rows 2 to 6 and row 6 stays
    // as it was. Moving a three-row area by four leaves everything unchanged.
    const Case cases[] = {
        {"up_one_row", {1, 1, 7, 7}, 0, -1, no_clip},
        {"down_two_rows", {1, 1, 7, 7}, 0, 2, no_clip},
        {"right_and_up", {0, 0, 8, 8}, 3, -1, no_clip},
        {"left_clipped", {0, 0, 8, 8}, -2, 0, {0, 2, 8, 5}},
        {"beyond_the_rectangle", {2, 2, 5, 5}, 0, 4, no_clip},
    };
    for (const Case& c : cases) {
        Surface s = numbered(8, 8);
        const Surface before = s;
        Painter p(s);
        p.state().clip = c.clip;
        p.scroll(c.area, c.dx, c.dy);
        // The clip limits where pixels are read from as well as where they are written. In
        // left_clipped the area becomes {0, 2, 8, 5}, where columns 0 to 5 take columns 2 to 7 and
        // the last two columns are kept.
        const Rect area = c.area.intersect(c.clip);
        const auto expected = [&](int x, int y) {
            const Point from{x - c.dx, y - c.dy};
            return in_rect(area, x, y) && area.contains(from) ? before.pixel(from.x, from.y)
                                                              : before.pixel(x, y);
        };
        EXPECT_TRUE(test_support::pixels_follow(s, expected, std::string("scroll_") + c.name));
    }
}

TEST(PainterDamageTest, EachPrimitiveDamagesTheDevicePixelsItTouched) {
    Surface source(8, 8);
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture anything and
        // receive the painter and the copy source as arguments.
        void (*draw)(Painter&, const Surface&);
        Rect damage;
    };
    // Damage is in device coordinates, after origin and clipping, and covers only what was
    // written. The polyline reaches column 9 and row 5, so its exclusive edges are 10 and 6.
    // Scrolling eight rows up by two rewrites rows 0 to 5 only, and the two rows left behind are
    // not reported.
    const Case cases[] = {
        {"rectangle",
         [](Painter& p, const Surface&) {
             p.draw_rectangle({-2, 3, 4, 20});
         },
         {0, 3, 4, 16}},
        {"rectangle_origin",
         [](Painter& p, const Surface&) {
             p.state().origin = {5, 5};
             p.draw_rectangle({0, 0, 2, 3});
         },
         {5, 5, 7, 8}},
        {"fill",
         [](Painter& p, const Surface&) {
             p.fill_rect({14, 1, 20, 2}, p.state().brush);
         },
         {14, 1, 16, 2}},
        {"polyline",
         [](Painter& p, const Surface&) {
             const Point points[] = {{3, 2}, {9, 2}, {9, 6}};
             p.draw_polyline(points);
         },
         {3, 2, 10, 6}},
        {"copy",
         [](Painter& p, const Surface& src) {
             p.copy_from(src, {4, 4, 20, 20}, {0, 0});
         },
         {4, 4, 12, 12}},
        {"scroll",
         [](Painter& p, const Surface&) {
             p.scroll({0, 0, 16, 8}, 0, -2);
         },
         {0, 0, 16, 6}},
        {"clipped_away",
         [](Painter& p, const Surface&) {
             p.state().clip = {0, 0, 2, 2};
             p.draw_rectangle({4, 4, 8, 8});
         },
         {}},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh surface, so that the damage compared below comes from its own
        // call alone.
        Surface s(16, 16, paper);
        Painter p = painter_on(s);
        c.draw(p, source);
        EXPECT_EQ(s.damage(), c.damage) << c.name;
    }
}

}  // namespace

/*
 * Checks solid colour fills at two levels. The row fills are compared with a formula that gives
 * the expected colour at each position. The fill of one box on a window and an optional bitmap is
 * compared with what two ordinary painters leave: each case paints a pattern, runs the painters,
 * keeps copies of pixels and damage, paints the pattern again and runs the fill. Both runs use the
 * same surfaces, so the copies must be taken before the second pattern goes on.
 */
#include "platform/windows/solid_box.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/draw/pixel_fill.h"
#include "support/image_compare.h"
#include "window_fixture.h"

namespace {

using platform::Point;
using platform::Rect;
using platform::Rgb;
using platform::Size;
using platform::Surface;

constexpr Rgb paper = 0x202020;
constexpr Rgb ink = 0x00FF00;

// A pattern that tells every pixel from its neighbours and from the ink.
void paint_pattern(Surface& s) {
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) s.set_pixel(x, y, platform::rgb(x * 7, y * 5, (x ^ y) * 3));
    // Drops the damage of the pattern itself, so that what is read later comes from the painting
    // under test alone.
    s.take_damage();
}

// Every width from one pixel to several wide stores, from every start within a store's
// alignment, on a row whose neighbours must keep their pixels.
TEST(FillRowsTest, EveryWidthAndStartFillsExactlyItsPixels) {
    for (int start = 0; start < 9; ++start) {
        for (int width = 1; width <= 70; ++width) {
            // The widest case ends at column 8 + 70 = 78 of 96, and rows 0 and 4 stay outside the
            // fill, so a store that runs over in any direction lands on paper and shows.
            Surface s(96, 5, paper);
            platform::fill_rows(s.row(1) + start, s.width(), 3, width, ink);
            EXPECT_TRUE(test_support::pixels_follow(
                s,
                [&](int x, int y) {
                    return y >= 1 && y <= 3 && x >= start && x < start + width ? ink : paper;
                },
                "rows_" + std::to_string(start) + "_" + std::to_string(width)));
        }
    }
}

// A count of zero or below, in rows or in pixels, must leave the surface as it was; the -1 would
// be a huge count if it were taken as unsigned.
TEST(FillRowsTest, NoRowsOrNoPixelsChangeNothing) {
    Surface s(32, 4, paper);
    platform::fill_rows(s.row(1), s.width(), 0, 16, ink);
    platform::fill_rows(s.row(1), s.width(), 2, 0, ink);
    platform::fill_rows(s.row(1), s.width(), -1, 16, ink);
    EXPECT_TRUE(test_support::pixels_follow(
        s, [](int, int) { return paper; }, "nothing"));
}

// The pair fills the same rows on two surfaces of different widths.
TEST(FillRowsTest, PairFillsBothSurfacesAlike) {
    for (int width = 1; width <= 40; ++width) {
        Surface a(64, 6, paper);
        Surface b(80, 7, paper);
        // Each surface has its own stride, 64 and 80, and its own start. The four rows are 2 to 5
        // on the first, ending on its last row, and 1 to 4 on the second; one stride used for both
        // would slant the box on the other.
        platform::fill_rows_pair(a.row(2) + 3, a.width(), b.row(1) + 5, b.width(), 4, width, ink);
        const std::string name = "pair_" + std::to_string(width);
        EXPECT_TRUE(test_support::pixels_follow(
            a, [&](int x, int y) { return y >= 2 && y < 6 && x >= 3 && x < 3 + width ? ink : paper; },
            name + "_a"));
        EXPECT_TRUE(test_support::pixels_follow(
            b, [&](int x, int y) { return y >= 1 && y < 5 && x >= 5 && x < 5 + width ? ink : paper; },
            name + "_b"));
    }
}

class SolidBoxPairTest : public window_fixture::WindowTest {};

// One box, given in bitmap coordinates, with the clip and the scroll that takes it to the window.
// The defaults let a case name only the fields up to the last one it changes.
struct PairCase {
    const char* name;
    Rect box;
    Rect clip{0, 0, 640, 432};
    Point scroll{};
    Size bitmap_size{640, 432};  // no bitmap when empty
    bool minimised = false;
    Size client{640, 432};
};

// What the two painters of a filled box paint: on the window clipped to the client and the
// shifted clip with the origin at -scroll, on the bitmap clipped to the clip.
void paint_with_painters(platform::WindowId w, Surface* bitmap, const PairCase& c) {
    // Pen and brush share one colour, so outline and interior together make a plain solid box.
    const auto setup = [](platform::Painter& p) {
        p.state().pen = {ink, platform::PenStyle::solid, 1};
        p.state().brush = {platform::BrushKind::solid, ink, platform::Hatch::horizontal};
    };
    // A minimised window is left unpainted, so its expected picture is the bare pattern with no
    // damage, while the bitmap still gets the box.
    if (!platform::is_minimized(w)) {
        platform::Painter p = platform::window_painter(w);
        p.state().origin = {-c.scroll.x, -c.scroll.y};
        // Narrows the clip the painter already has instead of replacing it. The shift needs the
        // helper because the far cases have edges at INT32_MIN, where subtracting a scroll of 24
        // in plain int would overflow.
        p.state().clip =
            p.state().clip.intersect(platform::offset_within_reach(c.clip, -c.scroll.x, -c.scroll.y));
        setup(p);
        p.draw_rectangle(c.box);
    }
    if (bitmap != nullptr) {
        platform::Painter p(*bitmap);
        p.state().clip = c.clip;
        setup(p);
        p.draw_rectangle(c.box);
    }
}

TEST_F(SolidBoxPairTest, PaintsWhatThePaintersPaintOnBothSurfaces) {
    // In "scrolled" the window shows the box at {152, 162, 168, 180}, 32 left and 36 up, while the
    // bitmap has it at {184, 198, 200, 216}. In "scrolled clip" the window keeps {102, 82, 122,
    // 117} and the bitmap {110, 100, 130, 135}.
    const PairCase cases[] = {
        {"maze cell", {184, 198, 200, 216}},
        {"one pixel", {20, 20, 21, 21}},
        {"three columns", {20, 20, 23, 40}},
        {"twelve columns", {21, 20, 33, 40}},
        {"seventeen columns", {20, 20, 37, 40}},
        {"maze area", {1, 1, 401, 433}},
        {"whole surface", {0, 0, 640, 432}},
        {"touching the right and bottom edges", {624, 414, 640, 432}},
        {"clipped at the right and bottom", {630, 420, 701, 501}},
        {"clipped at the left and top", {-10, -20, 6, 7}},
        {"wholly outside", {700, 500, 721, 521}},
        {"clipped by the clip", {-200, -200, 301, 301}, {100, 100, 120, 120}},
        {"outside the clip", {1000, 1000, 1201, 1201}, {100, 100, 120, 120}},
        {"scrolled", {184, 198, 200, 216}, {0, 0, 640, 432}, {32, 36}},
        {"scrolled and clipped", {0, 0, 41, 41}, {0, 0, 640, 432}, {24, 18}},
        {"scrolled clip", {100, 100, 140, 140}, {110, 90, 130, 135}, {8, 18}},
        {"no bitmap", {184, 198, 200, 216}, {0, 0, 640, 432}, {}, {0, 0}},
        {"smaller bitmap", {184, 198, 200, 216}, {0, 0, 640, 432}, {}, {192, 206}},
        {"smaller client", {184, 198, 200, 216}, {0, 0, 640, 432}, {}, {640, 432}, false, {190, 400}},
        {"minimised window", {184, 198, 200, 216}, {0, 0, 640, 432}, {}, {640, 432}, true},
        {"every int, scrolled", {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {0, 0, 640, 432}, {8, 18}},
        {"far clip, scrolled", {100, 100, 140, 140}, {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {24, 18}},
        {"far box and clip, scrolled",
         {-2000000000, 50, 2000000000, 60},
         {INT32_MIN, 0, INT32_MAX, 432},
         {16, 0}},
    };
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::WindowId w = make_window(c.client.width, c.client.height);
        if (c.minimised) platform::show_window(w, platform::Show::minimized);
        std::optional<Surface> bitmap;
        // A zero width leaves the optional empty, so the fill is handed a null bitmap.
        if (c.bitmap_size.width > 0) bitmap.emplace(c.bitmap_size.width, c.bitmap_size.height);
        Surface* const b = bitmap ? &*bitmap : nullptr;
        Surface& picture = platform::window_surface(w);
        ASSERT_EQ(picture.width(), c.client.width);

        paint_pattern(picture);
        if (b != nullptr) paint_pattern(*b);
        paint_with_painters(w, b, c);
        // A copy, since picture refers to the window's own surface, which is painted over below.
        const Surface expected_picture = picture;
        const Rect expected_picture_damage = picture.damage();
        const std::optional<Surface> expected_bitmap = bitmap;
        const Rect expected_bitmap_damage = b != nullptr ? b->damage() : Rect{};

        paint_pattern(picture);
        if (b != nullptr) paint_pattern(*b);
        // The top byte is set here but not in the painters' ink, and the result must still compare
        // equal to theirs.
        platform::fill_solid_box_pair(w, c.scroll, b, c.box, c.clip, ink | 0xFF000000);
        EXPECT_TRUE(test_support::same_pixels(picture, expected_picture, std::string(c.name) + "-window"));
        // Equal pixels are not enough: the damage must also match, clipping included, and stay
        // empty where nothing was painted.
        EXPECT_EQ(picture.damage(), expected_picture_damage);
        if (b != nullptr) {
            EXPECT_TRUE(test_support::same_pixels(*b, *expected_bitmap, std::string(c.name) + "-bitmap"));
            EXPECT_EQ(b->damage(), expected_bitmap_damage);
        }
        platform::destroy_window(w);
    }
}

// The id outlives its window here. The fill must pass over the window and still put exactly the
// box, and its damage, on the bitmap.
TEST_F(SolidBoxPairTest, AWindowThatIsGoneTakesNothingAndTheBitmapStillDoes) {
    const platform::WindowId w = make_window(64, 32);
    platform::destroy_window(w);
    Surface bitmap(64, 32, paper);
    platform::fill_solid_box_pair(w, {}, &bitmap, {2, 3, 10, 7}, bitmap.bounds(), ink);
    EXPECT_TRUE(test_support::pixels_follow(
        bitmap, [](int x, int y) { return x >= 2 && x < 10 && y >= 3 && y < 7 ? ink : paper; }, "gone"));
    EXPECT_EQ(bitmap.damage(), (Rect{2, 3, 10, 7}));
}

}  // namespace

/*
 * Checks how a surface stores its pixels, what a resize keeps and fills, and how damage gathers
 * until it is taken. Pixels are compared with a formula over their position, so a row copied with
 * the wrong stride shows up as a wrong colour. Damage is one rectangle: reading it leaves it in
 * place, while taking it also empties it.
 */
#include "platform/draw/surface.h"

#include <gtest/gtest.h>

#include "support/image_compare.h"

namespace {

using platform::Rect;
using platform::Rgb;
using platform::Surface;

constexpr Rgb old_fill = 0x112233;
// No channel of this colour is 7, so a numbered pixel can't pass for a newly filled one.
constexpr Rgb new_fill = 0x445566;

// A surface whose every pixel names its own position.
Surface numbered(int width, int height) {
    Surface s(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) s.set_pixel(x, y, platform::rgb(x, y, 7));
    return s;
}

TEST(SurfaceTest, StartsFilledWithOneColour) {
    Surface s(3, 2, old_fill);
    EXPECT_EQ(s.width(), 3);
    EXPECT_EQ(s.height(), 2);
    EXPECT_EQ(s.bounds(), (Rect{0, 0, 3, 2}));
    EXPECT_TRUE(test_support::pixels_follow(
        s, [](int, int) { return old_fill; }, "surface_fill"));
    // The initial fill does not count as damage.
    EXPECT_TRUE(s.damage().empty());
}

TEST(SurfaceTest, RowsAreContiguousTopToBottom) {
    Surface s = numbered(4, 3);
    EXPECT_EQ(s.row(2)[1], platform::rgb(1, 2, 7));
    // Row 2, column 1 is element 2 * 4 + 1 = 9, with no padding between rows.
    EXPECT_EQ(s.data()[2 * 4 + 1], platform::rgb(1, 2, 7));
}

TEST(SurfaceTest, ResizeKeepsTheSharedPixels) {
    struct Case {
        int width;
        int height;
    };
    // Sizes without pixels in one direction have no storage: nothing may be copied to them.
    const Case cases[] = {{6, 5}, {2, 2}, {6, 2}, {2, 5}, {4, 3}, {0, 0}, {0, 3}, {0, 5}, {4, 0}, {6, 0}};
    for (const Case& c : cases) {
        Surface s = numbered(4, 3);
        s.resize(c.width, c.height, new_fill);
        ASSERT_EQ(s.width(), c.width);
        ASSERT_EQ(s.height(), c.height);
        const std::string name = "surface_resize_" + std::to_string(c.width) + "x" + std::to_string(c.height);
        // The kept part is the overlap of old and new sizes. At 6x2 columns 4 and 5 are new and
        // row 2 is gone; at 2x5 rows 3 and 4 are new.
        EXPECT_TRUE(test_support::pixels_follow(
            s, [](int x, int y) { return x < 4 && y < 3 ? platform::rgb(x, y, 7) : new_fill; }, name));
    }
}

TEST(SurfaceTest, ResizeFromNoPixelsFillsTheNewOnes) {
    const struct {
        int width;
        int height;
    } empties[] = {{0, 0}, {0, 3}, {4, 0}};
    // An empty surface may still have a width or a height, and neither may be mistaken for pixels
    // to keep.
    for (const auto& e : empties) {
        Surface s(e.width, e.height, old_fill);
        s.resize(3, 4, new_fill);
        const std::string name = "surface_regrow_" + std::to_string(e.width) + "x" + std::to_string(e.height);
        EXPECT_TRUE(test_support::pixels_follow(
            s, [](int, int) { return new_fill; }, name));
        EXPECT_EQ(s.take_damage(), (Rect{0, 0, 3, 4}));
    }
}

TEST(SurfaceTest, ResizeDamagesTheWholeNewSurface) {
    Surface s(4, 3);
    s.resize(6, 2);
    EXPECT_EQ(s.take_damage(), (Rect{0, 0, 6, 2}));
    s.resize(6, 2);  // same size: nothing changes
    // The damage was taken just before, so this shows that the second resize added none.
    EXPECT_TRUE(s.damage().empty());
}

TEST(SurfaceTest, DamageIsTheUnionClippedToTheSurface) {
    Surface s(8, 8);
    s.add_damage({1, 1, 3, 2});
    s.add_damage({5, 4, 6, 6});
    // The union is the bounding box, so it also covers pixels that neither rectangle touched.
    EXPECT_EQ(s.damage(), (Rect{1, 1, 6, 6}));
    s.add_damage({6, -3, 20, 2});
    // The new rectangle counts as {6, 0, 8, 2} once clipped, which moves the top to 0 and the
    // right edge to 8.
    EXPECT_EQ(s.damage(), (Rect{1, 0, 8, 6}));
    s.add_damage({20, 20, 30, 30});  // outside: adds nothing
    EXPECT_EQ(s.damage(), (Rect{1, 0, 8, 6}));
    EXPECT_EQ(s.take_damage(), (Rect{1, 0, 8, 6}));
    EXPECT_TRUE(s.damage().empty());
    EXPECT_TRUE(s.take_damage().empty());
}

}  // namespace

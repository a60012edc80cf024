/*
 * Checks the starting screen state, the colour lookup and the conversion from world coordinates to
 * pixels by calling the functions directly, with no harness or window. Graphics colours index
 * their table directly, while text colours first pass through text_look, which combines colour and
 * function into a table index and a reversed flag. The conversion tests work on a fresh state from
 * initial_screen_state.
 */
#include <gtest/gtest.h>

#include "screen/colour_tables.h"
#include "screen/screen_access.h"
#include "screen/screen_state.h"

namespace {

using rt::screen::ScreenState;

TEST(ScreenState, StartsWithTheValuesOfAnEightyByTwentyFourScreen) {
    // The arguments are columns, rows, cell width and cell height: 80 * 8 = 640 and 24 * 18 = 432.
    const ScreenState s = rt::screen::initial_screen_state(80, 24, 8, 18);
    EXPECT_EQ(s.surface_rect.right, 640);
    EXPECT_EQ(s.surface_rect.bottom, 432);
    EXPECT_EQ(s.text_colour, 7);
    EXPECT_EQ(s.back_colour, 0);
    EXPECT_EQ(s.graph_colour, 15);
    EXPECT_EQ(s.text_function, 4);
    EXPECT_EQ(s.print_width, 80);
    EXPECT_EQ(s.scroll_top, 0);
    EXPECT_EQ(s.scroll_lines, 24);
    // The view's edges are inclusive, so they are one less than the surface rectangle's right and
    // bottom.
    EXPECT_EQ(s.view_right, 639);
    EXPECT_EQ(s.view_bottom, 431);
    // World and view end at the same values, so one world unit is one pixel and the conversion
    // tests below see rounding without scaling.
    EXPECT_EQ(s.world_x2, 639.0f);
    EXPECT_EQ(s.world_y2, 431.0f);
    EXPECT_EQ(s.raster_op, platform::RasterOp::copy_pen);
    EXPECT_EQ(s.text_rgb, platform::rgb(255, 255, 255));
    EXPECT_EQ(s.graph_rgb, platform::rgb(255, 255, 255));
    EXPECT_EQ(s.back_rgb, platform::rgb(0, 0, 0));
    EXPECT_TRUE(s.use_bitmap);
}

TEST(Colours, FiveIsRedAsGraphicsAndCyanAsText) {
    EXPECT_EQ(rt::screen::graphics_colours[5], platform::rgb(255, 0, 0));
    const auto look = rt::screen::text_look(5, 4);
    EXPECT_EQ(look.index, 13);
    EXPECT_FALSE(look.reversed);
    EXPECT_EQ(rt::screen::text_colours[static_cast<std::size_t>(look.index)], platform::rgb(0, 255, 255));
}

TEST(Colours, TextLookFoldsColourAndFunction) {
    // Function 4 raises a colour below 8 by 8, so 3 becomes 11. Function 1 reverses, and so does a
    // colour above 7: 9 with function 0 gives entry 1 reversed. The two reversals do not cancel,
    // as 15 with 5 shows, and the high bit in the last row changes nothing.
    const struct {
        int colour, function, index;
        bool reversed;
    } cases[] = {
        {3, 0, 3, false}, {3, 4, 11, false}, {3, 1, 3, true},   {3, 5, 11, true},
        {9, 4, 9, true},  {9, 0, 1, true},   {15, 5, 15, true}, {7, 4 | 0x8000, 15, false},
    };
    for (const auto& c : cases) {
        const auto look = rt::screen::text_look(c.colour, c.function);
        EXPECT_EQ(look.index, c.index) << c.colour << "/" << c.function;
        EXPECT_EQ(look.reversed, c.reversed) << c.colour << "/" << c.function;
    }
}

TEST(WorldToPixel, RoundsToNearestWithTiesToEven) {
    const ScreenState s = rt::screen::initial_screen_state(80, 24, 8, 18);
    // Ties go to the even neighbour: 100.5 gives 100 but 101.5 gives 102. Points far outside the
    // view are converted without clipping.
    const struct {
        float x, y;
        int px, py;
    } cases[] = {
        {100.5f, 0.0f, 100, 0},
        {101.5f, 0.0f, 102, 0},
        {0.49f, 0.51f, 0, 1},
        {-0.5f, -1.5f, 0, -2},
        {639.0f, 431.0f, 639, 431},
        {184.0f, 198.0f, 184, 198},
        {-100000.0f, 5e8f, -100000, 500000000},
    };
    for (const auto& c : cases) {
        const auto p = rt::screen::world_to_pixel(s, c.x, c.y);
        ASSERT_TRUE(p.has_value()) << c.x;
        EXPECT_EQ(p->x, c.px) << c.x;
        EXPECT_EQ(p->y, c.py) << c.y;
    }
}

TEST(WorldToPixel, OverflowIsAFailure) {
    const ScreenState s = rt::screen::initial_screen_state(80, 24, 8, 18);
    EXPECT_FALSE(rt::screen::world_to_pixel(s, 3e9f, 0.0f).has_value());
    EXPECT_FALSE(rt::screen::world_to_pixel(s, 0.0f, -3e9f).has_value());
    EXPECT_FALSE(rt::screen::world_to_pixel(s, 1e38f, 0.0f).has_value());
    // This is the largest float below 2147483648, so it still fits an int; the next float up is
    // already one past the largest int.
    EXPECT_TRUE(rt::screen::world_to_pixel(s, 2147483520.0f, 0.0f).has_value());
    EXPECT_FALSE(rt::screen::world_to_pixel(s, 2147483648.0f, 0.0f).has_value());
}

}  // namespace

/*
 * Checks what clearing the screen does to the places its content lives in: the text grid, the
 * bitmap that holds the graphics, and the window picture that shows both. Each test builds a
 * RuntimeHarness and does its work inside run(), where the runtime's screen, grid and bitmap are
 * reached through static accessors. The usual order is to dirty those places with something that
 * cannot pass for cleared, call rt::cls with a mode, and compare each place separately, since the
 * modes differ in what they touch.
 */
#include <gtest/gtest.h>

#include "core/raise.h"
#include "core/run_context.h"
#include "screen.h"
#include "screen/console.h"
#include "screen/screen_access.h"
#include "screen/screen_test_support.h"
#include "support/image_compare.h"

namespace {

using namespace screen_test;
using platform::Rgb;
using platform::rgb;
using rt::screen::ByteClass;

// Fills all 80 by 24 cells with colour 3 and function 0. Both differ from the 7 and 4 that the
// tests expect of a cleared row, so an untouched row can't pass as blank, even for ch = ' '.
void fill_grid(std::uint8_t ch) {
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 80; ++c) RuntimeHarness::grid().put(c, r, ch, 3, 0, ByteClass::single);
}

// Whether a grid row is all blanks of the given colour and function.
bool row_blank(int row, int colour, int function) {
    for (int c = 0; c < 80; ++c) {
        const auto& g = RuntimeHarness::grid();
        if (g.character(c, row) != ' ' || g.colour(c, row) != colour || g.function(c, row) != function ||
            g.byte_class(c, row) != ByteClass::single)
            return false;
    }
    return true;
}

TEST(Cls, ModeZeroClearsTextAndGraphicsAndKeepsTheLastPoint) {
    RuntimeHarness h;
    h.run([] {
        fill_both({0, 0, 640, 432}, white);
        rt::screen::console_write(main_target(), "hello");
        fill_grid('x');
        // Drawn for its end point: it leaves the last point at (100, 120), which mode 0 must keep
        // while it wipes the line itself.
        rt::line_draw(0, 0, 5, 5, 0, 100, 120, 65535, 3, 0, 0, 65535, 7);
        RuntimeHarness::screen().scroll_top = 3;
        RuntimeHarness::screen().scroll_lines = 10;
        rt::cls(0, 0);
        EXPECT_TRUE(test_support::pixels_follow(
            RuntimeHarness::picture(), [](int, int) { return black; }, "cls0-window"));
        EXPECT_TRUE(test_support::pixels_follow(
            RuntimeHarness::bitmap(), [](int, int) { return black; }, "cls0-bitmap"));
        for (int r = 0; r < 24; ++r) EXPECT_TRUE(row_blank(r, 7, 4)) << "row " << r;
        EXPECT_EQ(RuntimeHarness::screen().cursor_col, 0);
        // All 24 rows are cleared, yet the cursor goes to the top of the scroll region, row 3, and
        // not to row 0.
        EXPECT_EQ(RuntimeHarness::screen().cursor_row, 3);
        EXPECT_EQ(RuntimeHarness::screen().last_x, 100.0f);
        EXPECT_EQ(RuntimeHarness::screen().last_y, 120.0f);
    });
}

// Background colour 4 shows as rgb(128, 0, 0). It has to reach both the window and the bitmap, and
// the brush kept in the screen's record must have the new colour too.
TEST(Cls, TheBackgroundColourFillsTheScreenWithANewBrush) {
    RuntimeHarness h;
    h.run([] {
        rt::color(0, 0, 4, 0, 0, rt::color_background);
        rt::cls(0, 0);
        const Rgb maroon = rgb(128, 0, 0);
        EXPECT_TRUE(test_support::pixels_follow(
            RuntimeHarness::picture(), [&](int, int) { return maroon; }, "cls-bg-window"));
        EXPECT_TRUE(test_support::pixels_follow(
            RuntimeHarness::bitmap(), [&](int, int) { return maroon; }, "cls-bg-bitmap"));
        ASSERT_NE(RuntimeHarness::record().back_brush, nullptr);
        EXPECT_EQ(RuntimeHarness::record().back_brush->colour, maroon);
        EXPECT_EQ(RuntimeHarness::record().back_brush->kind, platform::BrushKind::solid);
    });
}

// The view's right and bottom edges are inclusive: (99, 49) is cleared and (100, 49) stays white.
// view_col is set to 2 so that a fill shifted by the scroll position would miss the expected area.
TEST(Cls, TheWindowFillIgnoresTheScrollPosition) {
    RuntimeHarness h;
    h.run([] {
        fill_both({0, 0, 640, 432}, white);
        auto& s = RuntimeHarness::screen();
        s.view_right = 99;
        s.view_bottom = 49;
        s.view_col = 2;
        rt::cls(0, 0);
        const auto in_view = [](int x, int y) { return x <= 99 && y <= 49 ? black : white; };
        EXPECT_TRUE(test_support::pixels_follow(RuntimeHarness::picture(), in_view, "cls-view-window"));
        EXPECT_TRUE(test_support::pixels_follow(RuntimeHarness::bitmap(), in_view, "cls-view-bitmap"));
    });
}

// The fill covers the text in the window, but the grid still holds "ABC". Mode 5 blackens the
// bitmap and has to draw the text again from the grid, so the expected picture is the cleared
// bitmap with the text laid over it. The cursor stays at column 10, row 5.
TEST(Cls, ModeFiveClearsGraphicsAndShowsTheTextAgain) {
    RuntimeHarness h;
    h.run([] {
        rt::screen::console_write(main_target(), "ABC");
        fill_both({0, 0, 640, 432}, blue);
        rt::locate(0, 10, 5, 0, rt::locate_column | rt::locate_row);
        rt::cls(0, 5);
        EXPECT_TRUE(test_support::pixels_follow(
            RuntimeHarness::bitmap(), [](int, int) { return black; }, "cls5-bitmap"));
        const auto want = with_text(RuntimeHarness::bitmap(), {0, 0}, "ABC", white);
        EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), want, "cls5-window"));
        EXPECT_EQ(grid_text(0, 0, 3), "ABC");
        EXPECT_EQ(RuntimeHarness::screen().cursor_col, 10);
        EXPECT_EQ(RuntimeHarness::screen().cursor_row, 5);
    });
}

TEST(Cls, TextModesMoveTheCursorAndClearTheirRows) {
    struct Case {
        std::uint16_t mode;
        int top, lines;
        int cursor_row;    // -1: not moved
        int first, count;  // rows cleared
    };
    // With a region of 20 rows from row 2, mode 1 clears the region (2 to 21), mode 2 the rows
    // above it (0 and 1), mode 3 those below (22 and 23), and mode 4 all 24 with the cursor at the
    // region's top. In the last three cases the part to clear is empty, for example 0 + 24 = 24
    // leaves no row below, and then the cursor stays at (7, 9).
    const Case cases[] = {
        {1, 2, 20, 2, 2, 20}, {2, 2, 20, 0, 0, 2},  {3, 2, 20, 22, 22, 2}, {4, 2, 20, 2, 0, 24},
        {1, 2, 0, -1, 0, 0},  {2, 0, 20, -1, 0, 0}, {3, 0, 24, -1, 0, 0},
    };
    for (const Case& c : cases) {
        RuntimeHarness h;
        h.run([&] {
            fill_both({0, 0, 640, 432}, white);
            fill_grid('x');
            auto& s = RuntimeHarness::screen();
            s.scroll_top = c.top;
            s.scroll_lines = c.lines;
            s.cursor_col = 7;
            s.cursor_row = 9;
            rt::cls(0, c.mode);
            const std::string name = "mode " + std::to_string(c.mode) + " region " + std::to_string(c.top) +
                                     "+" + std::to_string(c.lines);
            EXPECT_EQ(s.cursor_col, c.cursor_row < 0 ? 7 : 0) << name;
            EXPECT_EQ(s.cursor_row, c.cursor_row < 0 ? 9 : c.cursor_row) << name;
            for (int r = 0; r < 24; ++r) {
                const bool cleared = r >= c.first && r < c.first + c.count;
                EXPECT_EQ(row_blank(r, 7, 4), cleared) << name << " row " << r;
            }
            // The text modes must leave the graphics alone, so the white fill has to survive in
            // the bitmap.
            EXPECT_EQ(RuntimeHarness::bitmap().pixel(300, 200), white) << name;
        });
    }
}

TEST(Cls, ClearedRowsShowTheGraphicsOrReversedBars) {
    RuntimeHarness h;
    h.run([] {
        // The bitmap is blue and the window red, so the two agree only if clearing the rows really
        // redraws the window from the bitmap. The grid's 24 rows span the full 432 pixels, 18
        // each, which is why whole pictures can be compared.
        platform::Painter(RuntimeHarness::bitmap())
            .fill_rect({0, 0, 640, 432}, {platform::BrushKind::solid, blue});
        platform::window_painter(RuntimeHarness::main_window())
            .fill_rect({0, 0, 640, 432}, {platform::BrushKind::solid, red});
        rt::cls(0, 4);
        EXPECT_TRUE(
            test_support::same_pixels(RuntimeHarness::picture(), RuntimeHarness::bitmap(), "cls4-normal"));

        // Under a reversed function the blanks are opaque bars of the text colour.
        rt::color(0, 6, 0, 0, 5, rt::color_foreground | rt::color_function);
        rt::cls(0, 4);
        const Rgb yellow = rgb(255, 255, 0);
        EXPECT_TRUE(test_support::pixels_follow(
            RuntimeHarness::picture(), [&](int, int) { return yellow; }, "cls4-reversed"));
        EXPECT_TRUE(row_blank(0, 6, 5));
        EXPECT_EQ(RuntimeHarness::bitmap().pixel(5, 5), blue);
    });
}

// The grid and the bitmap are cleared at once, even while the window is minimised. The window's
// picture is checked only after the restore, which must not bring back the old text or the white
// fill.
TEST(Cls, AMinimisedWindowIsClearedAtTheRestore) {
    RuntimeHarness h;
    h.run([&] {
        rt::screen::console_write(main_target(), "gone");
        fill_both({0, 0, 640, 432}, white);
        send_window_event(h, platform::NativeEvent::Kind::minimize);
        rt::cls(0, 0);
        EXPECT_TRUE(row_blank(0, 7, 4));
        EXPECT_EQ(RuntimeHarness::bitmap().pixel(5, 5), black);
        send_window_event(h, platform::NativeEvent::Kind::restore);
        EXPECT_TRUE(test_support::pixels_follow(
            RuntimeHarness::picture(), [](int, int) { return black; }, "cls-restored"));
    });
}

TEST(Cls, Errors) {
    struct Case {
        std::uint32_t object;
        std::uint16_t mode;
        std::int32_t map_mode;
        std::uint16_t error;
    };
    // The mode is checked before the object.
    const Case cases[] = {{0, 6, 0, 5},    {9, 6, 0, 5},    {0, 65535, 0, 5},
                          {9, 0, 0, 1000}, {0, 1, 1, 1006}, {0, 5, 1, 1006}};
    for (const Case& c : cases) {
        RuntimeHarness h;
        h.run([&] {
            RuntimeHarness::screen().map_mode = c.map_mode;
            rt::cls(c.object, c.mode);
            // A raised error leaves the body at rt::cls, so this line is reached only if the call
            // wrongly returns.
            ADD_FAILURE() << "CLS " << c.mode << " went on";
        });
        EXPECT_EQ(rt::core::context().errors.number, c.error) << "CLS " << c.mode;
        EXPECT_EQ(rt::core::context().errors.site >> 8, 0x34u);
    }
}

// Unlike modes 1 and 5, mode 0 is allowed when map_mode is not 0. It then does the opposite of the
// pixel-mode case: the last point goes back to (0, 0) and the text grid is left as it was.
TEST(Cls, OutsidePixelModeModeZeroResetsTheLastPoint) {
    RuntimeHarness h;
    h.run([] {
        fill_grid('x');
        auto& s = RuntimeHarness::screen();
        s.last_x = 10;
        s.last_y = 20;
        s.map_mode = 1;
        rt::cls(0, 0);
        EXPECT_EQ(s.last_x, 0.0f);
        EXPECT_EQ(s.last_y, 0.0f);
        EXPECT_EQ(RuntimeHarness::grid().character(0, 0), 'x');  // text rows are cleared in pixel mode only
        s.map_mode = 0;
    });
}

}  // namespace

/*
 * Drives the main window of a running program with native events and window messages, and checks
 * what the scrolled view, the caret, the clipboard, the focus and the mouse record make of them.
 * Each test builds a harness and does its work inside run(). Events pushed to the backend wait in
 * a queue until the test pumps, while the effect of send_message is checked right after the call.
 * The expected numbers rest on cells of 8 by 18 pixels, so the start size of 640 by 432 holds 80
 * columns and 24 rows.
 */
#include <gtest/gtest.h>

#include "host/copy_commands.h"
#include "host/main_window.h"
#include "host/mouse_input.h"
#include "host/prologue.h"
#include "host_test_support.h"
#include "platform/windows/window_system.h"
#include "screen.h"
#include "support/image_compare.h"
#include "support/runtime_harness.h"

namespace {

using test_support::RuntimeHarness;

// Pumps before it returns, so the caller can check bars and view position at once. The size is
// that of the inner area, without the bars.
void resize_inner(RuntimeHarness& h, int width, int height) {
    platform::NativeEvent e;
    e.kind = platform::NativeEvent::Kind::resize;
    e.window = RuntimeHarness::main_window();
    e.size = {width, height};
    h.backend().push(e);
    test_support::pump_once();
}

bool bar_shown(platform::ScrollBar bar) {
    return platform::scroll_info(RuntimeHarness::main_window(), bar).visible();
}

TEST(View, NoScrollBarAtTheStartSize) {
    RuntimeHarness h;
    h.run([] {
        EXPECT_FALSE(bar_shown(platform::ScrollBar::horizontal));
        EXPECT_FALSE(bar_shown(platform::ScrollBar::vertical));
        EXPECT_EQ(RuntimeHarness::screen().client_rect.right, 640);
        EXPECT_EQ(RuntimeHarness::screen().client_rect.bottom, 432);
    });
}

TEST(View, ShrinkingByMoreThanACellShowsAScrollBar) {
    RuntimeHarness h;
    h.run([&] {
        // 17 pixels are less than one 18-pixel row, so the loss is tolerated without a bar; 19
        // pixels are more than a row and bring the bar.
        resize_inner(h, 640, 432 - 17);
        EXPECT_FALSE(bar_shown(platform::ScrollBar::vertical));
        resize_inner(h, 640, 432 - 19);
        EXPECT_TRUE(bar_shown(platform::ScrollBar::vertical));
        EXPECT_FALSE(bar_shown(platform::ScrollBar::horizontal));
        // The same across: 9 pixels are more than one 8-pixel column. The height is back at 432,
        // so the vertical bar must go as the horizontal one comes.
        resize_inner(h, 640 - 9, 432);
        EXPECT_TRUE(bar_shown(platform::ScrollBar::horizontal));
        EXPECT_FALSE(bar_shown(platform::ScrollBar::vertical));
        resize_inner(h, 640, 432);
        EXPECT_FALSE(bar_shown(platform::ScrollBar::horizontal));
    });
}

TEST(View, ScrollMessagesMoveTheViewWithinTheRange) {
    RuntimeHarness h;
    h.run([&] {
        // 200 pixels show 11 whole rows of the 24, which leaves enough hidden rows for the steps
        // below.
        resize_inner(h, 640, 200);
        const platform::WindowId w = RuntimeHarness::main_window();
        // Taken before any scrolling; its max is the bound for the checks at the end of the range.
        const auto info = platform::scroll_info(w, platform::ScrollBar::vertical);
        ASSERT_TRUE(info.visible());
        platform::send_message(w, platform::msg::v_scroll, platform::scroll_code::line_down, 0);
        EXPECT_EQ(RuntimeHarness::screen().view_row, 1);
        // The position travels in the upper 16 bits, above the scroll code. Tracking to 5 leaves
        // the view at row 1; the view moves when the same 5 arrives as thumb_position.
        platform::send_message(w, platform::msg::v_scroll, platform::scroll_code::thumb_track | (5 << 16), 0);
        EXPECT_EQ(RuntimeHarness::screen().view_row, 1);
        platform::send_message(w, platform::msg::v_scroll, platform::scroll_code::thumb_position | (5 << 16),
                               0);
        EXPECT_EQ(RuntimeHarness::screen().view_row, 5);
        // Two pages down from row 5 run into the end of the range, and the view must stop at max.
        platform::send_message(w, platform::msg::v_scroll, platform::scroll_code::page_down, 0);
        platform::send_message(w, platform::msg::v_scroll, platform::scroll_code::page_down, 0);
        EXPECT_EQ(RuntimeHarness::screen().view_row, info.max);
        // One line up from the end gives max - 1 at once, so the surplus of the second page was
        // dropped and not remembered.
        platform::send_message(w, platform::msg::v_scroll, platform::scroll_code::line_up, 0);
        EXPECT_EQ(RuntimeHarness::screen().view_row, info.max - 1);
        // Growing back to the start size hides the bar and shows the grid from the top.
        resize_inner(h, 640, 432);
        EXPECT_EQ(RuntimeHarness::screen().view_row, 0);
    });
}

// A notch of the wheel scrolls the view, and the window's picture with it, as three clicks on
// the arrows of the bar do; with Shift, the horizontal bar's.
TEST(View, TheWheelScrollsAsTheArrowsOfTheBar) {
    using platform::NativeEvent;
    using platform::ScrollBar;
    RuntimeHarness h;
    h.run([&] {
        const platform::WindowId w = RuntimeHarness::main_window();
        // A busy picture makes a shift by the wrong distance, or a strip left unpainted, show up
        // in the pixel comparison.
        RuntimeHarness::bitmap() = test_support::busy_pattern(640, 432);
        // 100 pixels less each way bring up both bars: 67 whole columns of 80 and 18 whole rows of
        // 24 stay in sight.
        resize_inner(h, 540, 332);
        const auto push = [&](NativeEvent e) {
            e.window = w;
            h.backend().push(e);
        };
        // The position matters for the thumb codes; the arrow clicks leave it at 0.
        const auto scroll = [&](ScrollBar bar, int code, int position = 0) {
            NativeEvent e;
            e.kind = NativeEvent::Kind::scroll;
            e.bar = bar;
            e.code = code;
            e.position = position;
            push(e);
        };
        // The view at column 3, row 3, painted whole.
        const auto from_the_middle = [&] {
            // Three cells from the top left corner, so that three clicks up or left have room and
            // end at 0.
            scroll(ScrollBar::horizontal, platform::scroll_code::thumb_position, 3);
            scroll(ScrollBar::vertical, platform::scroll_code::thumb_position, 3);
            test_support::pump_once();
            // The scrolling is pumped first and the whole window painted after it, so both routes
            // of a case start from the same pixels and not from what the previous route left.
            platform::invalidate(w, nullptr, true);
            test_support::pump_once();
            ASSERT_EQ(RuntimeHarness::screen().view_col, 3);
            ASSERT_EQ(RuntimeHarness::screen().view_row, 3);
        };
        // A delta of 120 is one notch of the wheel, negative towards the user. The bar and code
        // name the arrow whose three clicks must give the same result.
        const struct {
            const char* what;
            int delta;
            bool shift;
            ScrollBar bar;  // of the arrow clicked three times
            int code;
        } cases[] = {
            {"a notch towards the user", -120, false, ScrollBar::vertical, platform::scroll_code::line_down},
            {"a notch away", 120, false, ScrollBar::vertical, platform::scroll_code::line_up},
            {"Shift and a notch towards the user", -120, true, ScrollBar::horizontal,
             platform::scroll_code::line_down},
            {"Shift and a notch away", 120, true, ScrollBar::horizontal, platform::scroll_code::line_up},
        };
        for (const auto& c : cases) {
            from_the_middle();
            // The three clicks are queued together and handled by the one pump that follows.
            for (int i = 0; i < 3; ++i) scroll(c.bar, c.code);
            test_support::pump_once();
            // The result of the arrows is kept here, before the view goes back to the middle for
            // the wheel's turn.
            const platform::Point by_arrows{RuntimeHarness::screen().view_col,
                                            RuntimeHarness::screen().view_row};
            const platform::Surface arrows_picture = RuntimeHarness::picture();
            // Without this check the case would also pass if neither the arrows nor the wheel
            // moved anything.
            EXPECT_NE(by_arrows, (platform::Point{3, 3})) << c.what;

            from_the_middle();
            NativeEvent e;
            e.kind = NativeEvent::Kind::wheel;
            e.delta = c.delta;
            e.shift = c.shift;
            push(e);
            test_support::pump_once();
            const platform::Point by_wheel{RuntimeHarness::screen().view_col,
                                           RuntimeHarness::screen().view_row};
            EXPECT_EQ(by_wheel, by_arrows) << c.what;
            // The thumb of the bar must follow the wheel too, not just the view: rows for the
            // vertical bar, columns for the horizontal one.
            EXPECT_EQ(platform::scroll_info(w, c.bar).pos,
                      c.bar == ScrollBar::vertical ? by_arrows.y : by_arrows.x)
                << c.what;
            EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), arrows_picture, "wheel-scroll"))
                << c.what;
        }
    });
}

TEST(View, TheCaretStandsAtTheCursorInTheScrolledView) {
    RuntimeHarness h;
    h.run([&] {
        const platform::WindowId w = RuntimeHarness::main_window();
        // The cursor is set in grid cells, column 40 and row 20, while the view still starts at
        // row 0.
        rt::locate(0, 40, 20, 1, rt::locate_column | rt::locate_row | rt::locate_cursor);
        resize_inner(h, 640, 200);
        platform::send_message(w, platform::msg::v_scroll, platform::scroll_code::line_down, 0);
        platform::send_message(w, platform::msg::v_scroll, platform::scroll_code::line_down, 0);
        ASSERT_EQ(RuntimeHarness::screen().view_row, 2);
        // The focus coming back places the caret again.
        platform::set_focus(0);
        platform::set_focus(w);
        EXPECT_TRUE(platform::caret().visible());
        // The view starts at row 2, so grid row 20 is the view's row 18: x = 40 * 8 = 320 and y =
        // 18 * 18 = 324. That is below the 200-pixel inner area, yet the caret is expected to
        // count as visible.
        EXPECT_EQ(platform::caret().position, (platform::Point{40 * 8, (20 - 2) * 18}));
    });
}

// Screen columns beyond the grid's (or below zero) copy the grid's width at most.
TEST(CopyText, ScreenColumnsBeyondTheGridCopyTheGridsWidth) {
    RuntimeHarness h;
    h.run([&] {
        auto& g = RuntimeHarness::grid();
        const int last = g.rows() - 1;
        // Fills the last row to its last column, so a copy that went past the grid's width would
        // have no blanks to hide behind.
        for (int c = 0; c < g.columns(); ++c) g.put(c, last, 'Z', 7, 4, rt::screen::ByteClass::single);
        const int columns = RuntimeHarness::screen().columns;
        RuntimeHarness::screen().columns = g.columns() + 50;
        const std::string wide = rt::host::screen_text(host_test::host_record());
        RuntimeHarness::screen().columns = -3;
        const std::string negative = rt::host::screen_text(host_test::host_record());
        // The real width goes back before the checks, since the program still has to run to its
        // end with this screen.
        RuntimeHarness::screen().columns = columns;
        EXPECT_EQ(wide, std::string(static_cast<std::size_t>(g.columns()), 'Z') + "\r\n");
        // A negative width leaves every row without text, and rows without text give no line end
        // either.
        EXPECT_EQ(negative, "");
    });
}

TEST(CopyText, CopiesRowsWithoutTrailingBlanksAndLeavesBlankRowsOut) {
    RuntimeHarness h;
    h.run([&] {
        auto& g = RuntimeHarness::grid();
        g.put(3, 5, 'A', 7, 4, rt::screen::ByteClass::single);
        g.put(4, 5, 'B', 7, 4, rt::screen::ByteClass::single);
        g.put(5, 5, 'C', 7, 4, rt::screen::ByteClass::single);
        // The three blanks before column 3 are kept, the ones after the C are cut, and the empty
        // rows above and below row 5 add no lines.
        EXPECT_EQ(rt::host::screen_text(host_test::host_record()), "   ABC\r\n");
        g.put(0, 0, 'x', 7, 4, rt::screen::ByteClass::single);
        // Rows 1 to 4 are still empty, so the line of row 0 is followed directly by that of row 5.
        EXPECT_EQ(rt::host::screen_text(host_test::host_record()), "x\r\n   ABC\r\n");
        // The same text must reach the clipboard when the copy is chosen as a system command.
        platform::send_message(RuntimeHarness::main_window(), platform::msg::sys_command,
                               rt::host::menu_copy_text, 0);
        // The clipboard of this platform ends its lines with LF.
        EXPECT_EQ(h.backend().clipboard_text(), "x\n   ABC\n");
    });
}

TEST(CopyPicture, CopiesTheBitmapWithTheTextOverIt) {
    RuntimeHarness h;
    h.run([&] {
        // The filled square covers the cell the letter goes into, x 8 to 15 and y 18 to 35, so the
        // picture must show through around the glyph.
        platform::Painter(RuntimeHarness::bitmap())
            .fill_rect({0, 0, 40, 40}, {platform::BrushKind::solid, 0x0000FF});
        RuntimeHarness::grid().put(1, 1, 'Q', 7, 4, rt::screen::ByteClass::single);
        platform::send_message(RuntimeHarness::main_window(), platform::msg::sys_command,
                               rt::host::menu_copy_picture, 0);
        // The expected picture is built by hand: the bitmap, then the letter at the pixel corner
        // of cell (1, 1), which is {8, 18}.
        platform::Surface want = RuntimeHarness::bitmap();
        platform::Painter p(want);
        p.state().text_colour = 0xFFFFFF;
        // An opaque background would blot out the square behind the letter.
        p.state().back_mode = platform::BackMode::transparent;
        p.draw_text({8, 18}, "Q");
        EXPECT_TRUE(test_support::same_pixels(h.backend().clipboard_image(), want, "copy-picture"));
    });
}

// Each message's answer, sent with the focus elsewhere: only the left button takes it.
TEST(WindowProcedure, OnlyTheLeftButtonTakesTheFocus) {
    namespace msg = platform::msg;
    struct Case {
        std::uint32_t kind;
        std::intptr_t result;
        bool takes_focus;
    };
    const Case cases[] = {
        {msg::cut, 0, false},
        {msg::paste, 0, false},
        {msg::clear, 0, false},
        {msg::undo, 0, false},
        {msg::command, 0, false},
        {msg::init_menu_popup, 0, false},
        {msg::mci_notify, 0, false},
        {msg::win_ini_change, 0, false},
        {msg::dev_mode_change, 0, false},
        {msg::mouse_move, 0, false},
        {msg::l_button_up, 0, false},
        {msg::r_button_down, 0, false},
        {msg::r_button_up, 0, false},
        {msg::l_button_dblclk, 0, false},
        {msg::r_button_dblclk, 0, false},
        {0x0502, 0, false},
        {0x0503, 0, false},
        {msg::l_button_down, 0, true},
    };
    RuntimeHarness h;
    h.run([&] {
        const platform::WindowId w = RuntimeHarness::main_window();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.kind);
            // The focus is taken away before each message, so a case cannot profit from the one
            // before it.
            platform::set_focus(0);
            // The last argument packs a point as mouse messages do, x = 5 in the low half and y =
            // 7 in the high half. The other messages get the same value, and their answer must
            // still be 0.
            EXPECT_EQ(platform::send_message(w, c.kind, 0, 5 | (7 << 16)), c.result);
            EXPECT_EQ(platform::focus_window(), c.takes_focus ? w : 0);
        }
    });
}

// Queues the event without pumping, so a test can line up a whole sequence. Button 0 is recorded
// as the left one and 1 as the right.
void mouse_event(RuntimeHarness& h, platform::NativeEvent::Kind kind, platform::Point at, int button = 0) {
    platform::NativeEvent e;
    e.kind = kind;
    e.window = RuntimeHarness::main_window();
    e.point = at;
    e.button = button;
    h.backend().push(e);
}

TEST(Mouse, TheWindowRecordsMovesDragsAndButtons) {
    using Kind = platform::NativeEvent::Kind;
    using rt::host::MouseButton;
    RuntimeHarness h;
    h.run([&] {
        mouse_event(h, Kind::mouse_move, {3, 4});
        mouse_event(h, Kind::button_down, {10, 20});
        mouse_event(h, Kind::mouse_move, {30, 40});
        mouse_event(h, Kind::button_up, {31, 41});
        mouse_event(h, Kind::button_down, {50, 60}, 1);
        mouse_event(h, Kind::button_up, {51, 61}, 1);
        mouse_event(h, Kind::mouse_move, {70, 80});
        mouse_event(h, Kind::double_click, {7, 8});
        // One pump delivers the whole sequence in the order it was pushed.
        test_support::pump_once();
        const rt::host::MouseRecord& m = host_test::host_record().mouse;
        // The position comes from the last move; the double-click at {7, 8} after it does not
        // change it.
        EXPECT_EQ(m.position, (platform::Point{70, 80}));
        const rt::host::ButtonRecord& left = m.button(MouseButton::left);
        EXPECT_FALSE(left.down);  // a double-click is counted, not pressed
        // The left button's events were at {10, 20}, {31, 41} and {7, 8}; the last of them stays.
        EXPECT_EQ(left.at, (platform::Point{7, 8}));
        // The last move while the button was down. The move to {70, 80} came after the release and
        // does not count as a drag.
        EXPECT_EQ(left.drag, (platform::Point{30, 40}));
        EXPECT_EQ(left.presses, 1u);
        EXPECT_EQ(left.releases, 1u);
        EXPECT_EQ(left.double_clicks, 1u);
        const rt::host::ButtonRecord& right = m.button(MouseButton::right);
        EXPECT_FALSE(right.down);
        EXPECT_EQ(right.at, (platform::Point{51, 61}));
        // No move came between the right button's press and release, so its drag point keeps its
        // initial value.
        EXPECT_EQ(right.drag, (platform::Point{}));
        EXPECT_EQ(right.presses, 1u);
        EXPECT_EQ(right.releases, 1u);
        EXPECT_EQ(right.double_clicks, 0u);
        // The mouse traps are off: nothing waits for the event check.
        EXPECT_EQ(rt::core::context().pending_count, 0);
    });
}

// The window answers 1 even while a program is running; a zero would refuse the end of the
// session.
TEST(Closing, QueryEndSessionIsAllowed) {
    RuntimeHarness h;
    h.run([] {
        EXPECT_EQ(
            platform::send_message(RuntimeHarness::main_window(), platform::msg::query_end_session, 0, 0), 1);
    });
}

}  // namespace

/*
 * Checks that the window picture can be rebuilt from its two layers, the graphics bitmap below and
 * the text grid on top, and that object numbers lead to the right window and screen state. The
 * repaint tests write straight into the layers, which draws nothing by itself, then send a window
 * event and compare the picture with text drawn over the bitmap. The tests at the end call
 * resolve_object and the load and store of the screen state directly, and read errors from the
 * context after the run.
 */
#include <gtest/gtest.h>

#include "core/raise.h"
#include "core/run_context.h"
#include "host.h"
#include "platform/draw/painter.h"
#include "platform/windows/window_system.h"
#include "screen/screen_access.h"
#include "screen/screen_test_support.h"
#include "support/image_compare.h"
#include "support/runtime_harness.h"

namespace {

using screen_test::blue;
using screen_test::white;
using test_support::RuntimeHarness;

// Stores the bytes in the grid only, so the text appears with the next repaint. There is no
// wrapping, so the text must fit on the row from col, and each byte is stored as a single-byte
// character.
void put_text(int col, int row, const char* text, int colour, int function) {
    for (int i = 0; text[i] != 0; ++i)
        RuntimeHarness::grid().put(col + i, row, static_cast<std::uint8_t>(text[i]), colour, function,
                                   rt::screen::ByteClass::single);
}

// Makes the window repaint itself, which is what brings grid changes onto the picture in these
// tests.
void expose(RuntimeHarness& h) {
    screen_test::send_window_event(h, platform::NativeEvent::Kind::expose);
}

// What the screen should show: the bitmap with the given text drawn over it by the font.
platform::Surface expected_screen(const platform::Surface& bitmap, platform::Point at, const char* text,
                                  platform::Rgb glyphs, std::optional<platform::Rgb> cells) {
    // Without a cell colour the bitmap stays visible between the strokes; with one the cells are
    // filled and hide it.
    return screen_test::with_text(bitmap, at, text, glyphs, cells);
}

TEST(Repaint, PutsTextOverGraphicsAndLetsGraphicsShowBetweenStrokes) {
    RuntimeHarness h;
    h.run([&] {
        platform::Painter(RuntimeHarness::bitmap())
            .fill_rect({0, 0, 640, 432}, {platform::BrushKind::solid, blue});
        // Column 2 of row 1 starts at pixel (16, 18), and the two cells of 8 by 18 pixels reach up
        // to x = 31 and y = 35, the area counted below.
        put_text(2, 1, "AB", 7, 4);
        // Cover the window's picture with something else; the expose repaints from the layers.
        platform::window_painter(RuntimeHarness::main_window())
            .fill_rect({0, 0, 640, 432}, {platform::BrushKind::solid, 0x123456});
        expose(h);
        const auto want = expected_screen(RuntimeHarness::bitmap(), {16, 18}, "AB", white, std::nullopt);
        EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), want, "repaint-over-graphics"));
        // Some pixel of the cell is still blue: graphics show between the strokes.
        int blue_in_cell = 0;
        for (int y = 18; y < 36; ++y)
            for (int x = 16; x < 32; ++x) blue_in_cell += RuntimeHarness::picture().pixel(x, y) == blue;
        // The two limits belong together: at least one pixel of the graphics shows, and at least
        // one of the 288 is covered by a stroke.
        EXPECT_GT(blue_in_cell, 0);
        EXPECT_LT(blue_in_cell, 16 * 18);
    });
}

TEST(Repaint, ReversedRunsAreOpaque) {
    RuntimeHarness h;
    h.run([&] {
        platform::Painter(RuntimeHarness::bitmap())
            .fill_rect({0, 0, 640, 432}, {platform::BrushKind::solid, blue});
        // Colour 9 shows colour 1 reversed: cells in bright blue's text entry, glyphs in the back colour.
        put_text(0, 0, "X", 9, 5);
        expose(h);
        // The expected picture is given a cell colour here, so the blue ground must not show
        // through anywhere in the cell.
        const auto want = expected_screen(RuntimeHarness::bitmap(), {0, 0}, "X", platform::rgb(0, 0, 0),
                                          rt::screen::text_colours[9]);
        EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), want, "repaint-reversed"));
    });
}

TEST(Repaint, GraphicsDrawnAfterTheTextStayUnderIt) {
    RuntimeHarness h;
    h.run([&] {
        put_text(0, 0, "A", 7, 4);
        // This first repaint puts the "A" on the window, so that the later fill really covers
        // drawn text.
        expose(h);
        // Graphics drawn later into both layers; the next repaint puts the text on top again.
        platform::Painter(RuntimeHarness::bitmap())
            .fill_rect({0, 0, 8, 18}, {platform::BrushKind::solid, blue});
        // The fill is exactly the cell at (0, 0) and wipes the letter from the window, while the
        // grid still holds it. The next expose has to bring it back from there.
        platform::window_painter(RuntimeHarness::main_window())
            .fill_rect({0, 0, 8, 18}, {platform::BrushKind::solid, blue});
        expose(h);
        const auto want = expected_screen(RuntimeHarness::bitmap(), {0, 0}, "A", white, std::nullopt);
        EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), want, "repaint-text-on-top"));
    });
}

TEST(Repaint, MinimiseAndRestoreRebuildThePicture) {
    RuntimeHarness h;
    h.run([&] {
        platform::Painter(RuntimeHarness::bitmap())
            .fill_rect({10, 10, 50, 50}, {platform::BrushKind::solid, blue});
        // Colour 6 with function 4 is expected in entry 14 of the text colours, eight above its
        // own number. Column 10 of row 10 is pixel (80, 180).
        put_text(10, 10, "Hi", 6, 4);
        platform::NativeEvent e;
        e.window = RuntimeHarness::main_window();
        e.kind = platform::NativeEvent::Kind::minimize;
        h.backend().push(e);
        // The event is only queued by the push, so it has to be pumped before the window state is
        // checked.
        test_support::pump_once();
        EXPECT_TRUE(platform::is_minimized(RuntimeHarness::main_window()));
        e.kind = platform::NativeEvent::Kind::restore;
        h.backend().push(e);
        // No expose is sent after the restore, so handling the restore must itself bring both the
        // graphics and the text into the picture.
        test_support::pump_once();
        EXPECT_FALSE(platform::is_minimized(RuntimeHarness::main_window()));
        const auto want = expected_screen(RuntimeHarness::bitmap(), {80, 180}, "Hi",
                                          rt::screen::text_colours[14], std::nullopt);
        EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), want, "repaint-restore"));
    });
}

TEST(ObjectDesignator, ZeroIsTheMainWindowAndOthersAreError1000) {
    RuntimeHarness h;
    h.run([] {
        const auto t = rt::screen::resolve_object(0, rt::screen::accepts_window, rt::core::Operation{0x34});
        // A failed ASSERT leaves only the callback; the checks after h.run are still made.
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->window, RuntimeHarness::main_window());
        EXPECT_EQ(t->kind, rt::screen::kind_main_window);
        // Object 7 raises, and the operation passed in, 0x34, must come back in the upper bits of
        // the error site.
        rt::screen::resolve_object(7, rt::screen::accepts_window, rt::core::Operation{0x34});
    });
    EXPECT_EQ(rt::core::context().errors.number, 1000);
    EXPECT_EQ(rt::core::context().errors.site >> 8, 0x34u);
}

TEST(ObjectDesignator, AKindTheStatementDoesNotAcceptIsError1002) {
    RuntimeHarness h;
    // Object 0 exists, but the call accepts printers only, so the error is 1002 for the wrong kind
    // and not 1000 for an unknown object.
    h.run([] { rt::screen::resolve_object(0, rt::screen::accepts_printer, rt::core::Operation{0x39}); });
    EXPECT_EQ(rt::core::context().errors.number, 1002);
}

TEST(ScreenStateAccess, AWindowWithoutItsStateIsError27) {
    RuntimeHarness h;
    h.run([] {
        auto t = rt::screen::resolve_object(0, rt::screen::accepts_window, rt::core::Operation{0x33});
        ASSERT_TRUE(t.has_value());
        auto copy = rt::screen::load_screen_state(*t, rt::core::Operation{0x33});
        ASSERT_TRUE(copy.has_value());
        // The loaded state is a copy: the change reaches the live screen only through
        // store_screen_state, which the two checks around that call show.
        copy->cursor_col = 5;
        EXPECT_EQ(RuntimeHarness::screen().cursor_col, 0);
        rt::screen::store_screen_state(*t, *copy);
        EXPECT_EQ(RuntimeHarness::screen().cursor_col, 5);
        rt::screen::Target broken = *t;
        // The target stays valid except for its record, so the load fails for the missing state
        // and not for the window.
        broken.record = nullptr;
        rt::screen::load_screen_state(broken, rt::core::Operation{0x33});
    });
    EXPECT_EQ(rt::core::context().errors.number, 27);
}

}  // namespace

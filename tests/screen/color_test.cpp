/*
 * Checks how a COLOR statement turns its numbers into screen state, and how that state shows in
 * text written later. Tests run the statement in a fresh RuntimeHarness and read the screen state
 * back inside the body. An error that is raised leaves the body early, so its number is read from
 * the run context after run returns. The mask says which arguments count: 1 for text, 2 for
 * background, 4 for graphics and 8 for the function.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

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
// Kept beside a reversal that came from a colour number such as 9 or 12, so that a later plain
// colour can undo it. A reversal asked for by function number carries no mark and stays.
constexpr std::int32_t mark = 0x8000;

struct Colour {
    std::uint16_t fg = 0, bg = 0, gc = 0, fn = 0, mask = 0;
};

TEST(Color, FoldsTheTextColourWithTheFunction) {
    struct Case {
        const char* name;
        std::int32_t function_before;
        std::int32_t colour_before;
        Colour statement;
        std::int32_t function;
        Rgb text_rgb;
    };
    // In a function, 4 makes the text bright and 1 reverses it. Colour 12 splits into 8, which
    // reverses, and 4, which is green: over function 0 that gives 1 with the mark and the dim (0,
    // 128, 0).
    const Case cases[] = {
        {"COLOR 9 under 4: bright blue reversed, marked", 4, 7, {9, 0, 0, 0, 1}, 5 | mark, rgb(0, 0, 255)},
        {"COLOR 2 after a marked 5: bright red normal", 5 | mark, 9, {2, 0, 0, 0, 1}, 4, rgb(255, 0, 0)},
        {"COLOR 3,,,0: purple", 4, 7, {3, 0, 0, 0, 9}, 0, rgb(128, 0, 128)},
        {"COLOR 12 under 0: dim green reversed", 0, 7, {12, 0, 0, 0, 1}, 1 | mark, rgb(0, 128, 0)},
        {"COLOR 4 after a marked 1: dim green normal", 1 | mark, 12, {4, 0, 0, 0, 1}, 0, rgb(0, 128, 0)},
        {"COLOR 9,,,0: reversed dim, unmarked", 4, 7, {9, 0, 0, 0, 9}, 1, rgb(0, 0, 128)},
        {"COLOR 9,,,4: reversed bright, unmarked", 0, 7, {9, 0, 0, 4, 9}, 5, rgb(0, 0, 255)},
        {"COLOR 9,,,5", 0, 7, {9, 0, 0, 5, 9}, 5, rgb(0, 0, 255)},
        {"COLOR ,,,1 over 7", 4, 7, {0, 0, 0, 1, 8}, 1, rgb(192, 192, 192)},
        {"COLOR ,,,5 over 7", 0, 7, {0, 0, 0, 5, 8}, 5, rgb(255, 255, 255)},
        {"a marked function given", 0, 7, {0, 0, 0, 5 | mark, 8}, 4, rgb(255, 255, 255)},
        {"a reversed function stays under COLOR 2", 5, 7, {2, 0, 0, 0, 1}, 5, rgb(255, 0, 0)},
    };
    for (const Case& c : cases) {
        RuntimeHarness h;
        h.run([&] {
            RuntimeHarness::screen().text_function = c.function_before;
            RuntimeHarness::screen().text_colour = c.colour_before;
            const Colour& a = c.statement;
            rt::color(0, a.fg, a.bg, a.gc, a.fn, a.mask);
            EXPECT_EQ(RuntimeHarness::screen().text_function, c.function) << c.name;
            EXPECT_EQ(RuntimeHarness::screen().text_rgb, c.text_rgb) << c.name;
        });
    }
}

TEST(Color, BackgroundAndGraphicsColoursComeFromTheGraphicsTable) {
    RuntimeHarness h;
    h.run([] {
        // Number 4 means dark red here, while as a text colour it is green, so a mix-up of the two
        // tables would show.
        rt::color(0, 0, 4, 5, 0, rt::color_background | rt::color_graphics);
        const auto& s = RuntimeHarness::screen();
        EXPECT_EQ(s.back_colour, 4);
        EXPECT_EQ(s.back_rgb, rgb(128, 0, 0));
        EXPECT_EQ(s.graph_colour, 5);
        EXPECT_EQ(s.graph_rgb, rgb(255, 0, 0));
        EXPECT_EQ(s.text_colour, 7);  // not given
    });
}

TEST(Color, MaskZeroReadsAndChangesNothing) {
    RuntimeHarness h;
    h.run([] {
        const rt::screen::ScreenState before = RuntimeHarness::screen();
        // With their mask bits set these arguments would be refused, so an error or a changed byte
        // shows that an unselected one was read.
        rt::color(0, 99, 99, 99, 2, 0);
        EXPECT_EQ(std::memcmp(&before, &RuntimeHarness::screen(), sizeof before), 0);
    });
    EXPECT_EQ(rt::core::context().errors.number, 0);
}

TEST(Color, Errors) {
    // Selected values are checked by range: 16 is already too large for a colour, 65535 does not
    // stand for "not given", and functions 2, 3 and 6 are refused.
    const Colour cases[] = {
        {0, 0, 0, 2, 8},  {0, 0, 0, 3, 8},  {0, 0, 0, 6, 8},     {16, 0, 0, 0, 1},
        {0, 16, 0, 0, 2}, {0, 0, 16, 0, 4}, {65535, 0, 0, 0, 1},
    };
    for (const Colour& c : cases) {
        RuntimeHarness h;
        h.run([&] {
            rt::color(0, c.fg, c.bg, c.gc, c.fn, c.mask);
            ADD_FAILURE() << "went on after COLOR mask " << c.mask;
        });
        EXPECT_EQ(rt::core::context().errors.number, 5) << "mask " << c.mask;
        EXPECT_EQ(rt::core::context().errors.site >> 8, 0x33u);
    }
    RuntimeHarness h;
    // Colour and mask are valid, so error 1000 comes from the first argument.
    h.run([] { rt::color(3, 1, 0, 0, 0, 1); });
    EXPECT_EQ(rt::core::context().errors.number, 1000);
}

TEST(Color, AFailingColorStoresNothing) {
    RuntimeHarness h;
    h.run([] {
        rt::core::switch_raising_off();
        // The foreground 3 is valid and the background 16 is not. Neither may be stored, so the
        // checks have to come before the first assignment.
        rt::color(0, 3, 16, 0, 0, rt::color_foreground | rt::color_background);
        EXPECT_EQ(RuntimeHarness::screen().text_colour, 7);
        EXPECT_EQ(RuntimeHarness::screen().back_colour, 0);
    });
}

// What COLOR chose shows on text written afterwards, and a repaint shows the same.
TEST(Color, TextShowsInTheFoldedColours) {
    RuntimeHarness h;
    h.run([&] {
        fill_both({0, 0, 640, 432}, rgb(0, 128, 0));
        const auto t = rt::screen::resolve_object(0, rt::screen::accepts_window, rt::core::Operation{0x57});
        ASSERT_TRUE(t);
        rt::color(0, 9, 0, 0, 0, rt::color_foreground);
        rt::screen::console_write(*t, "X");
        rt::color(0, 2, 0, 0, 0, rt::color_foreground);
        rt::screen::console_write(*t, "Y");
        platform::Surface want = with_text(RuntimeHarness::bitmap(), {0, 0}, "X", black, rgb(0, 0, 255));
        want = with_text(want, {8, 0}, "Y", rgb(255, 0, 0));
        EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), want, "color-text"));
        EXPECT_EQ(RuntimeHarness::grid().colour(0, 0), 9);
        // The cell holds plain 5; the mark stays in the screen state.
        EXPECT_EQ(RuntimeHarness::grid().function(0, 0), 5);
        EXPECT_EQ(RuntimeHarness::grid().colour(1, 0), 2);
        EXPECT_EQ(RuntimeHarness::grid().function(1, 0), 4);
        send_window_event(h, platform::NativeEvent::Kind::expose);
        EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::picture(), want, "color-text-repainted"));
    });
}

}  // namespace

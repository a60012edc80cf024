/*
 * Checks a program's life from start-up to exit code, by running small bodies through the harness
 * on a headless window system. Checks made inside a body see the live window, its picture and text
 * grid; those after the run see the exit code and what the end path left in the run context. A
 * body can finish by returning, by calling the runtime's end, or by a close event taken up at a
 * pump, and the end path tests cover these three in turn.
 */
#include <gtest/gtest.h>

#include "core/run_context.h"
#include "host.h"
#include "host/main_window.h"
#include "host/prologue.h"
#include "platform/windows/window_system.h"
#include "support/image_compare.h"
#include "support/runtime_harness.h"

namespace {

using test_support::RuntimeHarness;

TEST(Startup, OpensTheMainWindowSizedToTheScreenBeforeTheBodyRuns) {
    RuntimeHarness h;
    bool ran = false;
    const int code = h.run([&] {
        // Shows that the body was entered: the checks in here would pass unnoticed if it never
        // ran.
        ran = true;
        const platform::WindowId w = RuntimeHarness::main_window();
        ASSERT_NE(w, 0u);
        EXPECT_EQ(platform::class_name(w), "Z1O0CLASS");
        EXPECT_EQ(platform::window_title(w), rt::core::context().program_name);
        // Comparing the masked value with the mask itself requires all eight of these style bits,
        // not just one of them.
        EXPECT_EQ(platform::window_style(w) & 0x00FF0000u, 0x00FF0000u);
        EXPECT_EQ(platform::client_rect(w), (platform::Rect{0, 0, 640, 432}));
        EXPECT_EQ(platform::window_rect(w).left, 0);
        EXPECT_EQ(platform::window_rect(w).top, 0);
        EXPECT_TRUE(platform::is_visible(w));
        // The first paint happened before the body: the picture is the black bitmap.
        EXPECT_FALSE(platform::has_update(w));
        EXPECT_TRUE(test_support::pixels_follow(
            RuntimeHarness::picture(), [](int, int) { return 0u; }, "start"));
        EXPECT_TRUE(test_support::pixels_follow(
            RuntimeHarness::bitmap(), [](int, int) { return 0u; }, "bitmap"));
        EXPECT_EQ(RuntimeHarness::bitmap().width(), 640);
        EXPECT_EQ(RuntimeHarness::bitmap().height(), 432);
        // The text grid is blank in the start colour and function.
        for (int r = 0; r < 24; ++r)
            for (int c = 0; c < 80; ++c) {
                ASSERT_EQ(RuntimeHarness::grid().character(c, r), ' ');
                ASSERT_EQ(RuntimeHarness::grid().colour(c, r), 7);
                ASSERT_EQ(RuntimeHarness::grid().function(c, r), 4);
            }
        // The break trap is on from the first statement.
        EXPECT_NE(rt::core::trap(rt::core::break_trap).flags & rt::core::trap_on, 0);
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(code, 0);
}

TEST(Startup, TheMainWindowMayShrinkButNotGrow) {
    RuntimeHarness h;
    h.run([] {
        const platform::WindowId w = RuntimeHarness::main_window();
        platform::move_window(w, {0, 0, 800, 600}, true);
        EXPECT_EQ(platform::client_rect(w).width(), 640);
        EXPECT_EQ(platform::client_rect(w).height(), 432);
        platform::move_window(w, {0, 0, 300, 200}, true);
        // This is the outer width, and only an upper bound: the test asks that the window shrank,
        // not that it became exactly 300 wide.
        EXPECT_LT(platform::window_rect(w).width(), 640);
    });
}

TEST(Startup, TheWindowMenuHoldsTheCopyCommands) {
    RuntimeHarness h;
    h.run([] {
        const auto& menu = platform::window_menu(RuntimeHarness::main_window());
        // An ASSERT, as the indexing below needs both entries; on failure it leaves the body at
        // once.
        ASSERT_EQ(menu.size(), 2u);
        EXPECT_TRUE(menu[0].separator);
        EXPECT_EQ(menu[0].command, rt::host::menu_separator);
        EXPECT_EQ(menu[1].command, rt::host::menu_copy);
        ASSERT_EQ(menu[1].children.size(), 2u);
        EXPECT_EQ(menu[1].children[0].command, rt::host::menu_copy_text);
        EXPECT_EQ(menu[1].children[1].command, rt::host::menu_copy_picture);
    });
}

TEST(EndPath, TheBodyReturningClosesTheWindowWithExitCodeZero) {
    RuntimeHarness h;
    // Kept outside the body because the context's own main window is 0 once the run is over.
    platform::WindowId w = 0;
    EXPECT_EQ(h.run([&] { w = RuntimeHarness::main_window(); }), 0);
    EXPECT_FALSE(platform::is_window(w));
    EXPECT_EQ(rt::core::context().main_window, 0u);
}

TEST(EndPath, EndKeepsTheLowSixteenBitsOfItsCode) {
    const struct {
        std::int32_t code;
        int exit;
    } cases[] = {{0, 0}, {7, 7}, {65535, 65535}, {65536 + 42, 42}, {-1, 65535}};
    for (const auto& c : cases) {
        RuntimeHarness h;
        bool after = false;
        EXPECT_EQ(h.run([&] {
            rt::statement();
            rt::end(c.code);
            // Reached only if the end call returned, which it must not do.
            after = true;
        }),
                  c.exit);
        EXPECT_FALSE(after);
        EXPECT_TRUE(rt::core::context().ended);
    }
}

TEST(EndPath, ClosingTheWindowEndsTheProgramAtTheNextPump) {
    RuntimeHarness h;
    std::uint64_t statements = 0;
    const int code = h.run([&] {
        rt::statement();  // the first statement pumps
        platform::NativeEvent close;
        close.kind = platform::NativeEvent::Kind::close;
        close.window = RuntimeHarness::main_window();
        // Pushed after the first statement's pump, so the event lies in the queue until the next
        // one.
        h.backend().push(close);
        for (;;) {
            rt::statement();
            // Counts only statements that returned: 2 to 11 do, while statement 12 pumps, meets
            // the close and never comes back here.
            ++statements;
        }
    });
    EXPECT_EQ(code, 0);
    // The next pump is statement 12: ten statements ran to completion after the first.
    EXPECT_EQ(statements, 10u);
}

}  // namespace

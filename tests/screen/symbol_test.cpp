#include <gtest/gtest.h>

#include <string>

#include "host/error_raise.h"
#include "lang/string_ops.h"
#include "platform/sjis.h"
#include "platform/window_system.h"
#include "screen.h"
#include "screen/screen_access.h"
#include "screen/symbol_statement.h"
#include "support/image_compare.h"
#include "support/runtime_harness.h"

namespace {

using platform::sjis::operator""_sjis;
using test_support::RuntimeHarness;

constexpr platform::Rgb yellow = platform::rgb(255, 255, 0);

void push(const std::string& bytes) {
    rt::lang::make_temporary(static_cast<std::uint32_t>(bytes.size()), bytes.data());
}

void symbol(const std::string& text, float x, float y, int factor, std::uint16_t colour,
            float direction = 0.0f) {
    push(text);
    rt::screen::symbol(0, 0, x, y, factor, factor, colour, direction, 65535, 1);
}

// The bounding box of the pixels that are not black.
platform::Rect ink_box(const platform::Surface& s) {
    platform::Rect box{s.width(), s.height(), 0, 0};
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) != 0) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

TEST(Symbol, DrawsYellowMinchoGlyphsFromTheStartPointOnBothLayers) {
    RuntimeHarness h;
    h.run([] {
        symbol("簡 単 ？  迷 路 パ ズ ル"_sjis, 150, 50, 2, 13);
        const platform::Rect box = ink_box(RuntimeHarness::bitmap());
        EXPECT_GE(box.left, 150);
        EXPECT_GE(box.top, 50);
        // Twelve full-width characters and eight blanks of 16 by 36 pixels at factor 2.
        EXPECT_LE(box.right, 150 + 9 * 32 + 9 * 16);
        EXPECT_LE(box.bottom, 50 + 36);
        EXPECT_LT(box.left, 150 + 32);
        for (int y = 0; y < 432; ++y)
            for (int x = 0; x < 640; ++x) {
                const platform::Rgb c = RuntimeHarness::bitmap().pixel(x, y);
                ASSERT_TRUE(c == 0 || c == yellow) << x << "," << y;
            }
        EXPECT_TRUE(
            test_support::same_pixels(RuntimeHarness::picture(), RuntimeHarness::bitmap(), "symbol-layers"));
        EXPECT_EQ(RuntimeHarness::screen().last_x, 150.0f);
        EXPECT_EQ(RuntimeHarness::screen().last_y, 50.0f);
        // The text grid is untouched.
        EXPECT_EQ(RuntimeHarness::grid().character(19, 2), ' ');
    });
    EXPECT_EQ(rt::host::error_registers().number, 0);
}

TEST(Symbol, AFullWidthCharacterAtFactorTwoStaysInItsThirtyTwoByThirtySixCell) {
    RuntimeHarness h;
    h.run([] {
        symbol("迷"_sjis, 100, 100, 2, 15);
        const platform::Rect box = ink_box(RuntimeHarness::bitmap());
        EXPECT_GE(box.left, 100);
        EXPECT_GE(box.top, 100);
        EXPECT_LE(box.right, 132);
        EXPECT_LE(box.bottom, 136);
        // Real lettering covers most of its cell.
        EXPECT_GT(box.width(), 20);
        EXPECT_GT(box.height(), 20);
    });
}

TEST(Symbol, DirectionOneRunsUpwardFromTheStartPoint) {
    RuntimeHarness h;
    h.run([] {
        symbol("迷路"_sjis, 200, 300, 2, 15, 1.0f);
        const platform::Rect box = ink_box(RuntimeHarness::bitmap());
        EXPECT_LE(box.bottom, 301);
        EXPECT_GE(box.top, 300 - 64);
        EXPECT_GE(box.left, 200);
        EXPECT_LE(box.right, 200 + 36);
    });
}

TEST(Symbol, AnEmptyStringDrawsNothingAndKeepsTheLastPoint) {
    RuntimeHarness h;
    h.run([] {
        symbol("A", 10, 20, 2, 15);
        symbol("", 300, 300, 2, 15);
        EXPECT_EQ(RuntimeHarness::screen().last_x, 10.0f);
        EXPECT_EQ(RuntimeHarness::screen().last_y, 20.0f);
    });
}

TEST(Symbol, StepIsRelativeToTheLastPoint) {
    RuntimeHarness h;
    h.run([] {
        symbol("A", 10, 20, 1, 15);
        push("B");
        rt::screen::symbol(0, 1, 5, 5, 1, 1, 15, 0.0f, 65535, 1);
        EXPECT_EQ(RuntimeHarness::screen().last_x, 15.0f);
        EXPECT_EQ(RuntimeHarness::screen().last_y, 25.0f);
    });
}

TEST(Symbol, SurvivesARepaint) {
    RuntimeHarness h;
    h.run([&] {
        symbol("ぽ"_sjis, 40, 40, 3, 13);
        platform::window_painter(RuntimeHarness::main_window())
            .fill_rect({0, 0, 640, 432}, {platform::BrushKind::solid, 0x102030});
        platform::NativeEvent e;
        e.kind = platform::NativeEvent::Kind::expose;
        e.window = RuntimeHarness::main_window();
        h.backend().push(e);
        test_support::pump_once();
        EXPECT_TRUE(
            test_support::same_pixels(RuntimeHarness::picture(), RuntimeHarness::bitmap(), "symbol-repaint"));
    });
}

TEST(Symbol, ErrorsComeInTheirOrder) {
    const struct {
        std::uint16_t colour;
        float direction;
        int error;
    } cases[] = {{16, 0.0f, 5}, {16, 4.0f, 5}, {15, 4.0f, 5}, {15, -0.5f, 5}, {15, 3.99f, 0}};
    for (const auto& c : cases) {
        RuntimeHarness h;
        h.run([&] { symbol("A", 10, 10, 1, c.colour, c.direction); });
        EXPECT_EQ(rt::host::error_registers().number, c.error) << c.colour << " " << c.direction;
        if (c.error != 0) {
            // The colour is checked before the direction.
            EXPECT_EQ(rt::host::error_registers().site & 0xFF, c.colour > 15 ? 1u : 2u);
        }
    }
}

}  // namespace

namespace {

TEST(Symbol, IsClearedByCls0And5ButNotByCls1To4) {
    const struct {
        std::uint16_t mode;
        bool cleared;
    } cases[] = {{0, true}, {1, false}, {2, false}, {3, false}, {4, false}, {5, true}};
    for (const auto& c : cases) {
        RuntimeHarness h;
        h.run([&] {
            symbol("迷"_sjis, 100, 100, 2, 13);
            rt::cls(0, c.mode);
            const platform::Rect box = ink_box(RuntimeHarness::bitmap());
            EXPECT_EQ(box.empty(), c.cleared) << "CLS " << c.mode;
            EXPECT_EQ(ink_box(RuntimeHarness::picture()).empty(), c.cleared) << "CLS " << c.mode;
        });
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "core/raise.h"
#include "core/run_context.h"
#include "lang/string_ops.h"
#include "platform/base/sjis.h"
#include "platform/windows/window_system.h"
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
    EXPECT_EQ(rt::core::context().errors.number, 0);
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

// Start points at the ends of the pixel range with large characters running on beyond them:
// nothing lands on either layer, the start point becomes the last point, no error is raised
// (and nothing overflows on the way, which the sanitizer build would stop on).
TEST(Symbol, TextRunningOnPastTheEndsOfThePixelRangeDrawsNothing) {
    const struct {
        float x;
        float y;
        float direction;
    } cases[] = {
        {2147483520.0f, 10, 0.0f},              // the last single below 2^31, running right
        {-2147483648.0f, 10, 2.0f},             // the first pixel there is, running left
        {10, 2147483520.0f, 3.0f},              // running down
        {10, -2147483648.0f, 1.0f},             // running up
        {2147483520.0f, -2147483648.0f, 0.5f},  // turned between the quarter turns
    };
    for (const auto& c : cases) {
        RuntimeHarness h;
        h.run([&] {
            symbol("ABCDEFGHIJKLMNOPQRSTUVWXYZ\x82\xa0\x82\xa2", c.x, c.y, 100, 15, c.direction);
            EXPECT_EQ(RuntimeHarness::screen().last_x, c.x);
            EXPECT_EQ(RuntimeHarness::screen().last_y, c.y);
            EXPECT_TRUE(ink_box(RuntimeHarness::bitmap()).empty());
            EXPECT_TRUE(ink_box(RuntimeHarness::picture()).empty());
        });
        EXPECT_EQ(rt::core::context().errors.number, 0) << c.x << " " << c.y << " " << c.direction;
    }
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
        EXPECT_EQ(rt::core::context().errors.number, c.error) << c.colour << " " << c.direction;
        if (c.error != 0) {
            // The colour is checked before the direction.
            EXPECT_EQ(rt::core::context().errors.site & 0xFF, c.colour > 15 ? 1u : 2u);
        }
    }
}

// The centre of the bitmap's ink (pixels that are not black), and how many pixels it has.
struct Ink {
    double x = 0;
    double y = 0;
    int count = 0;
};

Ink ink_of(const platform::Surface& s) {
    Ink ink;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x)
            if (s.pixel(x, y) != 0) {
                ink.x += x + 0.5;
                ink.y += y + 0.5;
                ++ink.count;
            }
    if (ink.count > 0) ink.x /= ink.count, ink.y /= ink.count;
    return ink;
}

// The ink of one SYMBOL on a fresh screen.
Ink symbol_ink(const std::string& text, float x, float y, float direction) {
    RuntimeHarness h;
    Ink ink;
    h.run([&] {
        symbol(text, x, y, 2, 15, direction);
        ink = ink_of(RuntimeHarness::bitmap());
        EXPECT_TRUE(
            test_support::same_pixels(RuntimeHarness::picture(), RuntimeHarness::bitmap(), "symbol-turned"));
    });
    EXPECT_EQ(rt::core::context().errors.number, 0);
    return ink;
}

// Between the quarter turns the baseline and the glyphs turn by the escapement about the
// start point: a character one cell further along lies 32 pixels along the turned baseline,
// and a character's ink is the upright ink turned about the start point.
TEST(Symbol, BetweenQuarterTurnsTheBaselineAndTheGlyphsTurnAboutTheStartPoint) {
    const float x0 = 320, y0 = 216;
    const Ink upright = symbol_ink("迷"_sjis, x0, y0, 0.0f);
    ASSERT_GT(upright.count, 100);
    for (float direction : {0.5f, 0.25f, 1.5f, 2.5f, 3.5f, 0.1f, 3.9f}) {
        const double a = direction * std::numbers::pi / 2;  // counter-clockwise on the screen
        const double c = std::cos(a), s = std::sin(a);
        const Ink first = symbol_ink("迷"_sjis, x0, y0, direction);
        // An ideographic space takes the first cell, so the same character stands in the second.
        const Ink second = symbol_ink("　迷"_sjis, x0, y0, direction);
        EXPECT_NEAR(second.x - first.x, 32 * c, 1.0) << direction;
        EXPECT_NEAR(second.y - first.y, -32 * s, 1.0) << direction;
        const double ux = upright.x - x0, uy = upright.y - y0;
        EXPECT_NEAR(first.x - x0, ux * c + uy * s, 1.0) << direction;
        EXPECT_NEAR(first.y - y0, -ux * s + uy * c, 1.0) << direction;
        EXPECT_NEAR(first.count, upright.count, upright.count / 8.0) << direction;
    }
}

TEST(Symbol, AFortyFiveDegreeStringRunsUpAndToTheRight) {
    RuntimeHarness h;
    h.run([] {
        symbol("迷路迷路"_sjis, 100, 400, 2, 13, 0.5f);
        const platform::Rect box = ink_box(RuntimeHarness::bitmap());
        // 128 pixels of baseline at 45 degrees, about 90 across and 90 up, with the turned
        // cells 25 further down and right: the ink stays in their box and spans most of it.
        EXPECT_GE(box.left, 100);
        EXPECT_LE(box.right, 100 + 91 + 26);
        EXPECT_GE(box.top, 400 - 91);
        EXPECT_LE(box.bottom, 400 + 26);
        EXPECT_GT(box.right, 100 + 80);
        EXPECT_LT(box.top, 400 - 70);
        for (int y = 0; y < 432; ++y)
            for (int x = 0; x < 640; ++x) {
                const platform::Rgb c = RuntimeHarness::bitmap().pixel(x, y);
                ASSERT_TRUE(c == 0 || c == yellow) << x << "," << y;
            }
        EXPECT_EQ(RuntimeHarness::screen().last_x, 100.0f);
        EXPECT_EQ(RuntimeHarness::screen().last_y, 400.0f);
    });
}

// A direction whose escapement rounds to a whole quarter turn draws that turn exactly.
TEST(Symbol, DirectionsThatRoundToAQuarterTurnDrawIt) {
    const struct {
        float direction;
        float quarter;
    } cases[] = {{0.9999f, 1.0f}, {0.0004f, 0.0f}, {2.0005f, 2.0f}, {3.9999f, 0.0f}};
    for (const auto& c : cases) {
        platform::Surface expected(1, 1, 0);
        {
            RuntimeHarness h;
            h.run([&] {
                symbol("迷A"_sjis, 300, 200, 2, 15, c.quarter);
                expected = RuntimeHarness::bitmap();
            });
        }
        RuntimeHarness h;
        h.run([&] {
            symbol("迷A"_sjis, 300, 200, 2, 15, c.direction);
            EXPECT_TRUE(test_support::same_pixels(RuntimeHarness::bitmap(), expected, "symbol-quarter"))
                << c.direction;
        });
    }
}

// With the inverting operation the turned cells take the background colour, not the upright
// box around them.
TEST(Symbol, InvertedTextFillsItsTurnedCells) {
    RuntimeHarness h;
    h.run([] {
        rt::color(0, 0, 1, 0, 0, rt::color_background);
        const platform::Rgb back = RuntimeHarness::screen().back_rgb;
        ASSERT_NE(back, 0u);
        push("迷A"_sjis);
        const float x0 = 200, y0 = 300;
        rt::screen::symbol(0, 0, x0, y0, 2, 2, 14, 0.5f, 5, 1);
        const double c = std::sqrt(0.5);
        for (int y = 0; y < 432; ++y) {
            for (int x = 0; x < 640; ++x) {
                // The pixel centre in the cells' own axes: along the baseline and down from it.
                const double dx = x + 0.5 - x0, dy = y + 0.5 - y0;
                const double along = dx * c - dy * c, down = dx * c + dy * c;
                const double inside =
                    std::min(std::min(along, 48 - along), std::min(down, 36 - down));  // 32 + 16 by 36
                const platform::Rgb p = RuntimeHarness::bitmap().pixel(x, y);
                if (inside > 1) {
                    ASSERT_NE(p, 0u) << x << "," << y;
                } else if (inside < -1) {
                    ASSERT_EQ(p, 0u) << x << "," << y;
                }
            }
        }
    });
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

#pragma once

// Small helpers of the screen statement suites: filling both layers, drawing the text a test
// expects, reading a grid row, minimising and restoring the window.

#include <optional>
#include <string>

#include "platform/draw/painter.h"
#include "platform/draw/surface.h"
#include "platform/windows/backend.h"
#include "platform/windows/window_system.h"
#include "screen/screen_access.h"
#include "screen/text_grid.h"
#include "support/runtime_harness.h"

namespace screen_test {

using test_support::RuntimeHarness;

constexpr platform::Rgb black = platform::rgb(0, 0, 0);
constexpr platform::Rgb white = platform::rgb(255, 255, 255);
constexpr platform::Rgb blue = platform::rgb(0, 0, 255);
constexpr platform::Rgb red = platform::rgb(255, 0, 0);

// The main window as the console's target.
inline rt::screen::Target main_target() {
    return *rt::screen::resolve_object(0, rt::screen::accepts_window, rt::core::Operation{0x57});
}

// Fills the window's picture and the backing bitmap alike, as graphics drawn earlier would.
inline void fill_both(const platform::Rect& r, platform::Rgb colour) {
    const platform::Brush brush{platform::BrushKind::solid, colour, platform::Hatch::horizontal};
    platform::window_painter(RuntimeHarness::main_window()).fill_rect(r, brush);
    platform::Painter(RuntimeHarness::bitmap()).fill_rect(r, brush);
}

// `base` with `text` drawn by the system font at `at`: transparent, or on opaque cells.
inline platform::Surface with_text(const platform::Surface& base, platform::Point at, const std::string& text,
                                   platform::Rgb glyphs, std::optional<platform::Rgb> cells = std::nullopt) {
    platform::Surface want = base;
    platform::Painter p(want);
    p.state().font = platform::system_fixed_font();
    p.state().text_colour = glyphs;
    p.state().back_mode = cells ? platform::BackMode::opaque : platform::BackMode::transparent;
    if (cells) p.state().back_colour = *cells;
    p.draw_text(at, text);
    return want;
}

// The characters plane of a grid row, columns [from, to).
inline std::string grid_text(int row, int from = 0, int to = 80) {
    std::string s;
    for (int c = from; c < to; ++c) s.push_back(static_cast<char>(RuntimeHarness::grid().character(c, row)));
    return s;
}

inline void send_window_event(RuntimeHarness& h, platform::NativeEvent::Kind kind) {
    platform::NativeEvent e;
    e.kind = kind;
    e.window = RuntimeHarness::main_window();
    h.backend().push(e);
    test_support::pump_once();
}

}  // namespace screen_test

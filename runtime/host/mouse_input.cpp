// Mouse messages of the runtime's windows as button records and mouse traps.
#include "host/mouse_input.h"

#include "core/raise.h"
#include "core/run_context.h"
#include "host/prologue.h"
#include "host/settings.h"
#include "host/window_record.h"

namespace rt::host {

namespace msg = platform::msg;

namespace {

// Held buttons in the mouse messages' wparam.
constexpr std::uintptr_t left_held = 1;
constexpr std::uintptr_t right_held = 2;

constexpr int moved_trap = 14;
// Pressed, released and double-clicked, for the left button; the right one's follow on.
constexpr int pressed_trap = 15;
constexpr int released_trap = 16;
constexpr int double_click_trap = 19;

// The lparam packs the client point as two signed 16-bit halves.
platform::Point point_of(platform::WindowId w, std::intptr_t lparam) {
    platform::Point p{static_cast<std::int16_t>(lparam & 0xFFFF),
                      static_cast<std::int16_t>((lparam >> 16) & 0xFFFF)};
    if (w == core::context().main_window && setting(Setting::vertical_axis_up) != 0)
        p.y = platform::client_rect(w).height() - 1 - p.y;
    return p;
}

void moved(MouseRecord& m, std::uintptr_t held, platform::Point p) {
    m.position = p;
    if ((held & left_held) != 0) m.button(MouseButton::left).drag = p;
    if ((held & right_held) != 0) m.button(MouseButton::right).drag = p;
    core::set_trap_pending(moved_trap);
}

void pressed(MouseRecord& m, MouseButton b, platform::Point p) {
    ButtonRecord& r = m.button(b);
    r.down = true;
    r.at = p;
    ++r.presses;
    core::set_trap_pending(b == MouseButton::left ? pressed_trap : pressed_trap + 2);
}

void released(MouseRecord& m, MouseButton b, platform::Point p) {
    ButtonRecord& r = m.button(b);
    r.down = false;
    r.at = p;
    ++r.releases;
    core::set_trap_pending(b == MouseButton::left ? released_trap : released_trap + 2);
}

void double_clicked(MouseRecord& m, MouseButton b, platform::Point p) {
    ButtonRecord& r = m.button(b);
    r.at = p;
    ++r.double_clicks;
    core::set_trap_pending(b == MouseButton::left ? double_click_trap : double_click_trap + 1);
}

}  // namespace

bool handle_mouse_message(platform::WindowId w, std::uint32_t kind, std::uintptr_t wparam,
                          std::intptr_t lparam) {
    if (kind < msg::mouse_move || kind > msg::r_button_dblclk) return false;
    WindowRecord* rec = window_record(w);
    if (rec == nullptr) return true;
    // Every mouse message is also reported to the window's event procedures, of which this
    // program has none. The cursor the record names is the standard arrow, which the platform
    // shows over every window.
    MouseRecord& m = rec->mouse;
    const platform::Point p = point_of(w, lparam);
    switch (kind) {
        case msg::mouse_move:
            moved(m, wparam, p);
            break;
        case msg::l_button_down:
            platform::set_focus(w);
            pressed(m, MouseButton::left, p);
            break;
        case msg::r_button_down:
            pressed(m, MouseButton::right, p);
            break;
        case msg::l_button_up:
            released(m, MouseButton::left, p);
            break;
        case msg::r_button_up:
            released(m, MouseButton::right, p);
            break;
        case msg::l_button_dblclk:
        case msg::r_button_dblclk:
            // A double-click is the other way to end the wait for a key of an error report.
            if (core::context().errors.wait_depth != 0) {
                core::context().errors.waiting = false;
                break;
            }
            double_clicked(m, kind == msg::l_button_dblclk ? MouseButton::left : MouseButton::right, p);
            break;
    }
    return true;
}

}  // namespace rt::host

// What the backend reports, as messages: input is posted in arrival order; size, focus and
// help are sent at once, as the classic platform does.

#include <algorithm>
#include <cstdlib>

#include "platform/windows/backend.h"
#include "platform/windows/pause.h"
#include "platform/windows/player_keys.h"
#include "platform/windows/screenshot.h"
#include "platform/windows/window_registry.h"
#include "platform/windows/window_system.h"

namespace platform::detail {

namespace {

constexpr std::intptr_t repeat_once = 1;
constexpr std::intptr_t alt_bit = std::intptr_t{1} << 29;
constexpr std::intptr_t released_bits = (std::intptr_t{1} << 30) | (std::intptr_t{1} << 31);
constexpr int left_button = 1;  // as the mouse messages' wparam
constexpr int right_button = 2;

std::intptr_t pack_point(Point p) {
    return static_cast<std::intptr_t>((p.x & 0xFFFF) | ((p.y & 0xFFFF) << 16));
}

void post_key(WindowId id, const NativeEvent& e, bool down) {
    Message m;
    m.window = id;
    if (down) {
        m.kind = e.alt ? msg::sys_key_down : msg::key_down;
        m.lparam = repeat_once | (e.alt ? alt_bit : 0);
        m.text_length = std::min<std::uint8_t>(e.text_length, sizeof m.text);
        std::copy_n(e.text, m.text_length, m.text);
    } else {
        m.kind = e.alt ? msg::sys_key_up : msg::key_up;
        m.lparam = repeat_once | released_bits | (e.alt ? alt_bit : 0);
    }
    m.wparam = static_cast<std::uintptr_t>(e.key);
    g_state.queue.push_back(m);
}

// The wheel as the scroll bar's arrows: the line-up (or left) or line-down (or right) scroll
// message an arrow sends, once for every line the wheel turns, so the program scrolls by its
// own rule for the arrows. A line is one step of the bar (one cell of the runtime's view); a
// notch turns the desktop's lines per notch, 3 unless it says otherwise, as on most desktops:
// a shrunk view is only a few cells larger than the window, so a notch of one line would feel
// stuck and one of a page would jump over most of it. Shift turns the vertical wheel into the
// horizontal one. A bar that is not showing is not scrolled; turns of less than a line (a
// touchpad's) add up until they make one.
void post_wheel(Window& w, const NativeEvent& e) {
    constexpr int notch = 120;
    constexpr int usual_lines = 3;
    const ScrollBar bar = e.shift ? ScrollBar::horizontal : e.bar;
    const bool horizontal = bar == ScrollBar::horizontal;
    int& rest = w.wheel_rest[horizontal ? 0 : 1];
    if (!(horizontal ? w.h_bar_shown : w.v_bar_shown)) {
        rest = 0;
        return;
    }
    const int lines = e.lines > 0 ? std::min(e.lines, 100) : usual_lines;
    const int delta = std::clamp(e.delta, -100 * notch, 100 * notch);
    // A turn the other way starts afresh.
    if ((rest > 0 && delta < 0) || (rest < 0 && delta > 0)) rest = 0;
    rest += delta * lines;
    const int steps = rest / notch;
    rest -= steps * notch;
    const int code = steps > 0 ? scroll_code::line_up : scroll_code::line_down;
    for (int i = 0; i < std::abs(steps); ++i)
        post_message(w.id, horizontal ? msg::h_scroll : msg::v_scroll, static_cast<std::uintptr_t>(code), 0);
}

// The inner size the user gave, within the procedure's limits.
void resize_inner(WindowId id, Size inner) {
    const MinMaxInfo limits = query_min_max(id);
    Window* w = find(id);
    if (w == nullptr) return;
    const Rect m = g_state.backend->frame_margins(w->style);
    const Size old_client = w->client;
    set_outer_size(*w, {inner.width + m.left + m.right, inner.height + m.top + m.bottom}, limits);
    notify_changed(*w);
    if (w->minimized) return;
    const Size client = w->client;
    const std::uint32_t class_style = w->window_class->style;
    send_size(id);
    if (find(id) == nullptr) return;
    if ((class_style & (class_style::h_redraw | class_style::v_redraw)) != 0) {
        invalidate(id, nullptr, true);
        return;
    }
    // What the window gained has no picture yet.
    if (client.width > old_client.width) {
        const Rect strip{old_client.width, 0, client.width, client.height};
        invalidate(id, &strip, true);
    }
    if (client.height > old_client.height) {
        const Rect strip{0, old_client.height, client.width, client.height};
        invalidate(id, &strip, true);
    }
}

// The player's own commands and the input of a hold, which the program never sees: the
// player's keys (those the program has not asked for), pause, resume, the holds and the
// screenshot; while held, the keys pressed and the mouse (a key or button released still
// comes through, and Alt+F4 closes as always).
bool take_player_command(WindowId id, const NativeEvent& e) {
    using Kind = NativeEvent::Kind;
    switch (e.kind) {
        case Kind::pause:
        case Kind::resume:
            request_pause(e.kind == Kind::pause);
            return true;
        case Kind::hold:
        case Kind::release:
            request_hold(e.hold, e.kind == Kind::hold);
            return true;
        case Kind::screenshot:
            take_screenshot(id);
            return true;
        case Kind::key_down:
        case Kind::key_up: {
            const PlayerKey k = player_key_left(e.key, e.alt, e.ctrl, e.shift);
            if (k == PlayerKey::none) {
                const bool alt_f4 = e.alt && e.key == vk::f1 + 3;
                return paused() && e.kind == Kind::key_down && !alt_f4;
            }
            if (e.kind == Kind::key_up) return true;
            switch (k) {
                case PlayerKey::pause:
                    request_pause(!player_paused());
                    break;
                case PlayerKey::screenshot:
                    take_screenshot(id);
                    break;
                case PlayerKey::fullscreen:
                    g_state.backend->display_command(id, DisplayCommand::toggle_fullscreen);
                    break;
                case PlayerKey::menu:
                    g_state.backend->open_menu(id);
                    break;
                default:
                    g_state.backend->display_command(
                        id, static_cast<DisplayCommand>(
                                static_cast<int>(DisplayCommand::scale_1) +
                                (static_cast<int>(k) - static_cast<int>(PlayerKey::scale_1))));
                    break;
            }
            return true;
        }
        case Kind::mouse_move:
        case Kind::button_down:
        case Kind::double_click:
            return paused();
        default:
            return false;
    }
}

}  // namespace

void NativeEventSink::deliver(const NativeEvent& e) {
    using Kind = NativeEvent::Kind;
    WindowId id = e.window;
    const bool keyboard = e.kind == Kind::key_down || e.kind == Kind::key_up;
    // Keys go to the focus window (or the active one) when the event names none.
    if (id == 0 && keyboard) id = g_state.focus != 0 ? g_state.focus : g_state.active;
    if (id == 0 && e.kind == Kind::help) id = g_state.box_owner;
    Window* w = find(id);
    if (w == nullptr) return;
    // A disabled window takes no input.
    const bool mouse = e.kind == Kind::mouse_move || e.kind == Kind::button_down ||
                       e.kind == Kind::button_up || e.kind == Kind::double_click || e.kind == Kind::wheel;
    if (!w->enabled && (keyboard || mouse)) return;
    if (take_player_command(id, e)) return;

    switch (e.kind) {
        case Kind::key_down:
            post_key(id, e, true);
            break;
        case Kind::key_up:
            post_key(id, e, false);
            break;
        case Kind::close:
            post_message(id, msg::sys_command, sys_cmd::close, 0);
            break;
        case Kind::resize:
            resize_inner(id, e.size);
            break;
        case Kind::minimize:
            if (w->minimized) break;
            w->minimized = true;
            w->visible = true;
            notify_changed(*w);
            send_size(id);
            break;
        case Kind::restore:
            if (!w->minimized) break;
            w->minimized = false;
            notify_changed(*w);
            send_size(id);
            invalidate(id, nullptr, true);
            break;
        case Kind::expose:
            invalidate(id, nullptr, true);
            break;
        case Kind::focus_in:
            activate(id);
            break;
        case Kind::focus_out:
            deactivate(id);
            break;
        case Kind::mouse_move:
            post_message(id, msg::mouse_move, static_cast<std::uintptr_t>(m_buttons), pack_point(e.point));
            break;
        case Kind::button_down:
        case Kind::double_click: {
            const bool right = e.button == 1;
            m_buttons |= right ? right_button : left_button;
            const bool dbl =
                e.kind == Kind::double_click && (w->window_class->style & class_style::dbl_clks) != 0;
            std::uint32_t kind = right ? msg::r_button_down : msg::l_button_down;
            if (dbl) kind = right ? msg::r_button_dblclk : msg::l_button_dblclk;
            post_message(id, kind, static_cast<std::uintptr_t>(m_buttons), pack_point(e.point));
            break;
        }
        case Kind::button_up: {
            const bool right = e.button == 1;
            m_buttons &= ~(right ? right_button : left_button);
            post_message(id, right ? msg::r_button_up : msg::l_button_up,
                         static_cast<std::uintptr_t>(m_buttons), pack_point(e.point));
            break;
        }
        case Kind::menu_command:
            post_message(id, msg::sys_command, e.command, 0);
            break;
        case Kind::scroll: {
            const std::uint32_t kind = e.bar == ScrollBar::horizontal ? msg::h_scroll : msg::v_scroll;
            const auto wparam =
                static_cast<std::uintptr_t>((e.code & 0xFFFF) | ((e.position & 0xFFFF) << 16));
            post_message(id, kind, wparam, 0);
            break;
        }
        case Kind::wheel:
            post_wheel(*w, e);
            break;
        case Kind::help:
            send_message(id, msg::help, 0, 0);
            break;
        case Kind::pause:
        case Kind::resume:
        case Kind::hold:
        case Kind::release:
        case Kind::screenshot:
            break;  // taken above
    }
}

}  // namespace platform::detail

// The window system's state and helpers: class lookup, views, client layout, sizing, activation.
#include "platform/windows/window_registry.h"

#include <algorithm>

namespace platform::detail {

// Holds the window system's one shared state and the steps its public calls are built from. A new
// size runs from set_outer_size through lay_out_client into the client, the picture and the update
// region; the caller then tells the backend with notify_changed and the program with send_size. A
// message may run program code that destroys windows, so the activation steps work on ids and look
// them up again after sending.
State g_state;

namespace {

// Only A to Z are folded, whatever the locale: "Main" equals "MAIN", while bytes outside ASCII
// must match exactly.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) {
            return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

const WindowClass* find_class(std::string_view name) {
    for (const auto& c : g_state.classes) {
        if (same_name(c->name, name)) return c.get();
    }
    return nullptr;
}

WindowView make_view(const Window& w) {
    WindowView v;
    v.id = w.id;
    v.title = w.title;
    v.style = w.style;
    v.position = w.position;
    v.client = w.client;
    v.max_inner = w.max_inner;
    v.visible = w.visible;
    v.minimized = w.minimized;
    v.has_icon = w.window_class != nullptr && w.window_class->has_icon;
    v.h_scroll = w.h_scroll;
    v.v_scroll = w.v_scroll;
    v.h_bar_shown = w.h_bar_shown;
    v.v_bar_shown = w.v_bar_shown;
    // Borrowed, not copied: the view must not outlive the window.
    v.menu = &w.menu;
    return v;
}

void notify_changed(const Window& w) {
    // Shown or restored, it may have a paint due.
    ++g_state.paint_epoch;
    if (g_state.backend != nullptr) g_state.backend->window_changed(make_view(w));
}

void lay_out_client(Window& w) {
    const int bar = g_state.backend->scroll_bar_size();
    w.h_bar_shown = (w.style & style::h_scroll) != 0 && w.h_scroll.visible();
    w.v_bar_shown = (w.style & style::v_scroll) != 0 && w.v_scroll.visible();
    // The vertical bar takes from the width and the horizontal one from the height: an inner size
    // of 640 by 480 with a vertical bar of 16 leaves a client of 624 by 480.
    w.client.width = std::max(0, w.inner.width - (w.v_bar_shown ? bar : 0));
    w.client.height = std::max(0, w.inner.height - (w.h_bar_shown ? bar : 0));
    const Rgb fill =
        (w.window_class != nullptr && w.window_class->background) ? *w.window_class->background : 0;
    w.picture.resize(w.client.width, w.client.height, fill);
    // After shrinking, no paint stays due outside the new client.
    w.update = w.update.intersect({0, 0, w.client.width, w.client.height});
}

MinMaxInfo query_min_max(WindowId id) {
    MinMaxInfo info;
    // The procedure writes its limits through the pointer during the call; one that ignores the
    // message leaves the defaults.
    send_message(id, msg::get_min_max_info, 0, reinterpret_cast<std::intptr_t>(&info));
    return info;
}

void set_outer_size(Window& w, Size outer, const MinMaxInfo& limits) {
    // The limits are outer sizes, as adjust_window_rect makes them.
    const Rect m = g_state.backend->frame_margins(w.style);
    const Size frame{m.left + m.right, m.top + m.bottom};
    // A maximum below the minimum is raised to it, because std::clamp needs its bounds in order:
    // minimum 300 and maximum 200 give 300.
    const int max_w = std::max(limits.max_track.width, limits.min_track.width);
    const int max_h = std::max(limits.max_track.height, limits.min_track.height);
    w.outer = {std::clamp(outer.width, limits.min_track.width, max_w),
               std::clamp(outer.height, limits.min_track.height, max_h)};
    w.inner = {std::max(0, w.outer.width - frame.width), std::max(0, w.outer.height - frame.height)};
    w.max_inner = {std::max(0, max_w - frame.width), std::max(0, max_h - frame.height)};
    lay_out_client(w);
}

void send_size(WindowId id) {
    const Window* w = find(id);
    if (w == nullptr) return;
    if (w->minimized) {
        send_message(id, msg::size, size_type::minimized, 0);
    } else {
        send_message(id, msg::size, size_type::restored, pack_size(w->client));
    }
}

void activate(WindowId id) {
    if (find(id) == nullptr || g_state.active == id) {
        if (find(id) != nullptr) set_focus(id);
        return;
    }
    const WindowId previous = g_state.active;
    if (previous != 0) deactivate(previous);
    g_state.active = id;
    send_message(id, msg::activate, 1, static_cast<std::intptr_t>(previous));
    // The procedure may have moved the focus itself; a window activated keeps it otherwise.
    if (find(id) != nullptr && g_state.active == id && g_state.focus != id) set_focus(id);
}

void deactivate(WindowId id) {
    // The focus goes first, so kill_focus arrives while the window is still active. Its handler
    // may change the active window, hence the test that follows.
    if (g_state.focus == id) set_focus(0);
    if (g_state.active == id) {
        // Cleared before the message, so a nested deactivate from the handler sends nothing more.
        g_state.active = 0;
        send_message(id, msg::activate, 0, 0);
    }
}

void release_if_unused(WindowId id) {
    if (id == 0 || id > g_state.slots.size()) return;
    std::unique_ptr<Window>& slot = g_state.slots[id - 1];
    // Only the object is freed. The empty slot stays, since the slots' positions give the ids.
    if (slot != nullptr && slot->dead && slot->calls == 0) slot.reset();
}

}  // namespace platform::detail

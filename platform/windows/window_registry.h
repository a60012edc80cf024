// The window system's own state: classes, windows, the queue, focus and caret. Internal to
// the window system; its public face is window_system.h.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows/backend.h"
#include "platform/windows/player_keys.h"
#include "platform/windows/window_system.h"

namespace platform::detail {

struct Window {
    WindowId id = 0;
    const WindowClass* window_class = nullptr;  // points into the registry's class list
    std::string title;
    std::uint32_t style = 0;
    WindowId owner = 0;
    std::intptr_t value = 0;

    Point position;  // outer top-left
    Size outer;      // frame included
    Size inner;      // outer minus the frame: the client plus the showing scroll bars
    Size client;     // the restored client size, kept while minimized
    Size max_inner{1 << 20, 1 << 20};
    bool visible = false;
    bool minimized = false;
    bool enabled = true;

    ScrollInfo h_scroll;
    ScrollInfo v_scroll;
    bool h_bar_shown = false;
    bool v_bar_shown = false;
    // The wheel turned by less than a line so far, per bar (horizontal, vertical), in 1/120
    // of a line.
    int wheel_rest[2] = {};
    std::vector<MenuItem> menu;

    Surface picture;
    Rect update;  // client coordinates; empty: no update region
    bool erase = false;

    // Calls of the procedure in progress; a window destroyed meanwhile is freed when the
    // last of them returns.
    int calls = 0;
    bool destroying = false;  // destroy has been sent
    bool dead = false;        // forgotten: is_window answers false
};

// The events a backend delivers, turned into messages.
class NativeEventSink final : public EventSink {
public:
    void deliver(const NativeEvent& e) override;

private:
    int m_buttons = 0;  // buttons held, as the mouse messages' wparam bits
};

struct State {
    Backend* backend = nullptr;
    std::vector<std::unique_ptr<WindowClass>> classes;
    std::vector<std::unique_ptr<Window>> slots;  // slot id - 1; ids are never reused
    std::vector<WindowId> z_order;               // topmost first; live windows only
    std::deque<Message> queue;
    bool quit_posted = false;
    int quit_code = 0;
    WindowId focus = 0;
    WindowId active = 0;
    Caret caret;
    std::int16_t key_states[256] = {};
    NativeEventSink sink;
    WindowId box_owner = 0;  // owner of the message box being shown
    // Surface::damage_count() when present_all last left no damage behind.
    std::uint64_t presented_damage_count = ~std::uint64_t{0};
    // Counts what can make a paint due (an invalidation, a window shown or restored), and its
    // value when the pump last found none due.
    std::uint64_t paint_epoch = 0;
    std::uint64_t paint_checked_epoch = ~std::uint64_t{0};
    // Pumps before this statement count need not poll, while the backend's quiet generation
    // stays as it was at the last full pump.
    std::uint64_t quiet_until = 0;
    std::uint64_t quiet_generation = 0;
    const std::uint64_t* backend_generation = nullptr;  // set with quiet_until
    // Which of the player's keys the running program asks for.
    KeyClaim key_claim = nullptr;
};

extern State g_state;

// The live window with that id (destroy may have been sent to it), or null.
inline Window* find(WindowId id) {
    if (id == 0 || id > g_state.slots.size()) return nullptr;
    Window* w = g_state.slots[id - 1].get();
    return (w != nullptr && !w->dead) ? w : nullptr;
}

const WindowClass* find_class(std::string_view name);

// What the backend is told about the window.
WindowView make_view(const Window& w);
void notify_changed(const Window& w);

// Size packed into a size message's lparam.
inline std::intptr_t pack_size(Size s) {
    return static_cast<std::intptr_t>((s.width & 0xFFFF) | ((s.height & 0xFFFF) << 16));
}

// Client size from the inner size and the bars that show; resizes the picture (keeping its
// pixels) when it changed.
void lay_out_client(Window& w);
// Asks the procedure for its size limits (get_min_max_info).
MinMaxInfo query_min_max(WindowId id);
// Takes a new outer size within the limits: the inner size and the client follow.
void set_outer_size(Window& w, Size outer, const MinMaxInfo& limits);
// Sends size with the window's current state (restored client or minimized 0 by 0).
void send_size(WindowId id);

// Activation as the backend's focus changes or a show makes it: activate, then focus.
void activate(WindowId id);
void deactivate(WindowId id);

// Frees a dead window whose procedure calls have all returned.
void release_if_unused(WindowId id);

// Keys that the key-state table holds down but the backend reports up were released where no
// window of ours saw it (a modal box took their key-up): the table lets them go, keeping the
// toggle states.
void release_keys_released_elsewhere();

}  // namespace platform::detail

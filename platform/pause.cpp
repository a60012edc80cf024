// The pause: the hold loop of the window system and the time it held the clock.
#include "platform/pause.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/window_registry.h"
#include "platform/window_system.h"

namespace platform {

namespace {

struct PauseState {
    bool requested = false;
    bool holding = false;
    std::uint64_t hold_start_us = 0;
    std::uint64_t held_us = 0;  // the holds that ended
};

PauseState g_pause;

// A message that ends the hold: the close box or the menu's close, or Alt+F4 (the only key
// let through while paused).
bool ends_hold(const Message& m) {
    if (m.kind == msg::sys_command && (m.wparam & 0xFFF0) == sys_cmd::close) return true;
    return m.kind == msg::sys_key_down || m.kind == msg::key_down;
}

}  // namespace

bool paused() {
    return g_pause.requested || g_pause.holding;
}

std::uint64_t held_clock_us(std::uint64_t now_us) {
    if (!g_pause.holding) return g_pause.held_us;
    return g_pause.held_us + (now_us - g_pause.hold_start_us);
}

namespace detail {

void reset_pause() {
    g_pause = PauseState{};
}

void request_pause(bool on) {
    g_pause.requested = on;
    // The next pump looks.
    g_state.quiet_until = 0;
}

void hold_while_paused() {
    if (!g_pause.requested || g_pause.holding || g_state.backend == nullptr) return;
    Backend& b = *g_state.backend;
    g_pause.holding = true;
    g_pause.hold_start_us = b.monotonic_us();
    b.pause_changed(true);
    // What came before the pause stays queued for the program; what comes meanwhile is the
    // window's own business (menu commands, scroll bars) and is handled at once.
    std::size_t kept = g_state.queue.size();
    bool ending = false;
    while (g_pause.requested && !ending && !g_state.quit_posted && !g_state.z_order.empty()) {
        present_all();
        b.wait_events(g_state.sink, Backend::wait_forever);
        // A window destroyed meanwhile takes its messages with it.
        kept = std::min(kept, g_state.queue.size());
        while (g_state.queue.size() > kept) {
            const Message m = g_state.queue[kept];
            if (ends_hold(m)) {
                ending = true;
                break;
            }
            g_state.queue.erase(g_state.queue.begin() + static_cast<std::ptrdiff_t>(kept));
            dispatch_message(m);
        }
    }
    g_pause.held_us += b.monotonic_us() - g_pause.hold_start_us;
    g_pause.holding = false;
    g_pause.requested = false;
    b.pause_changed(false);
    present_all();
}

}  // namespace detail

}  // namespace platform

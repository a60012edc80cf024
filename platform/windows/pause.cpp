// The holds: the hold loop of the window system and the time it held the clock.
#include "platform/windows/pause.h"

#include <deque>

#include "platform/windows/backend.h"
#include "platform/windows/window_registry.h"
#include "platform/windows/window_system.h"

namespace platform {

namespace {

struct PauseState {
    std::uint8_t requested = 0;  // Hold bits
    bool holding = false;
    bool pause_shown = false;  // as the backend was last told
    // The queue's length when the last hold ended during a hold: what came after is the
    // program's, as if it had come after the hold.
    std::size_t queued_at_release = 0;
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

// A key or button released: it reaches the program after what came before the hold.
bool released_input(const Message& m) {
    return m.kind == msg::key_up || m.kind == msg::sys_key_up || m.kind == msg::l_button_up ||
           m.kind == msg::r_button_up;
}

constexpr std::uint8_t bit(Hold h) {
    return static_cast<std::uint8_t>(h);
}

// Tells the backend when the player's pause comes or goes; the other holds show nothing.
void show_pause(Backend& b, bool shown) {
    if (shown == g_pause.pause_shown) return;
    g_pause.pause_shown = shown;
    b.pause_changed(shown);
}

}  // namespace

bool paused() {
    return g_pause.requested != 0;
}

bool player_paused() {
    return (g_pause.requested & bit(Hold::pause)) != 0;
}

bool clock_held_now() {
    return g_pause.holding;
}

std::uint64_t held_clock_us(std::uint64_t now_us) {
    if (!g_pause.holding) return g_pause.held_us;
    return g_pause.held_us + (now_us - g_pause.hold_start_us);
}

namespace detail {

void reset_pause() {
    g_pause = PauseState{};
}

void request_hold(Hold hold, bool on) {
    if (on) {
        g_pause.requested |= bit(hold);
    } else {
        g_pause.requested &= static_cast<std::uint8_t>(~bit(hold));
        if (g_pause.requested == 0) g_pause.queued_at_release = g_state.queue.size();
    }
    // The next pump looks.
    g_state.quiet_until = 0;
}

void hold_while_paused() {
    if (!g_pause.requested || g_pause.holding || g_state.backend == nullptr) return;
    Backend& b = *g_state.backend;
    g_pause.holding = true;
    g_pause.hold_start_us = b.monotonic_us();
    show_pause(b, player_paused());
    // What came before the hold waits aside for the program, and so does input released during
    // it (a key or button pressed before the hold comes up in its order); what comes meanwhile
    // is the window's own business (menu commands, scroll bars) and is handled at once.
    std::deque<Message> waiting;
    waiting.swap(g_state.queue);
    bool ending = false;
    while (g_pause.requested != 0 && !ending && !g_state.quit_posted && !g_state.z_order.empty()) {
        present_all();
        b.wait_events(g_state.sink, Backend::wait_forever);
        while (!g_state.queue.empty()) {
            // Input right after the last hold ended, in the same batch, waits for the program.
            if (g_pause.requested == 0 && g_pause.queued_at_release == 0) break;
            const Message m = g_state.queue.front();
            if (ends_hold(m)) {
                ending = true;
                break;
            }
            g_state.queue.pop_front();
            if (g_pause.queued_at_release > 0) --g_pause.queued_at_release;
            if (released_input(m)) {
                waiting.push_back(m);
            } else {
                dispatch_message(m);
            }
        }
        show_pause(b, player_paused());
    }
    // A window destroyed meanwhile takes its messages with it, those set aside too.
    std::erase_if(waiting, [](const Message& m) { return m.window != 0 && find(m.window) == nullptr; });
    waiting.insert(waiting.end(), g_state.queue.begin(), g_state.queue.end());
    g_state.queue.swap(waiting);
    g_pause.held_us += b.monotonic_us() - g_pause.hold_start_us;
    g_pause.holding = false;
    // A close or the quit ends every hold: the program takes it as always.
    g_pause.requested = 0;
    show_pause(b, false);
    present_all();
}

}  // namespace detail

}  // namespace platform

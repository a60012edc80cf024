// The one message queue: posting and sending, the pump's peek and get, translation of keys
// into characters, dispatch, and the key-state table that taking key messages keeps.

#include <algorithm>
#include <vector>

#include "platform/windows/backend.h"
#include "platform/windows/pause.h"
#include "platform/windows/window_registry.h"
#include "platform/windows/window_system.h"

namespace platform {

using detail::find;
using detail::g_state;
using detail::Window;

namespace {

constexpr std::int16_t key_down_bit = static_cast<std::int16_t>(0x8000);

bool in_range(std::uint32_t kind, std::uint32_t min, std::uint32_t max) {
    return (min == 0 && max == 0) || (kind >= min && kind <= max);
}

std::deque<Message>::iterator find_posted(std::uint32_t min, std::uint32_t max) {
    auto& q = g_state.queue;
    if (min == 0 && max == 0) return q.begin();
    return std::find_if(q.begin(), q.end(), [&](const Message& m) { return in_range(m.kind, min, max); });
}

// A key message leaves the queue: the table follows it.
void note_key(const Message& m) {
    const bool down = m.kind == msg::key_down || m.kind == msg::sys_key_down;
    const bool up = m.kind == msg::key_up || m.kind == msg::sys_key_up;
    if (!down && !up) return;
    const std::size_t key = m.wparam & 0xFF;
    std::int16_t& state = g_state.key_states[key];
    if (down) {
        const bool toggles = key == vk::numlock || key == vk::capital;
        if (toggles && (state & key_down_bit) == 0) state = static_cast<std::int16_t>(state ^ 1);
        state = static_cast<std::int16_t>(state | key_down_bit);
    } else {
        state = static_cast<std::int16_t>(state & 1);
    }
}

}  // namespace

void detail::release_keys_released_elsewhere() {
    for (int key = 0; key < 256; ++key) {
        std::int16_t& state = g_state.key_states[key];
        if ((state & key_down_bit) != 0 && !g_state.backend->key_down_now(key))
            state = static_cast<std::int16_t>(state & 1);
    }
}

bool post_message(WindowId w, std::uint32_t kind, std::uintptr_t wparam, std::intptr_t lparam) {
    if (w != 0 && find(w) == nullptr) return false;
    Message m;
    m.window = w;
    m.kind = kind;
    m.wparam = wparam;
    m.lparam = lparam;
    g_state.queue.push_back(m);
    return true;
}

namespace {

// A call of a window's procedure in progress. The window object lives on while calls are in
// progress, even when destroyed meanwhile; the count goes down on every road out of the
// procedure, the program's end (an exception) among them.
class CallInProgress {
public:
    CallInProgress(Window& w, WindowId id) : m_window(w), m_id(id) { ++m_window.calls; }
    CallInProgress(const CallInProgress&) = delete;
    CallInProgress& operator=(const CallInProgress&) = delete;
    ~CallInProgress() {
        --m_window.calls;
        detail::release_if_unused(m_id);
    }

private:
    Window& m_window;
    WindowId m_id;
};

}  // namespace

std::intptr_t send_message(WindowId id, std::uint32_t kind, std::uintptr_t wparam, std::intptr_t lparam) {
    Window* w = find(id);
    if (w == nullptr) return 0;
    const CallInProgress call(*w, id);
    return w->window_class->procedure(id, kind, wparam, lparam);
}

void post_quit_message(int code) {
    g_state.quit_posted = true;
    g_state.quit_code = code;
}

bool peek_message(Message& m, std::uint32_t min, std::uint32_t max, Peek mode) {
    auto& q = g_state.queue;
    // Most pumps find the queue empty before the poll and after it: no search then.
    auto it = q.empty() ? q.end() : find_posted(min, max);
    if (it == q.end()) {
        g_state.backend->poll_events(g_state.sink);
        detail::hold_while_paused();
        present_all();
        it = q.empty() ? q.end() : find_posted(min, max);
    }
    if (it != q.end()) {
        m = *it;
        if (mode == Peek::remove) {
            g_state.queue.erase(it);
            note_key(m);
        }
        return true;
    }
    // Quit comes whatever the range.
    if (g_state.quit_posted) {
        m = Message{};
        m.kind = msg::quit;
        m.wparam = static_cast<std::uintptr_t>(static_cast<std::intptr_t>(g_state.quit_code));
        if (mode == Peek::remove) g_state.quit_posted = false;
        return true;
    }
    // Paint stays until the window is validated; it is never removed here. Nothing that could
    // make one due since the last look found none: none is due.
    if (in_range(msg::paint, min, max) && g_state.paint_epoch != g_state.paint_checked_epoch) {
        for (WindowId id : g_state.z_order) {
            const Window* w = find(id);
            if (w != nullptr && w->visible && !w->minimized && !w->update.empty()) {
                m = Message{};
                m.window = id;
                m.kind = msg::paint;
                return true;
            }
        }
        g_state.paint_checked_epoch = g_state.paint_epoch;
    }
    return false;
}

bool quiet_pump(std::uint64_t statements, std::uint32_t counted) {
    // quiet_until is 0 until the first full pump has set it and the generation with it, and a
    // pause request sets it back to 0.
    if (statements >= g_state.quiet_until || *g_state.backend_generation != g_state.quiet_generation ||
        !g_state.queue.empty() || g_state.quit_posted ||
        Surface::damage_count() != g_state.presented_damage_count ||
        g_state.paint_epoch != g_state.paint_checked_epoch)
        return false;
    g_state.backend->count_statements(counted);
    return true;
}

void pumped(std::uint64_t statements) {
    if (g_state.backend == nullptr) return;
    if (paused()) {
        g_state.quiet_until = 0;
        return;
    }
    // Far beyond any run, and no overflow.
    const std::uint64_t quiet =
        std::min<std::uint64_t>(g_state.backend->quiet_statements(), std::uint64_t{1} << 62);
    g_state.quiet_until = statements + quiet;
    g_state.backend_generation = g_state.backend->quiet_generation();
    g_state.quiet_generation = *g_state.backend_generation;
}

bool get_message(Message& m, std::uint32_t min, std::uint32_t max) {
    for (;;) {
        if (peek_message(m, min, max, Peek::remove)) return m.kind != msg::quit;
        present_all();
        g_state.backend->wait_events(g_state.sink, Backend::wait_forever);
        detail::hold_while_paused();
    }
}

bool translate_message(const Message& m) {
    std::uint32_t char_kind = 0;
    if (m.kind == msg::key_down) {
        char_kind = msg::char_;
    } else if (m.kind == msg::sys_key_down) {
        char_kind = msg::sys_char;
    } else {
        return false;
    }
    const int count = std::min<int>(m.text_length, sizeof m.text);
    if (count == 0) return false;
    std::vector<Message> chars;
    for (int i = 0; i < count; ++i) {
        Message c;
        c.window = m.window;
        c.kind = char_kind;
        c.wparam = m.text[i];
        c.lparam = m.lparam;
        chars.push_back(c);
    }
    g_state.queue.insert(g_state.queue.begin(), chars.begin(), chars.end());
    return true;
}

std::intptr_t dispatch_message(const Message& m) {
    if (m.window == 0) return 0;
    // A paint whose window was validated since it was taken has nothing left to do.
    if (m.kind == msg::paint && !has_update(m.window)) return 0;
    return send_message(m.window, m.kind, m.wparam, m.lparam);
}

std::int16_t key_state(int virtual_key) {
    if (virtual_key < 0 || virtual_key > 255) return 0;
    return g_state.key_states[virtual_key];
}

std::int16_t async_key_state(int virtual_key) {
    return g_state.backend->key_down_now(virtual_key) ? key_down_bit : std::int16_t{0};
}

}  // namespace platform

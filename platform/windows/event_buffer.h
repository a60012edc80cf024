// Events a backend collects while its toolkit or page runs, handed to the program afterwards.
#pragma once

#include <array>
#include <deque>

#include "platform/windows/backend.h"

namespace platform {

// The events that a backend's handlers collect (Qt's while it processes its events, the page's
// while it takes them), and the keys seen held. The backend hands the events to the program's
// sink only after those handlers have returned, so no program code ever runs inside one.
class EventBuffer {
public:
    // A resize replaces the window's resize still waiting: the window system answers only the
    // latest size, so an answer to an older one never drags the window back.
    void push(const NativeEvent& e) {
        if (e.kind == NativeEvent::Kind::resize) {
            std::erase_if(m_events, [&e](const NativeEvent& old) {
                return old.kind == NativeEvent::Kind::resize && old.window == e.window;
            });
        }
        m_events.push_back(e);
    }
    bool empty() const { return m_events.empty(); }
    // Delivers in arrival order; events pushed while delivering are delivered too.
    void deliver(EventSink& sink) {
        while (!m_events.empty()) {
            NativeEvent e = m_events.front();
            m_events.pop_front();
            sink.deliver(e);
        }
    }

    void set_key(int virtual_key, bool down) {
        if (virtual_key > 0 && virtual_key < static_cast<int>(m_keys.size())) m_keys[virtual_key] = down;
    }
    bool key_down(int virtual_key) const {
        return virtual_key > 0 && virtual_key < static_cast<int>(m_keys.size()) && m_keys[virtual_key];
    }
    // Keys released while the window had no focus are never seen.
    void release_all_keys() { m_keys.fill(false); }

private:
    std::deque<NativeEvent> m_events;
    std::array<bool, 256> m_keys{};
};

}  // namespace platform

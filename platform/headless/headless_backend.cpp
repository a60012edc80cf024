// The headless backend: windows on surfaces, scheduled input and a virtual clock.
#include "platform/headless/headless_backend.h"

#include <algorithm>

#include "platform/windows/key_names.h"

namespace platform::headless {

namespace {

NativeEvent key_event(NativeEvent::Kind kind, int virtual_key, WindowId window, bool alt) {
    NativeEvent e;
    e.kind = kind;
    e.key = virtual_key;
    e.window = window;
    e.alt = alt;
    return e;
}

}  // namespace

HeadlessBackend::HeadlessBackend(Options options) : m_options(options) {
    // Each counted statement moves the virtual clock by the quantum.
    count_statements_into(&m_now_us, m_options.quantum_us);
}

void HeadlessBackend::schedule(std::uint64_t at_us, NativeEvent e) {
    const std::uint64_t at = std::max(at_us, m_now_us);
    // After every event at the same time, so that those keep their order.
    const auto it = std::upper_bound(m_events.begin(), m_events.end(), at,
                                     [](std::uint64_t t, const Timed& x) { return t < x.at_us; });
    m_events.insert(it, Timed{at, m_seq++, e});
    ++m_quiet_generation;
}

bool HeadlessBackend::press_key(const std::string& name, std::uint64_t at_us, WindowId window) {
    const std::optional<KeyStroke> k = parse_key_name(name, num_lock);
    if (!k) return false;
    using Kind = NativeEvent::Kind;
    const bool alt = k->alt;
    if (alt) schedule(at_us, key_event(Kind::key_down, vk::menu, window, true));
    if (k->ctrl) schedule(at_us, key_event(Kind::key_down, vk::control, window, alt));
    if (k->shift) schedule(at_us, key_event(Kind::key_down, vk::shift, window, alt));
    NativeEvent down = key_event(Kind::key_down, k->virtual_key, window, alt);
    down.ctrl = k->ctrl;
    down.shift = k->shift;
    std::copy_n(k->text, k->text_length, down.text);
    down.text_length = k->text_length;
    schedule(at_us, down);
    NativeEvent up = key_event(Kind::key_up, k->virtual_key, window, alt);
    up.ctrl = k->ctrl;
    up.shift = k->shift;
    schedule(at_us, up);
    if (k->shift) schedule(at_us, key_event(Kind::key_up, vk::shift, window, alt));
    if (k->ctrl) schedule(at_us, key_event(Kind::key_up, vk::control, window, alt));
    if (alt) schedule(at_us, key_event(Kind::key_up, vk::menu, window, true));
    return true;
}

const WindowView* HeadlessBackend::view(WindowId id) const {
    const auto it = m_views.find(id);
    return it != m_views.end() ? &it->second : nullptr;
}

std::vector<WindowId> HeadlessBackend::windows() const {
    std::vector<WindowId> ids;
    for (const auto& [id, v] : m_views) ids.push_back(id);
    return ids;
}

Rect HeadlessBackend::frame_margins(std::uint32_t) const {
    return {};
}

void HeadlessBackend::window_created(const WindowView& view) {
    m_views[view.id] = view;
}

void HeadlessBackend::window_changed(const WindowView& view) {
    m_views[view.id] = view;
}

void HeadlessBackend::window_destroyed(WindowId id) {
    m_views.erase(id);
}

void HeadlessBackend::present(WindowId, const Surface&, const Rect& damage) {
    ++m_presents;
    m_last_damage = damage;
}

void HeadlessBackend::deliver_due(EventSink& sink) {
    // Taken off the list before delivery: the sink may schedule more or poll again.
    while (!m_events.empty() && m_events.front().at_us <= m_now_us) {
        const NativeEvent e = m_events.front().event;
        m_events.pop_front();
        if (e.kind == NativeEvent::Kind::key_down) m_keys_down[e.key] = true;
        if (e.kind == NativeEvent::Kind::key_up) m_keys_down[e.key] = false;
        sink.deliver(e);
    }
}

void HeadlessBackend::reach_time_limit(EventSink& sink) {
    m_limit_reached = true;
    if (on_time_limit) {
        on_time_limit();
        return;
    }
    for (WindowId id : windows()) {
        NativeEvent e;
        e.kind = NativeEvent::Kind::close;
        e.window = id;
        sink.deliver(e);
    }
}

void HeadlessBackend::poll_events(EventSink& sink) {
    if (on_poll) on_poll();
    deliver_due(sink);
    if (!m_limit_reached && m_now_us >= m_options.time_limit_us) reach_time_limit(sink);
}

std::uint64_t HeadlessBackend::quiet_statements() {
    // An observer of every poll that tells no deadline: poll every time.
    if (on_poll && !on_poll_deadline) return 0;
    std::uint64_t next = on_poll ? on_poll_deadline() : ~std::uint64_t{0};
    if (!m_events.empty()) next = std::min(next, m_events.front().at_us);
    if (!m_limit_reached) next = std::min(next, m_options.time_limit_us);
    if (next <= m_now_us) return 0;
    // A clock that statements do not move reaches nothing by statements; only a wait or a
    // sleep moves it, and they take this answer back.
    if (m_options.quantum_us == 0) return ~std::uint64_t{0};
    // The fewest statements that bring the clock to the next event or the limit.
    const std::uint64_t q = m_options.quantum_us;
    return (next - m_now_us) / q + ((next - m_now_us) % q != 0 ? 1 : 0);
}

std::uint64_t HeadlessBackend::wait_end(std::uint64_t until_us) const {
    // Before the limit is reached, no wait passes it: the limit's closes end the wait there.
    if (!m_limit_reached && until_us > m_options.time_limit_us)
        return std::max(m_now_us, m_options.time_limit_us);
    return until_us;
}

void HeadlessBackend::wait_events(EventSink& sink, std::uint64_t max_us) {
    // The wait moves the clock nearer the next event and the limit than the last quiet answer.
    ++m_quiet_generation;
    if (max_us != wait_forever && on_idle_wait) on_idle_wait();
    if (m_events.empty()) {
        if (max_us != wait_forever) {
            // A bounded wait with nothing to come passes its whole length on the clock.
            m_now_us = wait_end(m_now_us + max_us);
            if (!m_limit_reached && m_now_us >= m_options.time_limit_us) reach_time_limit(sink);
            return;
        }
        // Nothing will ever come: the run goes to its time limit. A program still waiting
        // after it gets the limit again at the next wait.
        if (m_now_us < m_options.time_limit_us) m_now_us = m_options.time_limit_us;
        reach_time_limit(sink);
        return;
    }
    const std::uint64_t next = m_events.front().at_us;
    if (next > m_now_us) m_now_us = wait_end(next - m_now_us <= max_us ? next : m_now_us + max_us);
    poll_events(sink);
}

bool HeadlessBackend::key_down_now(int virtual_key) const {
    const auto it = m_keys_down.find(virtual_key);
    return it != m_keys_down.end() && it->second;
}

LocalTime HeadlessBackend::local_time() {
    return shift_local_time(m_options.start_time, static_cast<std::int64_t>(m_now_us));
}

BoxAnswer HeadlessBackend::message_box(WindowId owner, std::string_view text_utf8,
                                       std::string_view caption_utf8, BoxIcon icon, BoxButtons buttons,
                                       EventSink& sink) {
    m_boxes.push_back(ShownBox{owner, std::string(text_utf8), std::string(caption_utf8), icon, buttons});
    BoxScript script;
    if (!box_answers.empty()) {
        script = box_answers.front();
        box_answers.pop_front();
    }
    if (script.help_first) {
        NativeEvent help;
        help.kind = NativeEvent::Kind::help;
        help.window = owner;
        sink.deliver(help);
    }
    return script.answer;
}

}  // namespace platform::headless

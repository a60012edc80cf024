#include "tools/runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "embed.h"
#include "game/game_keys.h"
#include "game/game_state.h"
#include "game/program.h"
#include "host.h"
#include "platform/draw/png.h"
#include "platform/windows/window_system.h"

namespace runner {

namespace {

platform::headless::Options backend_options(const RunnerOptions& o) {
    platform::headless::Options b;
    b.start_time.hour = o.start_hour;
    b.start_time.minute = o.start_minute;
    b.start_time.second = o.start_second;
    b.start_time.millisecond = 0;
    b.quantum_us = o.quantum_us;
    b.time_limit_us = o.max_us;
    // The player's screenshots (F12 in a script) go with the snapshots, never to the user's.
    b.screenshot_folder = o.snapshot_dir;
    return b;
}

int whole(float v) {
    return static_cast<int>(std::lround(v));
}

platform::WindowId main_window() {
    const platform::WindowId w = rt::embed::main_window();
    return w != 0 && platform::is_window(w) ? w : 0;
}

// An event that names no window: the window system drops it, but the clock of a waiting
// program stops at it, so that a script event is acted on at its time.
platform::NativeEvent wake_up() {
    platform::NativeEvent e;
    e.kind = platform::NativeEvent::Kind::expose;
    e.window = 0;
    return e;
}

// A hold of the display begins (on) or ends.
platform::NativeEvent hold_event(platform::Hold hold, bool on) {
    platform::NativeEvent e;
    e.kind = on ? platform::NativeEvent::Kind::hold : platform::NativeEvent::Kind::release;
    e.hold = hold;
    return e;
}

}  // namespace

Runner::Runner(const RunnerOptions& options, std::vector<ScriptEvent> events)
    : m_options(options),
      m_events(std::move(events)),
      m_backend(backend_options(options)),
      m_autoplayer(m_backend) {}

RunResult Runner::run() {
    arm_next_event();
    m_backend.on_poll = [this] { on_poll(); };
    m_backend.on_poll_deadline = [this] { return poll_deadline(); };
    m_backend.on_idle_wait = [this] { on_idle_wait(); };
    m_backend.on_time_limit = [this] { on_time_limit(); };
    ptpn98::set_phase_observer([this](ptpn98::Phase p) { on_phase(p); });
    rt::embed::RunHooks hooks;
    hooks.before_end_sequence = [this] { before_end(); };
    hooks.before_main_window_destroyed = [this] { keep_screen_for_exit(); };

    platform::init_window_system(m_backend);
    ptpn98::hand_over_keys();
    RunResult r;
    r.exit_code = rt::embed::run_program(&ptpn98::program, platform::Show::normal, hooks);
    r.statements = rt::statements_run();
    r.virtual_us = m_backend.now_us();
    platform::shutdown_window_system();

    ptpn98::set_phase_observer(nullptr);
    m_backend.on_poll = nullptr;
    m_backend.on_poll_deadline = nullptr;
    m_backend.on_idle_wait = nullptr;
    m_backend.on_time_limit = nullptr;
    r.files_ok = m_files_ok;
    return r;
}

void Runner::on_poll() {
    run_due_events(false);
    if (m_options.autoplay) m_autoplayer.on_poll();
}

std::uint64_t Runner::poll_deadline() const {
    std::uint64_t at = ~std::uint64_t{0};
    // An idle event, and all after it, wait for the program's own wait, never for a poll.
    if (m_next_event < m_events.size() && m_events[m_next_event].action != ScriptAction::idle)
        at = due_us(m_events[m_next_event]);
    if (m_options.autoplay) at = std::min(at, m_autoplayer.poll_deadline());
    return at;
}

void Runner::on_idle_wait() {
    run_due_events(true);
}

std::uint64_t Runner::due_us(const ScriptEvent& e) const {
    return e.relative ? m_previous_event_us + e.at_us : e.at_us;
}

void Runner::arm_next_event() {
    if (m_next_event >= m_events.size()) return;
    const ScriptEvent& e = m_events[m_next_event];
    // An idle moment comes only from the program's own wait, which calls on_idle_wait; an
    // event due now is taken by the loop that armed it.
    if (e.action == ScriptAction::idle || due_us(e) <= m_backend.now_us()) return;
    m_backend.schedule(due_us(e), wake_up());
}

void Runner::run_due_events(bool program_idle) {
    const std::uint64_t now = m_backend.now_us();
    while (m_next_event < m_events.size()) {
        const ScriptEvent& e = m_events[m_next_event];
        if (due_us(e) > now) return;
        // Input just scheduled (by an event before it, or the autoplayer) ends the idleness.
        if (e.action == ScriptAction::idle && (!program_idle || m_backend.event_due())) return;
        ++m_next_event;
        // An absolute time before the event above it fired cannot be kept: said, then fired now.
        if (!e.relative && e.at_us < m_previous_event_us) {
            std::fprintf(stderr,
                         "ptpn98-headless: script line %d: its time %.6f s is before the event above it "
                         "fired (%.6f s); it fires now, at %.6f s\n",
                         e.line, static_cast<double>(e.at_us) / 1e6,
                         static_cast<double>(m_previous_event_us) / 1e6, static_cast<double>(now) / 1e6);
        }
        m_previous_event_us = now;
        if (e.action != ScriptAction::idle) perform(e);
        arm_next_event();
        // The next event's time is the polls' deadline now.
        m_backend.quiet_changed();
    }
}

void Runner::on_phase(ptpn98::Phase p) {
    using ptpn98::Phase;
    // The round's maze is chosen and drawn when its start state ends.
    if (m_phase == Phase::round_start && p != Phase::round_start && m_options.round_log) log_round();
    if (p == Phase::round_start && m_phase != Phase::round_start) m_round_snapshot_due = true;
    m_phase = p;
    if (m_options.snapshot_rounds && m_round_snapshot_due && p == Phase::await_move &&
        ptpn98::state().move_prompt_up) {
        m_round_snapshot_due = false;
        char name[16];
        std::snprintf(name, sizeof name, "round-%02d", whole(ptpn98::state().round_no));
        snapshot(name);
    }
    if (m_options.autoplay) m_autoplayer.on_phase(p);
}

void Runner::log_round() const {
    const ptpn98::GameState& s = ptpn98::state();
    std::printf("round %d maze %d mirrored %d lives %d\n", whole(s.round_no), whole(s.maze_no),
                whole(s.mirrored), whole(s.lives));
}

void Runner::on_time_limit() {
    for (const platform::WindowId id : m_backend.windows()) {
        platform::NativeEvent e;
        e.kind = platform::NativeEvent::Kind::close;
        e.window = id;
        m_backend.push(e);
    }
}

void Runner::keep_screen_for_exit() {
    if (m_options.snapshot_dir_given && !m_exit_written) m_screen_before_close = capture_main_window();
}

void Runner::before_end() {
    if (!m_options.snapshot_dir_given) return;
    // The window still open, or the screen kept when it was destroyed (a close, Alt+F4, the
    // time limit): either way the screen as the program left it.
    std::optional<ScreenCopy> copy = capture_main_window();
    if (!copy) copy = std::move(m_screen_before_close);
    m_exit_written = true;
    if (!copy) {
        std::fprintf(stderr, "ptpn98-headless: no window left for the exit snapshot\n");
        m_files_ok = false;
        return;
    }
    if (!write_snapshot(*copy, m_options.snapshot_dir, "exit")) m_files_ok = false;
}

void Runner::snapshot(const std::string& name) {
    const std::optional<ScreenCopy> copy = capture_main_window();
    if (!copy) {
        std::fprintf(stderr, "ptpn98-headless: no window for snapshot %s\n", name.c_str());
        return;
    }
    if (!write_snapshot(*copy, m_options.snapshot_dir, name)) m_files_ok = false;
}

void Runner::push_to_main(platform::NativeEvent e) {
    e.window = main_window();
    if (e.window != 0) m_backend.push(e);
}

void Runner::perform(const ScriptEvent& e) {
    using Kind = platform::NativeEvent::Kind;
    platform::NativeEvent n;
    const platform::WindowId w = main_window();
    const std::string base = m_options.snapshot_dir + "/" + e.text;
    switch (e.action) {
        case ScriptAction::key:
            m_backend.press_key(e.text);
            return;
        case ScriptAction::close:
            n.kind = Kind::close;
            push_to_main(n);
            return;
        case ScriptAction::minimize:
            n.kind = Kind::minimize;
            push_to_main(n);
            return;
        case ScriptAction::restore:
            n.kind = Kind::restore;
            push_to_main(n);
            return;
        case ScriptAction::expose:
            n.kind = Kind::expose;
            push_to_main(n);
            return;
        case ScriptAction::pause:
        case ScriptAction::resume:
            // As the window's Pause: the program stops at its next pump, and its clock with it.
            n.kind = e.action == ScriptAction::pause ? Kind::pause : Kind::resume;
            push_to_main(n);
            return;
        // As the real window's menu and keys dialog, and a page in a hidden tab: the program is
        // held while they are open, its clock with it.
        case ScriptAction::menu_open:
        case ScriptAction::menu_close:
            push_to_main(hold_event(platform::Hold::menu, e.action == ScriptAction::menu_open));
            return;
        case ScriptAction::keys_open:
        case ScriptAction::keys_close:
            push_to_main(hold_event(platform::Hold::dialog, e.action == ScriptAction::keys_open));
            return;
        case ScriptAction::hide:
        case ScriptAction::show:
            push_to_main(hold_event(platform::Hold::hidden, e.action == ScriptAction::hide));
            return;
        case ScriptAction::resize: {
            // The event carries the inner size: the client plus the scroll bars it shows.
            n.kind = Kind::resize;
            n.size = {e.x, e.y};
            if (const platform::WindowView* v = m_backend.view(w)) {
                if (v->v_bar_shown) n.size.width += m_backend.scroll_bar_size();
                if (v->h_bar_shown) n.size.height += m_backend.scroll_bar_size();
            }
            push_to_main(n);
            return;
        }
        case ScriptAction::wheel:
            // One notch of the wheel, at the desktop's usual lines per notch.
            n.kind = Kind::wheel;
            n.delta = e.x;
            n.bar = e.y != 0 ? platform::ScrollBar::horizontal : platform::ScrollBar::vertical;
            n.shift = e.text.starts_with("Shift+");
            push_to_main(n);
            return;
        case ScriptAction::dblclick:
            n.kind = Kind::double_click;
            n.point = {e.x, e.y};
            n.button = 0;
            push_to_main(n);
            return;
        case ScriptAction::snapshot:
            snapshot(e.text);
            return;
        case ScriptAction::idle:
            return;
        case ScriptAction::copy_text:
            if (w == 0) return;
            platform::send_message(w, platform::msg::sys_command, rt::embed::copy_text_command, 0);
            if (!write_text_file(base + ".clip.txt", m_backend.clipboard_text())) m_files_ok = false;
            return;
        case ScriptAction::copy_picture:
            if (w == 0) return;
            platform::send_message(w, platform::msg::sys_command, rt::embed::copy_picture_command, 0);
            if (!platform::write_png(m_backend.clipboard_image(), base + ".clip.png")) {
                std::fprintf(stderr, "ptpn98-headless: cannot write %s.clip.png\n", base.c_str());
                m_files_ok = false;
            }
            return;
    }
}

}  // namespace runner

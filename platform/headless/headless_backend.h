// A backend without a screen, as complete as the Qt one, for every test but the real-window ones.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/windows/backend.h"

namespace platform::headless {

struct Options {
    LocalTime start_time{2026, 1, 1, 12, 0, 0, 0};
    std::uint64_t quantum_us = 100;                   // virtual time per statement
    std::uint64_t time_limit_us = 86'400'000'000ULL;  // then every window gets a close
    std::string screenshot_folder;  // where the player's screenshots go; empty: the pictures folder
};

struct ShownBox {
    WindowId owner = 0;
    std::string text;     // UTF-8
    std::string caption;  // UTF-8
    BoxIcon icon = BoxIcon::none;
    BoxButtons buttons = BoxButtons::ok;
};

// A display without a screen. Pictures are the window system's surfaces; everything a window
// shows (title, caret, scroll bars, menu, message boxes, clipboard) is readable here. The clock
// is virtual: it starts at start_time, advances by quantum_us per counted statement, by the
// whole length of every sleep, and, when the program waits for an event, straight to the next
// scheduled one or to the time limit, whichever comes first (there every window is closed).
// Same inputs, same run.
class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(Options options = {});

    // --- for the caller: events -------------------------------------------------------------
    // Delivers the event at virtual time at_us (now when it is already past). Events at the
    // same time keep their order.
    void schedule(std::uint64_t at_us, NativeEvent e);
    void push(NativeEvent e) { schedule(0, e); }
    // Key press and release as typed on a keyboard: `name` is a printable character or one of
    // Left Right Up Down Home End PageUp PageDown Insert Delete Enter Escape Backspace Tab Space
    // F1..F12, Pause, Clear, Numpad0..Numpad9, optionally prefixed Shift+ and/or Ctrl+ (and Alt+).
    // False for a name it does not know. With window 0 the key goes to the focus window.
    bool press_key(const std::string& name, std::uint64_t at_us = 0, WindowId window = 0);
    bool num_lock = true;  // keypad digits type digits; off, they are the arrow keys
    std::size_t pending_events() const { return m_events.size(); }
    // Called when the time limit is reached with nothing left to deliver.
    std::function<void()> on_time_limit;
    // Called at the start of every poll, before the due events are delivered: an observer of
    // the running program (the headless runner). Events it schedules for now are delivered by
    // the same poll.
    std::function<void()> on_poll;
    // With on_poll: the earliest virtual time at which on_poll may act (it does nothing at
    // polls before it), so that those polls may be skipped. Without it, every poll is made
    // while on_poll is set. Call quiet_changed() when the time moves earlier other than by
    // scheduling an event.
    std::function<std::uint64_t()> on_poll_deadline;
    void quiet_changed() { ++m_quiet_generation; }
    // Called at the start of every bounded wait, before it: a bounded wait is the window
    // system's wait_for_message, by which a program that polls and has nothing to do gives up
    // the processor (INKEY$ on an empty key queue past its run of empty reads), entered only
    // when the window system's queue is empty. Events it schedules for now end the wait at once.
    std::function<void()> on_idle_wait;
    // An event is due now and not delivered yet.
    bool event_due() const { return !m_events.empty() && m_events.front().at_us <= m_now_us; }

    // --- for the caller: what the display shows ----------------------------------------------
    const WindowView* view(WindowId id) const;
    std::vector<WindowId> windows() const;
    const Caret& caret_state() const { return m_caret; }
    const std::string& clipboard_text() const { return m_clipboard_text; }  // UTF-8
    const Surface& clipboard_image() const { return m_clipboard_image; }
    const std::vector<ShownBox>& boxes() const { return m_boxes; }
    // Answers of the next message boxes, in order; when none is left a box answers ok.
    // BoxAnswer::ok with help_first presses Help once before OK.
    struct BoxScript {
        BoxAnswer answer = BoxAnswer::ok;
        bool help_first = false;
    };
    std::deque<BoxScript> box_answers;
    int beeps() const { return m_beeps; }
    int presents() const { return m_presents; }
    // The damage of the last present.
    const Rect& last_damage() const { return m_last_damage; }
    std::uint64_t now_us() const { return m_now_us; }
    void set_time_limit(std::uint64_t us) { m_options.time_limit_us = us; }

    // --- Backend ------------------------------------------------------------------------------
    Rect frame_margins(std::uint32_t style) const override;
    int scroll_bar_size() const override { return 16; }
    void window_created(const WindowView& view) override;
    void window_changed(const WindowView& view) override;
    void window_destroyed(WindowId id) override;
    void present(WindowId id, const Surface& picture, const Rect& damage) override;
    void caret_changed(const Caret& caret) override {
        // Field by field: the window system has just stored one of them, and a wide copy across
        // it would wait for that store.
        m_caret.owner = caret.owner;
        m_caret.size = caret.size;
        m_caret.position = caret.position;
        m_caret.hide_count = caret.hide_count;
    }
    void poll_events(EventSink& sink) override;
    void wait_events(EventSink& sink, std::uint64_t max_us) override;
    bool key_down_now(int virtual_key) const override;
    LocalTime local_time() override;
    std::uint64_t monotonic_us() override { return m_now_us; }
    // A sleep brings the next event closer than the last quiet answer said.
    void sleep_ms(std::uint32_t ms) override {
        m_now_us += std::uint64_t{ms} * 1000;
        ++m_quiet_generation;
    }
    std::uint64_t quiet_statements() override;
    const std::uint64_t* quiet_generation() const override { return &m_quiet_generation; }
    void set_clipboard_text(const std::string& utf8) override { m_clipboard_text = utf8; }
    void set_clipboard_image(const Surface& image) override { m_clipboard_image = image; }
    BoxAnswer message_box(WindowId owner, std::string_view text_utf8, std::string_view caption_utf8,
                          BoxIcon icon, BoxButtons buttons, EventSink& sink) override;
    void beep() override { ++m_beeps; }
    void pause_changed(bool paused) override { m_pauses_shown.push_back(paused); }
    void show_note(WindowId, const std::string& utf8) override { m_notes.push_back(utf8); }
    void display_command(WindowId, DisplayCommand command) override { m_display_commands.push_back(command); }
    void open_menu(WindowId id) override { m_menus_opened.push_back(id); }
    std::string screenshot_folder() const override { return m_options.screenshot_folder; }
    void program_keys_changed(const std::vector<KeyHelp>& keys) override { m_program_keys = keys; }

    // The player's commands as the display was told of them, in order.
    const std::vector<bool>& pauses_shown() const { return m_pauses_shown; }  // true: paused
    const std::vector<std::string>& notes() const { return m_notes; }
    const std::vector<DisplayCommand>& display_commands() const { return m_display_commands; }
    // The windows whose menu was asked for from the keyboard, in order.
    const std::vector<WindowId>& menus_opened() const { return m_menus_opened; }
    const std::vector<KeyHelp>& program_keys() const { return m_program_keys; }

private:
    struct Timed {
        std::uint64_t at_us;
        std::uint64_t seq;
        NativeEvent event;
    };
    void deliver_due(EventSink& sink);
    // The time limit: on_time_limit, or a close for every window.
    void reach_time_limit(EventSink& sink);
    // Where a wait that would last until `until_us` ends: at the time limit when it would pass
    // a limit not yet reached.
    std::uint64_t wait_end(std::uint64_t until_us) const;

    Options m_options;
    std::uint64_t m_now_us = 0;
    std::uint64_t m_seq = 0;
    // Raised by every event scheduled and by quiet_changed(): the last quiet answer is stale.
    std::uint64_t m_quiet_generation = 0;
    std::deque<Timed> m_events;  // kept sorted by (at_us, seq)
    std::map<WindowId, WindowView> m_views;
    std::map<int, bool> m_keys_down;
    Caret m_caret;
    std::string m_clipboard_text;
    Surface m_clipboard_image;
    std::vector<ShownBox> m_boxes;
    int m_beeps = 0;
    int m_presents = 0;
    Rect m_last_damage;
    bool m_limit_reached = false;
    std::vector<bool> m_pauses_shown;
    std::vector<std::string> m_notes;
    std::vector<DisplayCommand> m_display_commands;
    std::vector<WindowId> m_menus_opened;
    std::vector<KeyHelp> m_program_keys;
};

}  // namespace platform::headless

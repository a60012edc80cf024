// The page backend: presents to the canvas, takes the page's events, sleeps in the browser.
#include "platform/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/sjis.h"
#include "platform/files/late_files.h"
#include "platform/web/page_keys.h"
#include "platform/windows/clock.h"
#include "platform/windows/event_buffer.h"
#include "platform/windows/messages.h"
#include "platform/windows/player_keys.h"

// The page's side, in web/program.js, where the program runs: a worker of the page or the page
// itself. Every call returns at once except page_wait and page_wait_file. In a worker they
// block on an atomic wait; in the page they let the browser run (Asyncify, which only the
// page's build has) until an event arrives or the time passes.
// clang-format off
// The wall clock and the monotonic clock, in ms.
EM_JS(double, page_wall_ms, (), { return Date.now(); });
EM_JS(double, page_monotonic_ms, (), { return performance.now(); });
// An alarm in `us` microseconds, which replaces the last one: 1 when the page keeps alarms (a
// worker beside the program's sleeps for them), 0 when it does not. page_alarm_rang: 1 once the
// last alarm rang.
EM_JS(int, page_set_alarm, (int us), { return Module.page.setAlarm(us) ? 1 : 0; });
EM_JS(int, page_alarm_rang, (), { return Module.page.alarmRang() ? 1 : 0; });
// 0 when the page has not shown the last picture yet: this one waits.
EM_JS(int, page_present, (const std::uint8_t* pixels, int stride, int width, int height, int x, int y, int w, int h), {
    return Module.page.present(pixels, stride, width, height, x, y, w, h) ? 1 : 0;
});
EM_JS(void, page_window, (const char* title_utf8, int visible, int width, int height), {
    Module.page.window(UTF8ToString(title_utf8), visible != 0, width, height);
});
EM_JS(void, page_menu, (const char* json), { Module.page.menu(UTF8ToString(json)); });
EM_JS(void, page_caret, (int visible, int x, int y, int w, int h), { Module.page.caret(visible != 0, x, y, w, h); });
EM_JS(int, page_take_event, (int* fields, char* key, int key_size, char* code, int code_size), {
    return Module.page.takeEvent(fields, key, key_size, code, code_size);
});
EM_JS(void, page_wait, (int ms, int wake_on_event), {
    if (typeof Asyncify !== "object") return Module.page.wait(ms, wake_on_event != 0, null);
    Asyncify.handleSleep(function(wakeUp) { Module.page.wait(ms, wake_on_event != 0, wakeUp); });
});
EM_JS(void, page_idle, (), { Module.page.idle(); });
EM_JS(void, page_clipboard_text, (const char* utf8), { Module.page.clipboardText(UTF8ToString(utf8)); });
EM_JS(void, page_clipboard_image, (const std::uint8_t* pixels, int stride, int width, int height), {
    Module.page.clipboardImage(pixels, stride, width, height);
});
EM_JS(int, page_box, (const char* text, const char* caption, int icon, int help), {
    return Module.page.box(UTF8ToString(text), UTF8ToString(caption), icon, help != 0);
});
EM_JS(void, page_beep, (), { Module.page.beep(); });
EM_JS(void, page_ended, (int code), { Module.page.ended(code); });
EM_JS(void, page_note, (const char* utf8), { Module.page.note(UTF8ToString(utf8)); });
EM_JS(void, page_paused, (int paused), { Module.page.paused(paused != 0); });
EM_JS(void, page_display, (int scale, int fullscreen), { Module.page.display(scale, fullscreen != 0); });
EM_JS(void, page_open_menu, (), { Module.page.openMenu(); });
EM_JS(void, page_screenshot, (const std::uint8_t* pixels, int stride, int width, int height, const char* name), {
    Module.page.screenshot(pixels, stride, width, height, UTF8ToString(name));
});
EM_JS(void, page_program_keys, (const char* json), { Module.page.programKeys(UTF8ToString(json)); });
EM_JS(void, page_function_keys, (int mask), { Module.page.functionKeys(mask); });
// The files the page fetches after its first picture: a file's stand-in while it has not come
// (an empty string otherwise), its state (0 in place or no such file, 1 coming, 2 failed), and
// the wait for it, until it came (1) or failed (0).
EM_JS(void, page_file_stand_in, (const char* path, char* out, int size), {
    stringToUTF8(Module.page.fileStandIn(UTF8ToString(path)), out, size);
});
EM_JS(int, page_file_state, (const char* path), { return Module.page.fileState(UTF8ToString(path)); });
EM_JS(int, page_wait_file, (const char* path), {
    if (typeof Asyncify !== "object") return Module.page.waitFile(UTF8ToString(path), null);
    return Asyncify.handleSleep(function(wakeUp) { Module.page.waitFile(UTF8ToString(path), wakeUp); });
});
// clang-format on

namespace platform::web {

namespace {

// The browser's monotonic clock, read again when the wall clock's millisecond moved: in a
// browser the monotonic clock costs about four times the wall clock (it blurs its readings),
// and a TIME$ loop reads the clock at every pass. A reading is at most a millisecond old.
struct PageClock {
    double wall_ms = -1;
    double monotonic_ms = 0;
};
PageClock g_page_clock;  // one clock for the process

std::uint64_t page_clock_us() {
    const double wall = page_wall_ms();
    if (wall != g_page_clock.wall_ms) {
        g_page_clock.wall_ms = wall;
        g_page_clock.monotonic_ms = page_monotonic_ms();
    }
    return static_cast<std::uint64_t>(g_page_clock.monotonic_ms * 1000.0);
}

// What page_take_event gives: fields[0] is the kind.
enum PageEvent : int {
    none = 0,
    key_down = 1,  // fields 1..4: shift, ctrl, alt, repeat; key and code names
    key_up = 2,    // fields 1..3: shift, ctrl, alt
    close = 3,
    menu_command = 4,  // field 1: the command
    focus_in = 5,
    focus_out = 6,
    help = 7,
    box_closed = 8,  // fields 1, 2: the box's number, 1 for OK (0: closed otherwise)
    expose = 9,
    mouse_move = 10,   // fields 5..7: x, y (client), the buttons held (bit 0 left, bit 1 right)
    button_down = 11,  // fields 5..7: x, y, the button (0 left, 1 right)
    button_up = 12,
    double_click = 13,
    pause = 14,  // the player's pause: the page's menu, or the page hidden or left
    resume = 15,
    hold = 16,     // field 1: the Hold bit (the page's menu or its keys dialog opened)
    release = 17,  // field 1: the Hold bit
    screenshot = 18,
};

// A hold of the page's own (its menu, its keys dialog) from its bit; nothing for any other bit.
std::optional<Hold> hold_of_page_bit(int bit) {
    switch (bit) {
        case static_cast<int>(Hold::menu):
            return Hold::menu;
        case static_cast<int>(Hold::dialog):
            return Hold::dialog;
        default:
            return std::nullopt;
    }
}

// Frames of the page: the picture goes to the page at most this often (twice a display's frame,
// so that every frame of the display has the latest whatever the phase), and the pump takes
// the page's events as often while the program is busy: a program in the page holds the page's
// thread until it yields, which must come within a display's frame. A picture the page has not
// taken yet goes again after retry_ms.
constexpr std::uint64_t frame_us = 8'000;
constexpr int retry_ms = 4;
constexpr std::uint64_t busy_yield_us = frame_us;
constexpr std::uint64_t poll_us = 500;
constexpr std::uint64_t rebase_us = 60'000'000;

std::string json_string(const std::string& utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (b < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", b);
            out += escape;
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
    return out;
}

void append_menu(std::string& json, const std::vector<MenuItem>& items) {
    json.push_back('[');
    bool first = true;
    for (const MenuItem& item : items) {
        if (!first) json.push_back(',');
        first = false;
        json += "{\"command\":" + std::to_string(item.command) +
                ",\"separator\":" + (item.separator ? "true" : "false") +
                ",\"label\":" + json_string(sjis::to_utf8(item.label)) + ",\"children\":";
        append_menu(json, item.children);
        json.push_back('}');
    }
    json.push_back(']');
}

std::string program_keys_json(const std::vector<KeyHelp>& keys) {
    std::string json = "[";
    for (const KeyHelp& k : keys) {
        if (json.size() > 1) json.push_back(',');
        json += "{\"keys\":" + json_string(k.keys) + ",\"japanese\":" + json_string(k.japanese) +
                ",\"english\":" + json_string(k.english) + "}";
    }
    json.push_back(']');
    return json;
}

// The page parameter start-time, "HH:MM:SS", as the environment gives it to the program.
std::optional<LocalTime> fixed_start_time() {
    const char* text = std::getenv("Z1O0_WEB_START_TIME");
    if (text == nullptr) return std::nullopt;
    int h = 0;
    int m = 0;
    int s = 0;
    char rest = 0;
    if (std::sscanf(text, "%2d:%2d:%2d%c", &h, &m, &s, &rest) != 3) return std::nullopt;
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return std::nullopt;
    LocalTime t = system_local_time();
    t.hour = h;
    t.minute = m;
    t.second = s;
    t.millisecond = 0;
    return t;
}

class WebBackend final : public Backend {
public:
    WebBackend() : m_fixed_start(fixed_start_time()) {
        m_base_us = page_clock_us();
        m_base = m_fixed_start ? *m_fixed_start : system_local_time();
        m_last_yield_us = m_base_us;
        count_statements_into(&m_statements, 1);
    }

    Rect frame_margins(std::uint32_t) const override { return {}; }
    int scroll_bar_size() const override { return 16; }

    void window_created(const WindowView& view) override { window_changed(view); }
    void window_changed(const WindowView& view) override {
        // One page, one window: the first top-level window that shows is the page's.
        if (m_window == 0 && view.visible) m_window = view.id;
        if (view.id != m_window) return;
        page_window(sjis::to_utf8(view.title).c_str(), view.visible ? 1 : 0, view.client.width,
                    view.client.height);
        const std::vector<MenuItem> menu = view.menu != nullptr ? *view.menu : std::vector<MenuItem>{};
        std::string json;
        append_menu(json, menu);
        if (json != m_menu_json) {
            m_menu_json = json;
            page_menu(json.c_str());
        }
    }
    void window_destroyed(WindowId id) override {
        if (id != m_window) return;
        send_picture();
        page_window("", 0, 0, 0);
        m_window = 0;
    }
    // The page shows a picture a frame, so the picture and the caret go to it at most once a
    // frame: one copy of everything that changed since the last, where a program drawing
    // between short sleeps would otherwise copy pixels at every sleep.
    void present(WindowId id, const Surface& picture, const Rect& damage) override {
        if (id != m_window || damage.empty()) return;
        m_picture = &picture;
        m_damage = m_damage.unite(damage);
        m_picture_waiting = true;
    }
    void caret_changed(const Caret& caret) override {
        m_caret = caret;
        m_picture_waiting = true;
    }

    // The page's events are taken at a yield, which the clock decides. Reading the clock costs
    // more than a statement, so it is read once as many statements as ran in a poll interval
    // lately (growing by at most twice the last count and a few at a time): about once an
    // interval whatever a statement costs. The pumps before then skip their poll, unless they
    // drew; those take only the events taken already.
    void poll_events(EventSink& sink) override {
        if (m_statements - m_statements_at_poll < m_quiet) {
            m_events.deliver(sink);
            return;
        }
        const std::uint64_t now = page_clock_us();
        if ((m_picture_waiting && now - m_last_sent_us >= frame_us) ||
            now - m_last_yield_us >= busy_yield_us) {
            yield(0, false);
            take_page_events();
        }
        const std::uint64_t ran = m_statements - m_statements_at_poll;
        const std::uint64_t elapsed = std::max<std::uint64_t>(now - m_poll_us, 1);
        m_quiet = std::min(ran * poll_us / elapsed, 2 * m_quiet + 64);
        m_statements_at_poll = m_statements;
        m_poll_us = now;
        m_events.deliver(sink);
    }
    std::uint64_t quiet_statements() override { return m_quiet; }
    void wait_events(EventSink& sink, std::uint64_t max_us) override {
        take_page_events();
        if (m_events.empty()) {
            if (max_us != wait_forever) page_idle();
            const int ms = max_us == wait_forever
                               ? -1
                               : static_cast<int>(std::min<std::uint64_t>((max_us + 999) / 1000, 1u << 30));
            yield(ms, true);
            take_page_events();
        }
        m_events.deliver(sink);
    }
    bool key_down_now(int virtual_key) const override { return m_events.key_down(virtual_key); }

    // The local time runs on the monotonic clock from a base read from the system: the browser's
    // own local time costs far more than the desktop's, and a TIME$ loop (the game's speed
    // calibration) would measure that instead of the program. The base is read again now and
    // then, unless the page fixed the start time.
    LocalTime local_time() override {
        const std::uint64_t now = page_clock_us();
        if (!m_fixed_start && now - m_base_us >= rebase_us) {
            m_base = system_local_time();
            m_base_us = now;
        }
        return shift_local_time(m_base, static_cast<std::int64_t>(now - m_base_us));
    }
    std::uint64_t monotonic_us() override { return page_clock_us(); }
    // A deadline asked again is answered from its alarm until the alarm rings, and from the
    // clock after that: a flag costs less than the clock.
    bool clock_reached(std::uint64_t deadline_us) override {
        if (deadline_us != m_alarm_deadline_us) {
            m_alarm_deadline_us = deadline_us;
            const std::uint64_t now = page_clock_us();
            m_alarm_set = false;
            if (now >= deadline_us) return true;
            const std::uint64_t in_us = std::min<std::uint64_t>(deadline_us - now, 0x7fffffff);
            m_alarm_set = page_set_alarm(static_cast<int>(in_us)) != 0;
            return false;
        }
        if (m_alarm_set && page_alarm_rang() == 0) return false;
        return page_clock_us() >= deadline_us;
    }
    // Sleeps in the browser, which goes on showing the page meanwhile; events wait.
    void sleep_ms(std::uint32_t ms) override {
        yield(static_cast<int>(std::min<std::uint32_t>(ms, 1u << 30)), false);
    }

    void set_clipboard_text(const std::string& utf8) override { page_clipboard_text(utf8.c_str()); }
    void set_clipboard_image(const Surface& image) override {
        if (image.width() <= 0 || image.height() <= 0) return;
        page_clipboard_image(reinterpret_cast<const std::uint8_t*>(image.data()), image.width() * 4,
                             image.width(), image.height());
    }
    BoxAnswer message_box(WindowId, std::string_view text_utf8, std::string_view caption_utf8, BoxIcon icon,
                          BoxButtons buttons, EventSink& sink) override {
        send_picture();
        const int box = page_box(std::string(text_utf8).c_str(), std::string(caption_utf8).c_str(),
                                 static_cast<int>(icon), buttons == BoxButtons::ok_help ? 1 : 0);
        // The box takes the keyboard, as a window that loses the focus to it: the keys held
        // now are released there, where the program never sees them.
        m_events.release_all_keys();
        // A help event may open another box over this one, which answers first.
        while (!m_box_answers.contains(box)) {
            yield(-1, true);
            take_page_events();
            // Only the Help button's events reach the program while the box is up.
            m_events.deliver(m_help_sink.to(sink));
        }
        const bool ok = m_box_answers[box];
        m_box_answers.erase(box);
        for (const NativeEvent& e : m_help_sink.take_later()) m_events.push(e);
        return ok ? BoxAnswer::ok : BoxAnswer::closed;
    }
    void beep() override { page_beep(); }

    // The player's own commands: the page's title bar tells of a pause and of notes, a scale
    // command fixes the canvas's scale (it no longer follows the page's size), and fullscreen
    // asks the browser for the whole screen.
    void pause_changed(bool paused) override { page_paused(paused ? 1 : 0); }
    // The Menu key or Shift+F10: the page opens its menu below the caret and holds the program
    // while it is open, as it does for a right click.
    void open_menu(WindowId id) override {
        if (id == m_window) page_open_menu();
    }
    // The page has no pictures folder: it offers the picture as a download.
    bool offer_screenshot(WindowId, const Surface& picture, const std::string& name) override {
        if (picture.width() > 0 && picture.height() > 0) {
            page_screenshot(reinterpret_cast<const std::uint8_t*>(picture.data()), picture.width() * 4,
                            picture.width(), picture.height(), name.c_str());
        }
        return true;
    }
    void program_keys_changed(const std::vector<KeyHelp>& keys) override {
        page_program_keys(program_keys_json(keys).c_str());
    }
    void show_note(WindowId id, const std::string& utf8) override {
        if (id == m_window) page_note(utf8.c_str());
    }
    void display_command(WindowId id, DisplayCommand command) override {
        if (id != m_window) return;
        switch (command) {
            case DisplayCommand::scale_1:
            case DisplayCommand::scale_2:
            case DisplayCommand::scale_3:
            case DisplayCommand::scale_4:
                page_display(static_cast<int>(command) - static_cast<int>(DisplayCommand::scale_1) + 1, 0);
                break;
            case DisplayCommand::toggle_fullscreen:
                page_display(0, 1);
                break;
        }
    }

private:
    // Hands the help events to the program and keeps the rest for after the box.
    class HelpSink final : public EventSink {
    public:
        HelpSink& to(EventSink& sink) {
            m_sink = &sink;
            return *this;
        }
        void deliver(const NativeEvent& e) override {
            if (e.kind == NativeEvent::Kind::help) {
                m_sink->deliver(e);
            } else {
                m_later.push_back(e);
            }
        }
        std::vector<NativeEvent> take_later() { return std::exchange(m_later, {}); }

    private:
        EventSink* m_sink = nullptr;
        std::vector<NativeEvent> m_later;
    };

    // What changed of the window's picture and of the caret since they were last sent, to the
    // page; false when the page had not shown the last picture yet (this one and the caret wait).
    bool send_picture() {
        if (m_picture != nullptr && !m_damage.empty()) {
            const Surface& picture = *m_picture;
            const int x0 = std::max(0, m_damage.left);
            const int y0 = std::max(0, m_damage.top);
            const int x1 = std::min(picture.width(), m_damage.right);
            const int y1 = std::min(picture.height(), m_damage.bottom);
            if (x1 > x0 && y1 > y0 &&
                page_present(reinterpret_cast<const std::uint8_t*>(picture.data()), picture.width() * 4,
                             picture.width(), picture.height(), x0, y0, x1 - x0, y1 - y0) == 0) {
                m_picture_waiting = true;
                return false;
            }
        }
        m_picture_waiting = false;
        m_last_sent_us = page_clock_us();
        m_damage = {};
        const bool shown = m_caret.visible() && m_caret.owner == m_window;
        const bool was = m_caret_sent.visible() && m_caret_sent.owner == m_window;
        if (shown != was ||
            (shown && (m_caret.position != m_caret_sent.position || m_caret.size != m_caret_sent.size))) {
            page_caret(shown ? 1 : 0, m_caret.position.x, m_caret.position.y, m_caret.size.width,
                       m_caret.size.height);
        }
        m_caret_sent = m_caret;
        return true;
    }

    // Sleeps for ms (forever when negative), sending first what changed of the picture when
    // its frame comes before the sleep ends: a run of short sleeps sends it once a frame.
    // A picture the page did not take yet goes again within retry_ms: a wait for events returns
    // then (its callers wait again), a sleep sleeps on to its end.
    void yield(int ms, bool wake_on_event) {
        const std::uint64_t start = page_clock_us();
        for (;;) {
            const std::uint64_t now = page_clock_us();
            const int left = ms < 0 ? -1 : std::max(0, ms - static_cast<int>((now - start) / 1000));
            bool refused = false;
            if (m_picture_waiting &&
                (left < 0 || now + static_cast<std::uint64_t>(left) * 1000 >= m_last_sent_us + frame_us)) {
                refused = !send_picture();
            }
            tell_function_keys();
            const int slice = !refused ? left : left < 0 ? retry_ms : std::min(left, retry_ms);
            page_wait(slice, wake_on_event ? 1 : 0);
            if (!refused || wake_on_event || slice == left) break;
        }
        m_last_yield_us = page_clock_us();
    }

    // The page leaves a function key to the browser (F5 reloads, F3 finds) unless the program
    // asks for it; what it asks for changes only while it runs, so the page hears of it before
    // each of the program's sleeps, and only when it changed.
    void tell_function_keys() {
        int mask = 0;
        for (int i = 0; i < 12; ++i) {
            if (program_asks_for_key(vk::f1 + i)) mask |= 1 << i;
        }
        if (mask == m_function_keys) return;
        m_function_keys = mask;
        page_function_keys(mask);
    }

    NativeEvent event(NativeEvent::Kind kind) const {
        NativeEvent e;
        e.kind = kind;
        e.window = m_window;
        return e;
    }

    void take_page_events() {
        int fields[8] = {};
        char key[32] = {};
        char code[32] = {};
        for (;;) {
            const int kind = page_take_event(fields, key, sizeof key, code, sizeof code);
            if (kind == none) return;
            // A box's answer belongs to no window: a box shown before the first window (a
            // start-up failure) is answered too.
            if (kind == box_closed) {
                m_box_answers[fields[1]] = fields[2] != 0;
                continue;
            }
            if (m_window == 0) continue;
            switch (kind) {
                case key_down:
                case key_up: {
                    const auto stroke =
                        stroke_of_page_key(key, code, fields[1] != 0, fields[2] != 0, fields[3] != 0);
                    if (!stroke) break;
                    NativeEvent e =
                        event(kind == key_down ? NativeEvent::Kind::key_down : NativeEvent::Kind::key_up);
                    e.key = stroke->virtual_key;
                    e.alt = stroke->alt;
                    e.ctrl = stroke->ctrl;
                    e.shift = stroke->shift;
                    if (kind == key_down) {
                        std::memcpy(e.text, stroke->text, stroke->text_length);
                        e.text_length = stroke->text_length;
                    }
                    m_events.set_key(e.key, kind == key_down);
                    m_events.push(e);
                    break;
                }
                case close:
                    m_events.push(event(NativeEvent::Kind::close));
                    break;
                case menu_command: {
                    NativeEvent e = event(NativeEvent::Kind::menu_command);
                    e.command = static_cast<std::uint32_t>(fields[1]);
                    m_events.push(e);
                    break;
                }
                case focus_in:
                    m_events.push(event(NativeEvent::Kind::focus_in));
                    break;
                case focus_out:
                    m_events.release_all_keys();
                    m_events.push(event(NativeEvent::Kind::focus_out));
                    break;
                case help:
                    m_events.push(event(NativeEvent::Kind::help));
                    break;
                case expose:
                    m_events.push(event(NativeEvent::Kind::expose));
                    break;
                case pause:
                    m_events.push(event(NativeEvent::Kind::pause));
                    break;
                case resume:
                    m_events.push(event(NativeEvent::Kind::resume));
                    break;
                case hold:
                case release: {
                    const std::optional<Hold> bit = hold_of_page_bit(fields[1]);
                    if (!bit) break;
                    NativeEvent e =
                        event(kind == hold ? NativeEvent::Kind::hold : NativeEvent::Kind::release);
                    e.hold = *bit;
                    m_events.push(e);
                    break;
                }
                case screenshot:
                    m_events.push(event(NativeEvent::Kind::screenshot));
                    break;
                case mouse_move:
                case button_down:
                case button_up:
                case double_click: {
                    using Kind = NativeEvent::Kind;
                    NativeEvent e = event(kind == mouse_move    ? Kind::mouse_move
                                          : kind == button_down ? Kind::button_down
                                          : kind == button_up   ? Kind::button_up
                                                                : Kind::double_click);
                    e.point = {fields[5], fields[6]};
                    e.button = fields[7];
                    m_events.push(e);
                    break;
                }
                default:
                    break;
            }
        }
    }

    const std::optional<LocalTime> m_fixed_start;
    LocalTime m_base;
    std::uint64_t m_base_us = 0;
    std::uint64_t m_last_yield_us = 0;
    std::uint64_t m_last_sent_us = 0;
    std::uint64_t m_alarm_deadline_us = ~std::uint64_t{0};
    bool m_alarm_set = false;
    std::uint64_t m_statements = 0;  // counted so far
    std::uint64_t m_statements_at_poll = 0;
    std::uint64_t m_poll_us = 0;
    std::uint64_t m_quiet = 0;
    bool m_picture_waiting = false;
    // The window's picture (it lives as long as the window) and what changed of it and of the
    // caret since they were last sent.
    const Surface* m_picture = nullptr;
    Rect m_damage;
    Caret m_caret;
    Caret m_caret_sent;
    WindowId m_window = 0;
    std::string m_menu_json;
    EventBuffer m_events;
    HelpSink m_help_sink;
    std::map<int, bool> m_box_answers;  // boxes answered and not yet returned
    int m_function_keys = 0;            // bit n: the program asks for F(n + 1)
};

// The page's later files, for the fonts: a statement that needs one waits for it.
class PageLateFiles final : public LateFiles {
public:
    std::string stand_in(const std::string& path) override {
        char out[512] = {};
        page_file_stand_in(path.c_str(), out, sizeof out);
        return out;
    }

    bool wait(const std::string& path) override {
        switch (page_file_state(path.c_str())) {
            case 0:
                return true;
            case 1:
                return page_wait_file(path.c_str()) != 0;
            default:
                return false;
        }
    }
};

}  // namespace

std::unique_ptr<Backend> make_backend() {
    static PageLateFiles late_files;
    set_late_files(&late_files);
    return std::make_unique<WebBackend>();
}

void show_program_ended(int code) {
    page_ended(code);
}

}  // namespace platform::web

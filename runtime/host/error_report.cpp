// The report of an unhandled error: the log, the text in the window, the wait for a key.
#include "host/error_report.h"

#include <cstring>
#include <string>
#include <string_view>

#include "core/end_path.h"
#include "core/raise.h"
#include "core/run_context.h"
#include "host/error_log.h"
#include "host/help.h"
#include "host/key_queue.h"
#include "host/message_library.h"
#include "host/message_pump.h"
#include "host/prologue.h"
#include "host/settings.h"
#include "host/window_record.h"
#include "platform/base/sjis.h"
#include "platform/windows/clock.h"
#include "platform/windows/window_system.h"
#include "screen/console.h"
#include "screen/screen_state.h"
#include "screen/text_output.h"

namespace rt::host {

namespace {

// The library text is asked into a buffer of this size for the window and for the box.
constexpr std::uint16_t window_text_buffer = 260;
constexpr std::uint16_t box_text_buffer = 256;

struct Texts {
    std::string line_mark = platform::sjis::from_utf8("行");
    std::string error_word = platform::sjis::from_utf8("エラー");
    std::string prompt = platform::sjis::from_utf8("\r\n任意のキーを押してください");
    std::string interrupted = platform::sjis::from_utf8("\r\n中断しました");
};
const Texts& texts() {
    static const Texts t;
    return t;
}

std::string_view module_name(const ModuleRecord* module) {
    if (module == nullptr) return {};
    return {module->name, strnlen(module->name, ModuleRecord::name_capacity)};
}

// The main window when it can take the report as text: it exists, maps pixels one to one and
// holds no child controls.
WindowRecord* text_window() {
    const platform::WindowId w = core::context().main_window;
    if (w == 0 || !platform::is_window(w)) return nullptr;
    WindowRecord* rec = window_record(w);
    if (rec == nullptr || rec->screen == nullptr || rec->key_queue == nullptr) return nullptr;
    if (rec->screen->map_mode != 0) return nullptr;
    return rec;
}

void write_text(WindowRecord& rec, std::string_view bytes) {
    screen::console_write({core::context().main_window, &rec, screen::kind_main_window}, bytes);
}

platform::WindowId box_owner() {
    const platform::WindowId last = core::context().last_active_window;
    return platform::is_window(last) ? last : 0;
}

// Counts the wait in the wait depth for as long as it runs, also when it leaves for the end path.
struct WaitDepth {
    WaitDepth() { ++core::context().errors.wait_depth; }
    ~WaitDepth() {
        --core::context().errors.wait_depth;
        core::context().errors.waiting = false;
    }
    WaitDepth(const WaitDepth&) = delete;
    WaitDepth& operator=(const WaitDepth&) = delete;
};

// Runs the window's messages until a key reaches its key queue or a double-click clears
// waiting. A quit message or the window's destruction leaves for the end path.
void wait_in_window(KeyWait kind) {
    const platform::WindowId w = core::context().main_window;
    if (!window_record(w)->key_queue->empty() || !core::context().errors.waiting) return;
    const auto step = [w, kind](const platform::Message& m) {
        // The help box takes the key-up of the F1 that opened it; the key-state table lets F1
        // go when the box closes, so one press opens help once.
        if (kind != KeyWait::interrupted && (platform::key_state(platform::vk::f1) & 0x8000) != 0) {
            open_help_at_current_error();
        } else {
            dispatch_step(m);
        }
        if (!platform::is_window(w)) core::go_to_end_path();
        const WindowRecord* rec = window_record(w);
        if (rec == nullptr || rec->key_queue == nullptr) core::go_to_end_path();
        if (!rec->key_queue->empty() || !core::context().errors.waiting) return PumpStep::stop;
        return PumpStep::go_on;
    };
    if (pump_queue({}, PumpWait::blocking, step) == PumpEnd::quit) core::go_to_end_path();
}

}  // namespace

void handle_raised_error(std::uint16_t number, std::uint32_t site) {
    const core::ErrorRegisters& e = core::context().errors;
    report_error(e.module, number, e.line, site);
}

void report_error(const ModuleRecord* module, std::uint16_t number, std::uint16_t line, std::uint32_t site) {
    const Texts& t = texts();
    const std::string_view name = module_name(module);
    std::string first;
    first.append("\r\n")
        .append(name)
        .append(" [")
        .append(std::to_string(line))
        .append(t.line_mark)
        .append("]:");
    first.append(t.error_word).append("[").append(std::to_string(number)).append("]");

    const std::string time_text = log_time_text(platform::local_time());
    // A log that cannot be written is left out; the report goes on.
    write_error_log(name, number, line, site, time_text);

    if (WindowRecord* rec = text_window()) {
        write_text(*rec, first);
        char text[window_text_buffer];
        if (error_message(number, text, sizeof text)) write_text(*rec, std::string("\r\n") + text);
        wait_for_any_key(KeyWait::after_error);
        return;
    }

    char text[box_text_buffer];
    const std::string shown = error_message(number, text, sizeof text) ? first + "\n" + text : first;
    platform::message_box(box_owner(), shown, message_caption(), platform::BoxIcon::exclamation,
                          platform::BoxButtons::ok_help);
}

void wait_for_any_key(KeyWait kind) {
    const WaitDepth depth;
    const Texts& t = texts();
    std::string text;
    if (kind == KeyWait::interrupted) {
        text.append(t.interrupted).append(" ").append(module_name(core::context().current_module));
        text.append("[")
            .append(std::to_string(core::context().current_line))
            .append(t.line_mark)
            .append("] ");
    }
    text.append(t.prompt);

    WindowRecord* rec = text_window();
    if (rec == nullptr) {
        platform::message_box(box_owner(), text, message_caption(), platform::BoxIcon::exclamation,
                              platform::BoxButtons::ok);
        return;
    }

    const platform::WindowId w = core::context().main_window;
    const bool was_disabled = !platform::is_enabled(w);
    if (was_disabled) {
        platform::enable_window(w, true);
        platform::set_focus(w);
    }
    write_text(*rec, text);
    rec->key_queue->clear();
    platform::invalidate(w, nullptr, false);
    platform::update_window(w);

    screen::ScreenState& s = *rec->screen;
    const bool saved_cursor_on = s.cursor_on;
    s.cursor_on = true;
    if (s.has_focus) {
        screen::place_caret(s);
        if (!saved_cursor_on) platform::show_caret(w);
    }
    core::context().errors.waiting = true;

    wait_in_window(kind);

    // The window still exists here: its loss left for the end path.
    rec = window_record(w);
    if (was_disabled) platform::enable_window(w, false);
    screen::ScreenState& after = *rec->screen;
    after.cursor_on = saved_cursor_on;
    if (!saved_cursor_on && after.has_focus) platform::hide_caret(w);
    rec->key_queue->clear();
    write_text(*rec, "\r\n");
    close_help();
}

}  // namespace rt::host

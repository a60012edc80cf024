// Start-up and teardown of a run: window classes, main window, hook and filter, body, end path.
#include "host/startup.h"

#include <array>
#include <cfenv>
#include <cstring>
#include <new>

#include "core/end_path.h"
#include "core/raise.h"
#include "core/run_context.h"
#include "host/copy_commands.h"
#include "host/crash_filter.h"
#include "host/error_report.h"
#include "host/host_run.h"
#include "host/main_window.h"
#include "host/message_pump.h"
#include "host/program_keys.h"
#include "host/program_name.h"
#include "host/prologue.h"
#include "host/settings.h"
#include "host/window_record.h"
#include "lang/array_storage.h"
#include "lang/string_ops.h"
#include "platform/base/process.h"
#include "platform/base/sjis.h"
#include "platform/windows/screenshot.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace rt::host {

using platform::sjis::operator""_sjis;

namespace {

// Takes one run from start-up to teardown. start_program fills the run context, registers the
// window class, creates the main window, runs the body and then the end sequence, which closes
// windows before it releases arrays and strings. Program name and settings must be loaded before
// the window is created, because its title and first showing depend on them. The body may return
// or end by a ProgramEnd exception; both roads meet at the same teardown, while a failed start
// returns 0 without it. Device records belong to host_run and are freed here.
void free_devices() {
    for (auto*& d : detail::host_run.devices) {
        delete d;
        // The null lets this run again, as when release_startup follows a finished run: deleting
        // null does nothing.
        d = nullptr;
    }
}

// Fills slots 0 to 14: keyboard, screen, LPT0 to LPT7 at 2 to 9, COM0 to COM4 at 10 to 14. After a
// failure the records already made stay in their slots, and the caller must free them.
bool make_devices() {
    auto make = [](int index, const char* name) {
        auto* d = new (std::nothrow) DeviceRecord{};
        if (d == nullptr) return false;
        // The record starts zeroed and its last byte is never written, so the name stays
        // NUL-terminated.
        std::strncpy(d->data(), name, d->size() - 1);
        detail::host_run.devices[static_cast<std::size_t>(index)] = d;
        return true;
    };
    bool ok = make(1, "SCRN:") && make(0, "KYBD:");
    for (int i = 0; ok && i < 5; ++i) {
        char name[] = "COM0:";
        // The digit replaces the 0 at index 3: i = 3 gives "COM3:" in slot 13.
        name[3] = static_cast<char>('0' + i);
        ok = make(10 + i, name);
    }
    for (int i = 0; ok && i < 8; ++i) {
        char name[] = "LPT0:";
        name[3] = static_cast<char>('0' + i);
        ok = make(2 + i, name);
    }
    return ok;
}

// Bitmap and text grid are made for map mode 0 only. Running out of memory for either shows a
// message, and the run goes on without it.
void prepare_run_state() {
    const platform::WindowId w = core::context().main_window;
    WindowRecord* rec = w != 0 ? window_record(w) : nullptr;
    if (rec != nullptr && rec->screen != nullptr) {
        const screen::ScreenState& s = *rec->screen;
        if (setting(Setting::no_backing_bitmap) == 0 && s.map_mode == 0) {
            rec->backing_bitmap.reset(new (std::nothrow) platform::Surface(
                s.surface_width(), s.surface_height(), rec->back_brush->colour));
            if (rec->backing_bitmap == nullptr) show_startup_message(5);
        }
        if (s.map_mode == 0 && rec->text_grid == nullptr) {
            rec->text_grid.reset(new (std::nothrow) screen::TextGrid(s.columns, s.rows));
            if (rec->text_grid == nullptr) {
                show_startup_message(2);
            } else {
                rec->text_grid->clear_rows(0, s.rows, s.text_colour, s.text_function & 0xFF);
            }
        }
    }
    // The body starts with the default floating-point rounding and exception modes, whatever
    // start-up left behind.
    std::fesetenv(FE_DFL_ENV);
}

void end_sequence();

}  // namespace

void show_startup_message(int number) {
    static const char* const texts[] = {
        "",
        "メモリが足りません",
        "システムに異常があります",
        "ウィンドウをオープンできません",
        "デバイスコンテキストを作成できません",
        "グラフィックビットマップを作成できません",
        "リソースが見つかりません",
        "フォームデータがありません",
        "メタファイルが作成できません",
    };
    // The bounds match the table's nine entries, 0 to 8; any other number shows nothing.
    if (number < 0 || number > 8) return;
    const std::string text = platform::sjis::from_utf8(texts[number]);
    platform::message_box(core::context().main_window, text, message_caption(), platform::BoxIcon::error,
                          platform::BoxButtons::ok);
}

bool register_window_classes() {
    platform::WindowClass wc;
    wc.name = main_class_name;
    // Asks for double-click messages, which the mouse handling records or uses to end a wait for a
    // key.
    wc.style = platform::class_style::dbl_clks;
    wc.procedure = &main_window_procedure;
    wc.has_icon = true;
    wc.background = platform::rgb(0, 0, 0);
    return platform::register_class(wc);
}

bool create_main_window(platform::Show show) {
    if (!make_devices()) {
        show_startup_message(2);
        free_devices();
        return false;
    }
    const platform::Rect at{platform::use_default, platform::use_default, platform::use_default,
                            platform::use_default};
    const platform::WindowId w =
        platform::create_window(main_class_name, core::context().program_name, main_window_style, at, 0, 0);
    if (w == 0) {
        // Failure code 3 turns into message 1.
        show_startup_message(1);
        free_devices();
        return false;
    }
    WindowRecord* rec = window_record(w);
    const screen::ScreenState& s = *rec->screen;
    // Replaces the default placement: the window goes to the top left corner, with its size taken
    // from the screen state's frame.
    platform::move_window(w, {0, 0, s.frame_rect.right, s.frame_rect.bottom}, true);

    platform::MenuItem copy{menu_copy,
                            "コピー(&Y)"_sjis,
                            false,
                            {{menu_copy_text, "テキスト(&T)"_sjis, false, {}},
                             {menu_copy_picture, "テキスト/グラフィック(&M)"_sjis, false, {}}}};
    platform::set_window_menu(w, {{menu_separator, "", true, {}}, copy});
    // The player's screenshot (F12) is what the window shows, named after the program.
    platform::set_screenshot_source({[] { return core::context().program_name; },
                                     [](platform::WindowId id) -> std::optional<platform::Surface> {
                                         const WindowRecord* r = window_record(id);
                                         // The main window is looked up at each call, so the
                                         // source can be set before context().main_window is; any
                                         // other window gives no picture.
                                         if (id != core::context().main_window || r == nullptr) return {};
                                         return shown_picture(id, *r);
                                     }});

    // Set before the window is shown, so that messages handled during showing and updating already
    // find it as the main window.
    core::context().main_window = w;
    // The start_hidden setting overrides what the caller asked for.
    const platform::Show how = setting(Setting::start_hidden) != 0 ? platform::Show::hide : show;
    if (how == platform::Show::maximized) {
        platform::set_scroll_range(w, platform::ScrollBar::vertical, 0, 0, false);
        platform::set_scroll_range(w, platform::ScrollBar::horizontal, 0, 0, false);
    }
    platform::show_window(w, how);
    platform::update_window(w);
    return true;
}

namespace {
// What a run without hooks is told: nothing; a constant of the process's.
const embed::RunHooks g_no_hooks;

// The run's hooks for as long as it lasts, on every road out of start_program.
struct HooksInstalled {
    // Only the address is kept, so the caller's hooks must outlive the run.
    explicit HooksInstalled(const embed::RunHooks& hooks) { detail::host_run.hooks = &hooks; }
    ~HooksInstalled() { detail::host_run.hooks = nullptr; }
    HooksInstalled(const HooksInstalled&) = delete;
    HooksInstalled& operator=(const HooksInstalled&) = delete;
};
}  // namespace

// Outside a run this gives the empty set, so callers need no null check, only a test of the single
// hook.
const embed::RunHooks& run_hooks() {
    const embed::RunHooks* hooks = detail::host_run.hooks;
    return hooks != nullptr ? *hooks : g_no_hooks;
}

int start_program(ProgramBody body, platform::Show show, const embed::RunHooks& hooks) {
    const HooksInstalled installed(hooks);
    core::set_raise_handler(&handle_raised_error);
    core::context().program_name = program_name_from_path(platform::module_file_name());
    load_settings();
    tell_program_keys();
    // On before the first statement, so a break is accepted without the program having asked for
    // it.
    core::trap(core::break_trap).flags |= core::trap_on;
    core::context().instance = 1;
    if (!register_window_classes()) {
        show_startup_message(3);
        return 0;
    }
    if (!create_main_window(show)) return 0;
    install_crash_filter();

    try {
        prepare_run_state();
        body();
    } catch (const core::ProgramEnd&) {
    }
    // Runs while the end sequence has not yet closed windows or released arrays and strings, so
    // the hook can still look at them.
    if (hooks.before_end_sequence) hooks.before_end_sequence();
    end_sequence();
    remove_crash_filter();
    free_devices();
    return core::context().exit_code;
}

namespace {

// Takes and dispatches what is queued; false when the quit message came.
bool drain_queue() {
    return pump_queue({}, PumpWait::queued, dispatch_step) != PumpEnd::quit;
}

bool is_form_window(platform::WindowId w) {
    // rfind from position 0 tests the start of the name only: "Z1O0WC1" is a form window,
    // "Z1O0CLASS" is not.
    return platform::class_name(w).rfind("Z1O0WC", 0) == 0;
}

// Needs a live main or active window; with neither, nothing is closed. Form windows without an
// owner go first, the main window last.
void close_windows() {
    const platform::WindowId main = core::context().main_window;
    platform::WindowId anchor = platform::is_window(main) ? main : 0;
    if (anchor == 0 && platform::is_window(core::context().active_window))
        anchor = core::context().active_window;
    if (anchor == 0) return;
    for (platform::WindowId w = platform::first_window(); w != 0;) {
        // Fetched before the close is sent, because closing may destroy w and with it the way to
        // its neighbour.
        const platform::WindowId next = platform::next_window(w);
        if (platform::window_owner(w) == 0 && w != main && is_form_window(w))
            platform::send_message(w, platform::msg::close, 1, 0);
        w = next;
    }
    if (!drain_queue()) return;
    // Asked again because the closes and the drain may already have destroyed the main window.
    if (platform::is_window(core::context().main_window)) {
        platform::send_message(core::context().main_window, platform::msg::close, 1, 0);
        drain_queue();
    }
}

// The catch covers only the closing of windows, so the releases below run even when a window
// procedure ends the program once more.
void end_sequence() {
    try {
        close_windows();
    } catch (const core::ProgramEnd&) {
        // An ending from inside the end sequence changes nothing: it goes on from here.
    }
    core::switch_raising_off();
    lang::release_arrays();
    lang::release_strings();
}

}  // namespace

void release_startup() {
    platform::unregister_class(main_class_name);
    free_devices();
}

}  // namespace rt::host

// The window procedure of the runtime's classes: paint, keys, mouse, focus, caret, size, close.
#include <cstring>
#include <new>

#include "core/run_context.h"
#include "host/copy_commands.h"
#include "host/help.h"
#include "host/key_queue.h"
#include "host/keyboard_input.h"
#include "host/main_window.h"
#include "host/mouse_input.h"
#include "host/prologue.h"
#include "host/startup.h"
#include "host/window_record.h"
#include "host/window_view.h"
#include "screen/screen_access.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"
#include "screen/text_output.h"

// The window procedure under its exported name, for windows looked up by name.
extern "C" std::intptr_t exported_main_window_procedure(platform::WindowId w, std::uint32_t kind,
                                                        std::uintptr_t wparam,
                                                        std::intptr_t lparam) __asm__("$PbMainWndProc");
// Takes its symbol name from the declaration above and only forwards, so both entries behave
// alike.
extern "C" std::intptr_t exported_main_window_procedure(platform::WindowId w, std::uint32_t kind,
                                                        std::uintptr_t wparam, std::intptr_t lparam) {
    return rt::host::main_window_procedure(w, kind, wparam, lparam);
}

namespace rt::host {

namespace msg = platform::msg;
using screen::ScreenState;

namespace {

int build_record(platform::WindowId w) {
    auto* rec = new WindowRecord;
    rec->clipboard_format = 1;
    platform::set_window_value(w, reinterpret_cast<std::intptr_t>(static_cast<screen::WindowScreen*>(rec)));

    // The cell is what "." measures in the fixed font; the game's layout needs 8 by 18.
    const auto font = platform::system_fixed_font();
    rec->text_font = font.get();
    platform::Surface probe(1, 1);
    platform::Painter p(probe);
    p.state().font = font;
    const platform::Size cell = p.text_extent(".");
    const int cx = cell.width > 0 ? cell.width : screen::cell_width_px;
    const int cy = cell.height > 0 ? cell.height : screen::cell_height_px;
    rec->screen = std::make_unique<ScreenState>(
        screen::initial_screen_state(screen::text_columns, screen::text_rows, cx, cy));

    // The outer rectangle whose client area is the whole surface, moved to the origin; scroll
    // bars are not part of it. The backends add no frame (a window manager draws its own
    // outside the window), so this is the client size itself: the start size and, through
    // get_min_max_info, the largest size.
    const platform::Rect client{0, 0, screen::text_columns * cx, screen::text_rows * cy};
    platform::Rect frame = platform::adjust_window_rect(client, platform::window_style(w));
    frame = frame.offset(-frame.left, -frame.top);
    ScreenState& s = *rec->screen;
    s.frame_rect = frame;
    rec->back_brush = std::make_unique<platform::Brush>(
        platform::Brush{platform::BrushKind::solid, s.back_rgb, platform::Hatch::horizontal});

    rec->key_queue = std::make_unique<KeyQueue>();
    return 0;
}

// A record that cannot be built fails the creation (-1), so that the start-up tells of it in its
// box; a part already attached is freed with the window.
int on_create(platform::WindowId w) {
    try {
        return build_record(w);
    } catch (const std::bad_alloc&) {
        return -1;
    }
}

// The hook runs while the record is still attached, so it can still look at the window. The record
// is detached before it is deleted, so a later message for this window goes to the default
// procedure instead of reaching freed memory.
void on_destroy(platform::WindowId w) {
    WindowRecord* rec = window_record(w);
    if (rec == nullptr) return;
    if (w == core::context().main_window && run_hooks().before_main_window_destroyed)
        run_hooks().before_main_window_destroyed();
    close_help();
    const bool is_main = w == core::context().main_window;
    platform::set_window_value(w, 0);
    delete rec;
    if (is_main) {
        core::context().main_window = 0;
        // Only the main window ends the message loop; drain_queue reports this quit message as
        // false.
        platform::post_quit_message(0);
    }
}

void on_paint(platform::WindowId w, WindowRecord& rec) {
    platform::begin_paint(w);
    screen::repaint(w);
    const ScreenState& s = *rec.screen;
    // The caret goes back to the cursor position after the repaint, and only while the window has
    // the focus and the cursor is on.
    if (s.map_mode == 0 && s.has_focus && s.cursor_on) {
        screen::place_caret(s);
        platform::show_caret(w);
    }
    platform::end_paint(w);
    rec.scrolled_since_paint = false;
}

// Closing is always allowed: the program has no close-query procedure.
bool may_close() {
    return true;
}

}  // namespace

// Messages pass through fixed stages: create, windows without a record, keys, mouse, then the
// switch. A stage that handles a message returns at once, so a case below sees only what the key
// and mouse handlers left.
std::intptr_t main_window_procedure(platform::WindowId w, std::uint32_t kind, std::uintptr_t wparam,
                                    std::intptr_t lparam) {
    // An answer of -1 makes the window creation fail.
    if (kind == msg::create) return on_create(w) == 0 ? 0 : -1;
    WindowRecord* rec = window_record(w);
    if (rec == nullptr || rec->screen == nullptr)
        return platform::default_window_proc(w, kind, wparam, lparam);
    ScreenState& s = *rec->screen;

    std::intptr_t result = 0;
    if (handle_key_message(w, kind, wparam, lparam, result)) return result;
    if (handle_mouse_message(w, kind, wparam, lparam)) return 0;
    // Left to the default procedure so that the system's own Alt key combinations keep working.
    if (kind == msg::sys_key_down) return platform::default_window_proc(w, kind, wparam, lparam);

    switch (kind) {
        case msg::destroy:
            on_destroy(w);
            // The record is deleted by now, so rec and s must not be used after on_destroy.
            return 0;
        case msg::size: {
            // A minimised window keeps its last view and scroll ranges instead of having them
            // limited to a tiny client area.
            if (wparam != platform::size_type::minimized) update_view(w, *rec);
            return 0;
        }
        case msg::activate:
            // The low word tells whether the window becomes active; the high word carries the
            // minimised state and is masked off.
            if ((wparam & 0xFFFF) != 0) {
                core::context().last_active_window = w;
                core::context().active_window = w;
                platform::set_focus(w);
            } else {
                // last_active_window is left alone, so it still names this window after the focus
                // has gone elsewhere.
                core::context().active_window = 0;
            }
            return platform::default_window_proc(w, kind, wparam, lparam);
        case msg::set_focus:
            s.has_focus = true;
            // The caret exists only between set_focus and kill_focus. It is placed before it is
            // shown, so it does not appear at an old position.
            platform::create_caret(w, {2, s.cell_height});
            if (s.cursor_on) {
                screen::place_caret(s);
                platform::show_caret(w);
            }
            return 0;
        case msg::kill_focus:
            if (s.cursor_on) platform::hide_caret(w);
            s.has_focus = false;
            platform::destroy_caret();
            return 0;
        case msg::paint:
            if (!platform::is_minimized(w)) on_paint(w, *rec);
            return 0;
        case msg::close:
            // A non-zero wparam, as close_windows sends it, skips the question. The default
            // procedure then destroys the window, which leads to on_destroy.
            if (wparam != 0 || may_close()) return platform::default_window_proc(w, kind, wparam, lparam);
            return 0;
        case msg::query_end_session:
            return may_close() ? 1 : 0;
        case msg::erase_background:
            if (rec->back_brush != nullptr) {
                platform::Painter p = platform::window_painter(w);
                p.fill_rect(platform::client_rect(w), *rec->back_brush);
                // A non-zero answer reports the background as already erased.
                return 1;
            }
            return platform::default_window_proc(w, kind, wparam, lparam);
        case msg::get_min_max_info: {
            auto* info = reinterpret_cast<platform::MinMaxInfo*>(lparam);
            // Limits dragging to the full outer size; with another map mode the system's own limit
            // stays.
            if (info != nullptr && s.map_mode == 0)
                info->max_track = {s.frame_rect.width(), s.frame_rect.height()};
            return 0;
        }
        case msg::set_font:
            // The record borrows the font, so the sender must keep it alive while it is set. A
            // non-zero lparam asks for an immediate redraw.
            rec->text_font = reinterpret_cast<const platform::Font*>(wparam);
            if (lparam != 0) {
                platform::invalidate(w, nullptr, true);
                platform::update_window(w);
            }
            return 0;
        case msg::get_font:
            return reinterpret_cast<std::intptr_t>(rec->text_font);
        case msg::compacting:
            show_startup_message(2);
            return 0;
        case msg::help:
            open_help_at_current_error();
            return 0;
        case msg::win_ini_change:
        case msg::dev_mode_change:
            // The default printer's settings belong to the printer devices, never opened here.
            return 0;
        case msg::command:
        case msg::init_menu_popup:
        case msg::mci_notify:
            // Reported to the window's event procedures, of which this program has none.
            return 0;
        case msg::cut:
        case msg::paste:
        case msg::clear:
        case msg::undo:
            return 0;
        case 0x0500:
            return rec->clipboard_format;
        case 0x0501:
            // Other values leave the format unchanged and answer 0.
            if (wparam == 1 || wparam == 2 || wparam == 14) {
                rec->clipboard_format = static_cast<std::int32_t>(wparam);
                return 1;
            }
            return 0;
        case 0x0502:
        case 0x0503:
            return 0;
        case msg::sys_command:
            // Ids of the Copy submenu are taken here; the system's own commands, such as moving
            // and closing, must still reach the default procedure.
            if (wparam == menu_copy_text) {
                copy_text(w, *rec);
                return 0;
            }
            if (wparam == menu_copy_picture) {
                copy_picture(w, *rec);
                return 0;
            }
            return platform::default_window_proc(w, kind, wparam, lparam);
        case msg::copy:
            // With format 14 set neither line applies, and the answer is 0 with nothing copied.
            if (rec->clipboard_format == 1) return copy_text(w, *rec) ? 1 : 0;
            if (rec->clipboard_format == 2) return copy_picture(w, *rec) ? 1 : 0;
            return 0;
        // The low word of wparam is the scroll code and the high word the thumb position:
        // 0x00050004 means code 4 at position 5.
        case msg::h_scroll:
        case msg::v_scroll:
            // Scroll-bar controls (lparam set) belong to forms; the window's own bars move the view.
            if (lparam == 0)
                scroll_view(
                    w, *rec,
                    kind == msg::h_scroll ? platform::ScrollBar::horizontal : platform::ScrollBar::vertical,
                    static_cast<int>(wparam & 0xFFFF), static_cast<int>((wparam >> 16) & 0xFFFF));
            return 0;
        default:
            break;
    }
    // Tested outside the switch because it covers a whole range of kinds.
    if (kind >= msg::ctl_colour_first && kind <= msg::ctl_colour_last) return 0;
    return platform::default_window_proc(w, kind, wparam, lparam);
}

}  // namespace rt::host

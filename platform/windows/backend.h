// The one interface a display implements (Qt, headless or the page), by section: the display,
// input, the clock and the shell; and the native events it reports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/draw/surface.h"
#include "platform/windows/clock.h"
#include "platform/windows/key_help.h"
#include "platform/windows/messages.h"
#include "platform/windows/pause.h"
#include "platform/windows/window_system.h"

namespace platform {

// What the player asks of the display itself; the program never sees it.
enum class DisplayCommand : std::uint8_t { scale_1, scale_2, scale_3, scale_4, toggle_fullscreen };

// What happened at the display, as the backend reports it to the window system.
struct NativeEvent {
    enum class Kind : std::uint8_t {
        key_down,  // key, text (CP932 bytes the key types), alt
        key_up,    // key, alt
        close,     // the close box, Alt+F4 or the window manager's close
        resize,    // size: the new inner size (outer minus frame), scroll bars included
        minimize,
        restore,
        expose,  // the whole client area lost its picture
        focus_in,
        focus_out,
        mouse_move,   // point in client coordinates, buttons
        button_down,  // point, button (0 left, 1 right)
        button_up,
        double_click,
        menu_command,  // command: an entry of the window menu was chosen
        scroll,        // bar, code, position: the user worked a scroll bar
        wheel,         // bar, delta, lines, shift: the mouse wheel turned over the window
        help,          // the Help button of the open message box
        pause,         // the player holds the program and its clock (a menu entry, the runner)
        resume,        // the player lets the program go on
        screenshot,    // the player asks for a picture file of the window
        hold,          // hold: the runtime's own menu or dialog opened, or the window was hidden
        release,       // hold: that menu or dialog closed, or the window shows again
    };
    Kind kind = Kind::expose;
    WindowId window = 0;
    int key = 0;
    std::uint8_t text[4] = {};
    std::uint8_t text_length = 0;
    bool alt = false;
    bool ctrl = false;   // Ctrl held with a key (the player's Ctrl+1..Ctrl+4)
    bool shift = false;  // Shift held with a key (the player's Shift+F10)
    Hold hold = Hold::menu;
    Size size;
    Point point;
    int button = 0;
    std::uint32_t command = 0;
    ScrollBar bar = ScrollBar::vertical;  // scroll: the bar; wheel: vertical, or horizontal for a tilt
    int code = 0;
    int position = 0;
    // wheel: how far, in 1/120 of a notch (as X and Qt count), positive away from the user or
    // to the left; and the lines a notch scrolls on this desktop (0: the usual 3).
    int delta = 0;
    int lines = 0;
};

// Where a backend delivers its events; the window system implements it.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void deliver(const NativeEvent& e) = 0;
};

// What a top-level window looks like to the backend.
struct WindowView {
    WindowId id = 0;
    std::string title;  // CP932
    std::uint32_t style = 0;
    Point position;  // outer top-left on the screen
    Size client;     // client size; scroll bars lie outside it
    Size max_inner;  // largest inner size (client plus showing scroll bars)
    bool visible = false;
    bool minimized = false;
    bool has_icon = false;
    ScrollInfo h_scroll;  // shown when visible()
    ScrollInfo v_scroll;
    bool h_bar_shown = false;
    bool v_bar_shown = false;
    const std::vector<MenuItem>* menu = nullptr;
};

// The display a window system runs on: the Qt window, the headless backend or the page. Every
// call comes from the one program thread, and none calls back into the program except through
// the sink given to the input calls. The calls fall into four sections: the display, input,
// the clock (with the statement counting that drives the virtual one) and the shell.
class Backend {
public:
    Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    virtual ~Backend() = default;

    // ---- Display -------------------------------------------------------------------------
    // Per window, in this order: window_created once, then any number of window_changed,
    // present and caret_changed, then window_destroyed; no call names a window before its
    // window_created or after its window_destroyed.

    // Size that the frame adds around the inner area of a window of `style`: left, top,
    // right, bottom margins. Asked at any time, also before the first window.
    virtual Rect frame_margins(std::uint32_t style) const = 0;
    // Thickness of a scroll bar in pixels.
    virtual int scroll_bar_size() const = 0;

    virtual void window_created(const WindowView& view) = 0;
    // Title, style, position, size, visibility, scroll bars or menu changed.
    virtual void window_changed(const WindowView& view) = 0;
    virtual void window_destroyed(WindowId id) = 0;
    // The picture changed within `damage` (client coordinates); show it. Called at the pump,
    // coalesced, never once per drawing call.
    virtual void present(WindowId id, const Surface& picture, const Rect& damage) = 0;
    // The caret changed (shown, hidden, moved).
    virtual void caret_changed(const Caret& caret) = 0;
    // The player's pause begins (true) or ends; the backend shows it over the picture. Called
    // when the program is held by it, not for the other holds (an open menu or dialog).
    virtual void pause_changed(bool /*paused*/) {}
    // The player's text ENGLISH (UTF-8) of CONTEXT in the display's language: the real window
    // follows the locale; the others keep the English.
    virtual std::string translate(const char* /*context*/, const char* english) const { return english; }
    // A short note for the player, shown for a moment (the title bar of the real window).
    virtual void show_note(WindowId /*id*/, const std::string& /*utf8*/) {}
    // A display command: the scale (1 to 4) or fullscreen; the headless display has neither.
    virtual void display_command(WindowId /*id*/, DisplayCommand /*command*/) {}
    // The running program's own keys, for the display's keys dialog. Called when the program
    // hands them over, before its first statement, and again if it hands over others.
    virtual void program_keys_changed(const std::vector<KeyHelp>& /*keys*/) {}

    // ---- Input -------------------------------------------------------------------------
    // Events reach the window system only through the sink of poll_events, wait_events and
    // message_box, and only from inside those calls, never from inside another call.

    // Delivers the events that are waiting, without blocking. Must be cheap when called
    // often: a backend may skip the native poll when it polled very recently.
    virtual void poll_events(EventSink& sink) = 0;
    // Blocks until an event arrives or max_us passes (never, with wait_forever), and delivers
    // what came, without spinning while it waits.
    virtual void wait_events(EventSink& sink, std::uint64_t max_us) = 0;
    static constexpr std::uint64_t wait_forever = ~std::uint64_t{0};
    // A key as it is now (for the key state of keys whose messages were not taken yet).
    virtual bool key_down_now(int virtual_key) const = 0;
    // The window menu, asked for from the keyboard (the Menu key, Shift+F10): opened below the
    // caret when the window shows it, else at the pointer. The backend reports hold and release
    // of Hold::menu around the time it is open, as for a menu opened by a right click.
    virtual void open_menu(WindowId /*id*/) {}

    // ---- Clock ---------------------------------------------------------------------------
    // The real clock on a display, the virtual one on the headless backend, which the counted
    // statements move.

    virtual LocalTime local_time() = 0;
    virtual std::uint64_t monotonic_us() = 0;
    // Whether monotonic_us() has reached `deadline_us`. A caller asks again and again, mostly
    // of one deadline: a backend whose clock is dear may set an alarm for it and answer from
    // the alarm until it rings.
    virtual bool clock_reached(std::uint64_t deadline_us) { return monotonic_us() >= deadline_us; }
    virtual void sleep_ms(std::uint32_t ms) = 0;
    // Statements run since the last count, told at every pump. The pumps of a quiet program
    // come tens of millions of times a second, so this is a plain add, not a call: each
    // statement adds the weight that count_statements_into set to the total it names.
    void count_statements(std::uint32_t n) { *m_statement_total += m_statement_weight * n; }
    // Asked right after a poll: within how many more statements (counted as count_statements
    // is told them) a poll could first deliver or do anything, so that pumps before then need
    // not poll. 0 (as here): poll at every pump.
    virtual std::uint64_t quiet_statements() { return 0; }
    // A count the backend raises whenever something makes its last quiet_statements answer
    // stale (an event scheduled from outside a poll); read through the pointer at every pump.
    virtual const std::uint64_t* quiet_generation() const {
        static const std::uint64_t never = 0;
        return &never;
    }

    // ---- Shell ---------------------------------------------------------------------------

    virtual void set_clipboard_text(const std::string& utf8) = 0;
    virtual void set_clipboard_image(const Surface& image) = 0;
    // Shows a box and waits for its answer; the sink receives help events meanwhile, and
    // the backend keeps presenting the other windows. May come before any window shows.
    virtual BoxAnswer message_box(WindowId owner, std::string_view text_utf8, std::string_view caption_utf8,
                                  BoxIcon icon, BoxButtons buttons, EventSink& sink) = 0;
    virtual void beep() = 0;
    // The player's screenshot: the picture the window shows, 1:1, and the file name it is to
    // have. True when the display keeps it itself (the page offers it as a download); false,
    // the window system saves it in the pictures folder.
    virtual bool offer_screenshot(WindowId /*id*/, const Surface& /*picture*/, const std::string& /*name*/) {
        return false;
    }
    // The folder the window system saves screenshots in; empty: the user's pictures folder.
    virtual std::string screenshot_folder() const { return {}; }

protected:
    // The clock's statement counting: where count_statements adds, and what a statement adds
    // there (a virtual clock's time a statement, or 1 to count them). Until this is called the
    // counts go nowhere.
    void count_statements_into(std::uint64_t* total, std::uint64_t weight) {
        m_statement_total = total;
        m_statement_weight = weight;
    }

private:
    std::uint64_t m_uncounted = 0;
    std::uint64_t* m_statement_total = &m_uncounted;
    std::uint64_t m_statement_weight = 0;
};

}  // namespace platform

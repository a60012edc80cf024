// The window system the runtime programs against: windows, messages, focus, caret, boxes, clipboard.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/draw/painter.h"
#include "platform/draw/surface.h"
#include "platform/windows/messages.h"

namespace platform {

class Backend;

// Windows are named by small non-zero numbers; 0 is no window.
using WindowId = std::uint32_t;

using WindowProc = std::intptr_t (*)(WindowId window, std::uint32_t message, std::uintptr_t wparam,
                                     std::intptr_t lparam);

struct Message {
    WindowId window = 0;
    std::uint32_t kind = 0;
    std::uintptr_t wparam = 0;
    std::intptr_t lparam = 0;
    // A key-down message carries the CP932 bytes its key types, which translate_message
    // turns into character messages.
    std::uint8_t text[4] = {};
    std::uint8_t text_length = 0;
};

struct WindowClass {
    std::string name;
    std::uint32_t style = 0;
    WindowProc procedure = nullptr;
    bool has_icon = false;          // the class's icon is the program's icon (else the system's)
    std::optional<Rgb> background;  // erased with this colour by the default procedure
};

// The size limits a get_min_max_info message asks the procedure for (its lparam points here).
struct MinMaxInfo {
    Size max_track{1 << 20, 1 << 20};
    Size min_track{0, 0};
};

struct MenuItem {
    std::uint32_t command = 0;
    std::string label;  // CP932; empty for a separator
    bool separator = false;
    std::vector<MenuItem> children;  // a pop-up when not empty
};

enum class ScrollBar : std::uint8_t { horizontal, vertical };

struct ScrollInfo {
    int min = 0;
    int max = 0;
    int pos = 0;
    int page = 0;
    bool visible() const { return max > min; }
};

struct PaintInfo {
    Rect update;  // client coordinates
    bool erase = false;
};

struct Caret {
    WindowId owner = 0;
    Size size;
    Point position;      // client coordinates
    int hide_count = 1;  // shown while 0
    bool visible() const { return owner != 0 && hide_count == 0; }
};

// Initialises the window system on a backend; call once before anything else here. The
// backend outlives every window.
void init_window_system(Backend& backend);
// Destroys every window left and forgets the backend.
void shutdown_window_system();
Backend& backend();
// The backend, or null before init_window_system.
Backend* current_backend();

// Classes.
bool register_class(const WindowClass& wc);
bool unregister_class(std::string_view name);

// Windows. create_window sends create synchronously (lparam: the creation parameter); a
// procedure answering -1 makes creation fail and 0 is returned. A default position or size
// (use_default) gives the backend's choice.
constexpr int use_default = INT32_MIN;
WindowId create_window(std::string_view class_name, std::string_view title, std::uint32_t style, Rect outer,
                       WindowId owner, std::intptr_t create_param);
// Sends destroy to the window, then forgets it and everything attached to it.
bool destroy_window(WindowId w);
bool is_window(WindowId w);
std::string class_name(WindowId w);
WindowId window_owner(WindowId w);
// The top-level windows in z-order (first is topmost): first_window() then next_window().
WindowId first_window();
WindowId next_window(WindowId w);

// The window's one extra value (a pointer-sized word, 0 at creation).
void set_window_value(WindowId w, std::intptr_t value);
std::intptr_t window_value(WindowId w);

std::string window_title(WindowId w);
void set_window_title(WindowId w, std::string_view title);
std::uint32_t window_style(WindowId w);

bool show_window(WindowId w, Show command);
bool is_minimized(WindowId w);
bool is_visible(WindowId w);

// Outer rectangle (frame included) and client rectangle (0, 0, width, height).
Rect window_rect(WindowId w);
Rect client_rect(WindowId w);
// Adds the frame that windows of `style` get around a client rectangle.
Rect adjust_window_rect(const Rect& client, std::uint32_t style);
// Moves and sizes the outer rectangle, honouring the get_min_max_info limits; sends size.
bool move_window(WindowId w, const Rect& outer, bool repaint);

bool enable_window(WindowId w, bool enable);  // returns whether it was disabled before
bool is_enabled(WindowId w);
WindowId set_focus(WindowId w);  // returns the window that had it
WindowId focus_window();
WindowId active_window();

// Painting. The window's picture is a surface of its client size, presented by the backend.
Surface& window_surface(WindowId w);
// The picture of a live window that is not minimised and its client rectangle, as
// window_surface and client_rect give them, in one lookup; no surface otherwise.
struct ClientPicture {
    Surface* surface = nullptr;
    Rect client;
};
ClientPicture client_picture(WindowId id);
// A painter over the window's picture, clipped to the client area.
Painter window_painter(WindowId w);
void invalidate(WindowId w, const Rect* r, bool erase);  // null: the whole client area
void validate(WindowId w);
bool has_update(WindowId w);
// The bounding rectangle of the update region (client coordinates), empty when there is none.
Rect update_rect(WindowId w);
// Sends paint at once if the window has an update region.
void update_window(WindowId w);
// For the paint handler: takes the update region (sending erase_background first when it
// was invalidated with erase) and validates it.
PaintInfo begin_paint(WindowId w);
void end_paint(WindowId w);

// Caret: one per process, as a solid bar drawn over the picture by the backend.
bool create_caret(WindowId w, Size size);
bool destroy_caret();
bool set_caret_position(Point p);
bool show_caret(WindowId w);
bool hide_caret(WindowId w);
const Caret& caret();

// The window's own scroll bars. A bar shows while its range is not empty and the style has it;
// a showing bar takes room from the client area.
void set_scroll_range(WindowId w, ScrollBar bar, int min, int max, bool redraw);
int set_scroll_position(WindowId w, ScrollBar bar, int pos, bool redraw);
ScrollInfo scroll_info(WindowId w, ScrollBar bar);
// Moves the client area's pixels by (dx, dy) and invalidates the strip uncovered.
void scroll_window(WindowId w, int dx, int dy);

// The window menu (right-click, the Menu key): choosing an entry posts sys_command with
// its command in wparam. The platform's own entries (close) follow the window's.
void set_window_menu(WindowId w, std::vector<MenuItem> items);
const std::vector<MenuItem>& window_menu(WindowId w);

// Messages. One queue for the one thread.
bool post_message(WindowId w, std::uint32_t kind, std::uintptr_t wparam, std::intptr_t lparam);
std::intptr_t send_message(WindowId w, std::uint32_t kind, std::uintptr_t wparam, std::intptr_t lparam);
void post_quit_message(int code);
enum class Peek : std::uint8_t { keep, remove };
// Without waiting: posted messages (in the range when min and max are not both 0), then
// quit, then paint of a window with an update region. Native events are taken from the
// backend first when the queue holds nothing.
bool peek_message(Message& m, std::uint32_t min, std::uint32_t max, Peek mode);
// The pump at this statement count when it may do nothing: the queue is empty, no quit is
// posted, no picture has changed since the last present, no paint can be due, no pause is
// asked for, and the backend said at the last full pump that no poll could deliver anything
// before this count (and has not taken that back since). Then it counts the `counted`
// statements run since the last pump, as count_statements does, and returns true; otherwise
// it does nothing and returns false.
bool quiet_pump(std::uint64_t statements, std::uint32_t counted);
// A full pump at this statement count has polled: asks the backend how long it stays quiet.
void pumped(std::uint64_t statements);
// Waits for a message; false when it is quit (m.wparam is the quit code).
bool get_message(Message& m, std::uint32_t min, std::uint32_t max);
// Waits up to max_us for a message to arrive in the queue, without taking it: returns at once
// when one is already there. True when the queue holds a message afterwards.
bool wait_for_message(std::uint64_t max_us);
// Key-down with text: queues its character messages ahead of everything else.
bool translate_message(const Message& m);
std::intptr_t dispatch_message(const Message& m);
// The default handling of the messages the runtime passes on: close destroys the window,
// erase_background fills with the class background, paint validates, sys_command close
// sends close, sys_key_down of F4 with Alt closes.
std::intptr_t default_window_proc(WindowId w, std::uint32_t kind, std::uintptr_t wparam,
                                  std::intptr_t lparam);

// Key state as of the last message taken from the queue: the high bit (0x8000) when down,
// the low bit toggles (Num Lock and Caps Lock).
std::int16_t key_state(int virtual_key);
// The key state now, at the backend.
std::int16_t async_key_state(int virtual_key);

// Shell services.
void set_clipboard_text(std::string_view cp932);  // offered to other programs as UTF-8
void set_clipboard_image(const Surface& image);
BoxAnswer message_box(WindowId owner, std::string_view text, std::string_view caption, BoxIcon icon,
                      BoxButtons buttons);
void beep();

// Presents the pictures that changed since the last call; the queue functions call it.
void present_all();

}  // namespace platform

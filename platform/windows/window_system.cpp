// The window system: its start and end, classes, windows, focus, scroll bars, the window menu,
// the default procedure, the clipboard, message boxes and the beep (the queue, painting, the
// caret and the holds have files of their own).
#include "platform/windows/window_system.h"

#include <algorithm>
#include <cstdio>

#include "platform/base/sjis.h"
#include "platform/windows/backend.h"
#include "platform/windows/pause.h"
#include "platform/windows/screenshot.h"
#include "platform/windows/window_registry.h"

namespace platform {

using detail::find;
using detail::g_state;
using detail::Window;

// Creates, shows, sizes and destroys a program's windows over one backend and the shared g_state.
// This call comes first: it clears the state and binds the backend, which is borrowed and must
// live until shutdown_window_system has destroyed the windows through it. Programs hold ids, not
// pointers; a change typically looks the id up, alters the window, tells the backend through
// notify_changed and then sends the program its message. Such a message can run code that destroys
// the window, so a pointer found before a send is looked up again or left alone after it.
void init_window_system(Backend& b) {
    g_state = detail::State{};
    g_state.backend = &b;
    detail::reset_pause();
    detail::reset_screenshot_source();
}

void shutdown_window_system() {
    // A copy, because destroy_window erases from z_order during the loop. A window that an earlier
    // one's destroy handler already took down is simply refused. The backend must still be bound
    // here, as destroy_window calls it.
    const std::vector<WindowId> windows = g_state.z_order;
    for (WindowId id : windows) destroy_window(id);
    g_state = detail::State{};
    detail::reset_pause();
    detail::reset_screenshot_source();
}

// Only valid between init and shutdown; current_backend() is the one to ask when there may be
// none.
Backend& backend() {
    return *g_state.backend;
}

Backend* current_backend() {
    return g_state.backend;
}

// --- classes ----------------------------------------------------------------------------------

bool register_class(const WindowClass& wc) {
    // Names are compared without regard to ASCII case, so "Main" cannot be registered beside
    // "MAIN".
    if (wc.procedure == nullptr || wc.name.empty() || detail::find_class(wc.name) != nullptr) return false;
    // Each class has its own allocation, so the pointers that windows hold stay good when the list
    // grows.
    g_state.classes.push_back(std::make_unique<WindowClass>(wc));
    return true;
}

bool unregister_class(std::string_view name) {
    const WindowClass* c = detail::find_class(name);
    if (c == nullptr) return false;
    // A class stays while a window of it exists (or waits to be freed).
    for (const auto& slot : g_state.slots) {
        if (slot != nullptr && slot->window_class == c) return false;
    }
    std::erase_if(g_state.classes, [c](const auto& p) { return p.get() == c; });
    return true;
}

// --- windows ----------------------------------------------------------------------------------

WindowId create_window(std::string_view class_name, std::string_view title, std::uint32_t style_bits,
                       Rect outer, WindowId owner, std::intptr_t create_param) {
    const WindowClass* wc = detail::find_class(class_name);
    if (wc == nullptr || g_state.backend == nullptr) return 0;
    if (owner != 0 && find(owner) == nullptr) return 0;

    auto w = std::make_unique<Window>();
    // Slots are never removed, so the third window made has id 3 even when the first is long gone,
    // and 0 stays free to mean no window.
    const WindowId id = static_cast<WindowId>(g_state.slots.size() + 1);
    w->id = id;
    w->window_class = wc;
    w->title = std::string(title);
    // These two bits live in the window's own flags, and window_style adds them back. The window
    // starts hidden; a visible bit is acted on only after create has been handled.
    w->style = style_bits & ~(style::visible | style::disabled);
    w->enabled = (style_bits & style::disabled) == 0;
    w->owner = owner;

    // use_default in the position puts the window at (0, 0); in the size it gets 640 by 480.
    // With only the position defaulted, right and bottom are the width and height.
    const bool default_position = outer.left == use_default || outer.top == use_default;
    const bool default_size = outer.right == use_default || outer.bottom == use_default;
    w->position = default_position ? Point{0, 0} : Point{outer.left, outer.top};
    if (default_size) {
        w->outer = {640, 480};
    } else if (default_position) {
        // Here {use_default, 0, 320, 240} asks for 320 by 240, the same size as {100, 50, 420,
        // 290} with a position given.
        w->outer = {outer.right, outer.bottom};
    } else {
        w->outer = {outer.width(), outer.height()};
    }
    // The window has no slot yet, so its procedure cannot be asked for limits and the default ones
    // apply.
    detail::set_outer_size(*w, w->outer, MinMaxInfo{});

    // Moving the unique_ptr into the slot does not move the window itself, so the reference stays
    // good.
    Window& ref = *w;
    g_state.slots.push_back(std::move(w));
    g_state.z_order.insert(g_state.z_order.begin(), id);
    g_state.backend->window_created(detail::make_view(ref));

    // Sent once the window is findable and the backend knows it, so the handler can already use
    // the id. An answer of -1 refuses the window.
    if (send_message(id, msg::create, 0, create_param) == -1) {
        destroy_window(id);
        return 0;
    }
    // The handler may have destroyed the window and still answered something other than -1.
    if (find(id) == nullptr) return 0;
    if ((style_bits & style::visible) != 0) show_window(id, Show::normal);
    return id;
}

bool destroy_window(WindowId id) {
    Window* w = find(id);
    if (w == nullptr || w->destroying) return false;
    // Set before the message, so a destroy_window from inside the handler returns false instead of
    // starting over. Until dead is set below, the handler can still look the window up.
    w->destroying = true;
    send_message(id, msg::destroy, 0, 0);
    // Not freed meanwhile: only a dead window is freed, and this one is not dead yet.
    if (g_state.focus == id) g_state.focus = 0;
    if (g_state.active == id) g_state.active = 0;
    if (g_state.caret.owner == id) destroy_caret();
    std::erase(g_state.z_order, id);
    // Messages still waiting for this window would otherwise reach an id that no longer exists.
    std::erase_if(g_state.queue, [id](const Message& m) { return m.window == id; });
    g_state.backend->window_destroyed(id);
    w->dead = true;
    w->menu.clear();
    // When the window is destroyed from within its own procedure, calls is above 0 and the object
    // stays until the last of those calls returns.
    detail::release_if_unused(id);
    return true;
}

bool is_window(WindowId w) {
    return find(w) != nullptr;
}

std::string class_name(WindowId id) {
    const Window* w = find(id);
    return w != nullptr ? w->window_class->name : std::string{};
}

WindowId window_owner(WindowId id) {
    const Window* w = find(id);
    return w != nullptr ? w->owner : 0;
}

WindowId first_window() {
    return g_state.z_order.empty() ? 0 : g_state.z_order.front();
}

WindowId next_window(WindowId id) {
    const auto it = std::find(g_state.z_order.begin(), g_state.z_order.end(), id);
    if (it == g_state.z_order.end() || std::next(it) == g_state.z_order.end()) return 0;
    return *std::next(it);
}

void set_window_value(WindowId id, std::intptr_t value) {
    if (Window* w = find(id)) w->value = value;
}

std::intptr_t window_value(WindowId id) {
    const Window* w = find(id);
    return w != nullptr ? w->value : 0;
}

std::string window_title(WindowId id) {
    const Window* w = find(id);
    return w != nullptr ? w->title : std::string{};
}

void set_window_title(WindowId id, std::string_view title) {
    Window* w = find(id);
    if (w == nullptr) return;
    w->title = std::string(title);
    detail::notify_changed(*w);
}

std::uint32_t window_style(WindowId id) {
    const Window* w = find(id);
    if (w == nullptr) return 0;
    // Puts the current flags back into the style: a window created visible and hidden since
    // reports no visible bit.
    return w->style | (w->visible ? style::visible : 0) | (w->enabled ? 0 : style::disabled);
}

bool show_window(WindowId id, Show command) {
    Window* w = find(id);
    if (w == nullptr) return false;
    // The answer is the visibility before the call, not success: showing a hidden window returns
    // false.
    const bool was_visible = w->visible;
    switch (command) {
        case Show::hide:
            if (!w->visible) break;
            w->visible = false;
            detail::notify_changed(*w);
            // Gives up the focus too; nothing here activates another window in its place.
            if (g_state.active == id) detail::deactivate(id);
            break;
        case Show::minimized:
            if (w->visible && w->minimized) break;
            w->visible = true;
            w->minimized = true;
            detail::notify_changed(*w);
            detail::send_size(id);
            break;
        case Show::show:
        case Show::normal:
        case Show::maximized:
        case Show::no_activate: {
            // Show keeps a minimized window minimized; the others restore it.
            const bool restore = command != Show::show && w->minimized;
            // Already on screen with nothing to restore: no size message and no repaint, at most
            // an activation.
            if (w->visible && !restore) {
                if (command != Show::no_activate) detail::activate(id);
                break;
            }
            w->visible = true;
            if (restore) w->minimized = false;
            detail::notify_changed(*w);
            // The size comes before the repaint and the activation, so the program can lay itself
            // out first. Its handler may destroy the window, so only the id is used from here on.
            detail::send_size(id);
            invalidate(id, nullptr, true);
            if (command != Show::no_activate) detail::activate(id);
            break;
        }
    }
    return was_visible;
}

bool is_minimized(WindowId id) {
    const Window* w = find(id);
    return w != nullptr && w->minimized;
}

bool is_visible(WindowId id) {
    const Window* w = find(id);
    return w != nullptr && w->visible;
}

Rect window_rect(WindowId id) {
    const Window* w = find(id);
    if (w == nullptr) return {};
    return {w->position.x, w->position.y, w->position.x + w->outer.width, w->position.y + w->outer.height};
}

Rect client_rect(WindowId id) {
    const Window* w = find(id);
    // w->client keeps the restored size while the window is minimized, so the empty answer has to
    // be given here.
    if (w == nullptr || w->minimized) return {};
    return {0, 0, w->client.width, w->client.height};
}

ClientPicture client_picture(WindowId id) {
    Window* w = find(id);
    if (w == nullptr || w->minimized) return {};
    // Points at the window's own picture, so it must not be kept beyond the window's life.
    return {&w->picture, {0, 0, w->client.width, w->client.height}};
}

// With margins of 4, 24, 4 and 4, a client of {0, 0, 640, 480} becomes {-4, -24, 644, 484}. That
// is 648 by 508 outside, from which set_outer_size gets 640 by 480 back. Scroll bars are not
// allowed for.
Rect adjust_window_rect(const Rect& client, std::uint32_t style_bits) {
    const Rect m = g_state.backend->frame_margins(style_bits);
    return {client.left - m.left, client.top - m.top, client.right + m.right, client.bottom + m.bottom};
}

bool move_window(WindowId id, const Rect& outer, bool repaint) {
    if (find(id) == nullptr) return false;
    const MinMaxInfo limits = detail::query_min_max(id);
    // Asking for the limits ran the procedure, which may have destroyed the window, so the pointer
    // is fetched only now.
    Window* w = find(id);
    if (w == nullptr) return false;
    w->position = {outer.left, outer.top};
    detail::set_outer_size(*w, {outer.width(), outer.height()}, limits);
    detail::notify_changed(*w);
    // A minimized window takes its new size silently; show_window sends it when the window is
    // restored.
    if (!w->minimized) detail::send_size(id);
    // Still true: the move was made before the size handler destroyed the window.
    if (find(id) == nullptr) return true;
    if (repaint) invalidate(id, nullptr, true);
    return true;
}

bool enable_window(WindowId id, bool enable) {
    Window* w = find(id);
    if (w == nullptr) return false;
    const bool was_disabled = !w->enabled;
    // The backend and the program hear only of a real change. The result is the earlier state, so
    // enabling a disabled window returns true.
    if (w->enabled != enable) {
        w->enabled = enable;
        detail::notify_changed(*w);
        send_message(id, msg::enable, enable ? 1 : 0, 0);
    }
    return was_disabled;
}

bool is_enabled(WindowId id) {
    const Window* w = find(id);
    return w != nullptr && w->enabled;
}

// Returns the window that had the focus. A 0 means either that none had it or that the id is not a
// live window.
WindowId set_focus(WindowId id) {
    if (id != 0 && find(id) == nullptr) return 0;
    const WindowId previous = g_state.focus;
    if (previous == id) return previous;
    if (previous != 0 && find(previous) != nullptr) {
        // Sent while g_state.focus still names the window losing it; wparam carries the one about
        // to gain it.
        send_message(previous, msg::kill_focus, id, 0);
    }
    // The kill_focus handler may have destroyed the window meant to take the focus; the focus then
    // stays as that handler left it.
    if (id != 0 && find(id) == nullptr) return previous;
    // Set before the message, so a handler that asks focus_window() finds itself.
    g_state.focus = id;
    if (id != 0) send_message(id, msg::set_focus, previous, 0);
    return previous;
}

WindowId focus_window() {
    return g_state.focus;
}
WindowId active_window() {
    return g_state.active;
}

// --- scroll bars ------------------------------------------------------------------------------

namespace {

ScrollInfo* bar_of(Window& w, ScrollBar bar) {
    return bar == ScrollBar::horizontal ? &w.h_scroll : &w.v_scroll;
}

}  // namespace

void set_scroll_range(WindowId id, ScrollBar bar, int min, int max, bool /*redraw*/) {
    Window* w = find(id);
    if (w == nullptr) return;
    ScrollInfo& info = *bar_of(*w, bar);
    info.min = min;
    // A range given backwards shrinks to its minimum: 5 to 2 becomes 5 to 5. The position follows,
    // so 80 becomes 50 when the range is cut to 0 to 50.
    info.max = std::max(min, max);
    info.pos = std::clamp(info.pos, info.min, info.max);
    // Noted before lay_out_client overwrites them, to tell afterwards whether a bar came or went.
    const bool h_before = w->h_bar_shown;
    const bool v_before = w->v_bar_shown;
    detail::lay_out_client(*w);
    detail::notify_changed(*w);
    // A bar that comes or goes changes the client area.
    if ((h_before != w->h_bar_shown || v_before != w->v_bar_shown) && !w->minimized) detail::send_size(id);
}

int set_scroll_position(WindowId id, ScrollBar bar, int pos, bool /*redraw*/) {
    Window* w = find(id);
    if (w == nullptr) return 0;
    ScrollInfo& info = *bar_of(*w, bar);
    const int previous = info.pos;
    // Out of range positions stop at the ends: 120 in a range of 0 to 100 is stored as 100, and
    // asking for it again tells the backend nothing.
    info.pos = std::clamp(pos, info.min, info.max);
    if (info.pos != previous) detail::notify_changed(*w);
    return previous;
}

ScrollInfo scroll_info(WindowId id, ScrollBar bar) {
    Window* w = find(id);
    return w != nullptr ? *bar_of(*w, bar) : ScrollInfo{};
}

// --- menu -------------------------------------------------------------------------------------

void set_window_menu(WindowId id, std::vector<MenuItem> items) {
    Window* w = find(id);
    if (w == nullptr) return;
    w->menu = std::move(items);
    detail::notify_changed(*w);
}

const std::vector<MenuItem>& window_menu(WindowId id) {
    // Gives the returned reference something to name when there is no window. For a live window it
    // names the window's own list, which set_window_menu replaces and destroy_window clears.
    static const std::vector<MenuItem> none;
    const Window* w = find(id);
    return w != nullptr ? w->menu : none;
}

// --- default procedure ------------------------------------------------------------------------

namespace {

// The context code of a Windows key message: set while Alt is held.
constexpr std::intptr_t alt_bit = std::intptr_t{1} << 29;
// The function keys have consecutive codes, so F4 lies three after F1.
constexpr int vk_f4 = vk::f1 + 3;

}  // namespace

// What a procedure falls back on for messages it does not handle. Others get 0, which for create
// lets the window come into being, as only -1 refuses it.
std::intptr_t default_window_proc(WindowId w, std::uint32_t kind, std::uintptr_t wparam,
                                  std::intptr_t lparam) {
    switch (kind) {
        case msg::close:
            destroy_window(w);
            return 0;
        case msg::erase_background: {
            const Window* win = find(w);
            // 0 says that nothing was erased: a class without a background leaves that to the
            // program.
            if (win == nullptr || !win->window_class->background) return 0;
            Painter p = window_painter(w);
            p.fill_rect(update_rect(w),
                        Brush{BrushKind::solid, *win->window_class->background, Hatch::horizontal});
            return 1;
        }
        case msg::paint:
            begin_paint(w);
            end_paint(w);
            return 0;
        case msg::sys_command:
            // The low four bits of a system command are reserved in Windows, so they are masked
            // off before comparing: 0xF061 is taken as 0xF060.
            switch (wparam & 0xFFF0) {
                case sys_cmd::close:
                    // Goes through the procedure, so a program can ask its user or decline before
                    // the default close destroys the window.
                    send_message(w, msg::close, 0, 0);
                    break;
                case sys_cmd::minimize:
                    show_window(w, Show::minimized);
                    break;
                case sys_cmd::restore:
                    show_window(w, Show::normal);
                    break;
                default:
                    break;
            }
            return 0;
        case msg::sys_key_down:
            if (static_cast<int>(wparam) == vk_f4 && (lparam & alt_bit) != 0) {
                // Posted, not sent, so the key message is finished before the window can go.
                // Alt+F4 runs from here to sys_command, then close, then destroy_window.
                post_message(w, msg::sys_command, sys_cmd::close, 0);
            }
            return 0;
        case msg::query_end_session:
            // Agrees to the end of the session; the 0 of the default case would refuse it.
            return 1;
        default:
            return 0;
    }
}

// --- shell ------------------------------------------------------------------------------------

void set_clipboard_text(std::string_view cp932) {
    // The runtime ends its lines with CR LF; text on this platform's clipboard ends them with LF.
    std::string utf8 = sjis::to_utf8(cp932);
    // Packs the text in place: kept never passes i, so no byte is overwritten before it is read.
    // "a", CR, LF, "b" shrinks from four bytes to three, while a CR without an LF after it stays.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') continue;
        utf8[kept++] = utf8[i];
    }
    utf8.resize(kept);
    g_state.backend->set_clipboard_text(utf8);
}

void set_clipboard_image(const Surface& image) {
    g_state.backend->set_clipboard_image(image);
}

BoxAnswer message_box(WindowId owner, std::string_view text, std::string_view caption, BoxIcon icon,
                      BoxButtons buttons) {
    if (g_state.backend == nullptr) {
        // Without a display the message still reaches the user.
        std::fprintf(stderr, "%s: %s\n", sjis::to_utf8(caption).c_str(), sjis::to_utf8(text).c_str());
        // Nobody can choose here, so the answer is ok whichever buttons were asked for.
        return BoxAnswer::ok;
    }
    // The windows show what was drawn before the box appears.
    present_all();
    // Put back afterwards rather than cleared, so a box opened while another is up leaves the
    // outer one its owner.
    const WindowId previous_owner = g_state.box_owner;
    g_state.box_owner = owner;
    const BoxAnswer answer = g_state.backend->message_box(owner, sjis::to_utf8(text), sjis::to_utf8(caption),
                                                          icon, buttons, g_state.sink);
    g_state.box_owner = previous_owner;
    // The box took the key-ups of the keys released while it was up (the F1 that opened help,
    // say); without them the table would hold those keys down from now on.
    detail::release_keys_released_elsewhere();
    return answer;
}

void beep() {
    if (g_state.backend != nullptr) g_state.backend->beep();
}

}  // namespace platform

// Opens one window on the real display through the platform layer, the way the runtime opens
// its main window: a 640 by 432 client area whose outer top-left corner is the screen's, then
// a message loop until the window is closed. Prints the client size once shown, and each key,
// character, menu command and help message it gets, so that a test driving it from outside can
// check them. The key B shows a message box with OK and Help and prints its answer.
// Exit status 0 when the close ended the loop, 1 without a display.

#include <cstdio>

#include "platform/qt/qt_backend.h"
#include "platform/windows/window_system.h"

namespace {

using namespace platform;

std::intptr_t probe_procedure(WindowId w, std::uint32_t kind, std::uintptr_t wparam, std::intptr_t lparam) {
    switch (kind) {
        case msg::paint: {
            const PaintInfo info = begin_paint(w);
            window_painter(w).fill_rect(info.update, Brush{});
            end_paint(w);
            return 0;
        }
        case msg::key_down:
        case msg::sys_key_down:
            std::printf("key 0x%02X\n", static_cast<unsigned>(wparam));
            std::fflush(stdout);
            break;
        case msg::char_:
        case msg::sys_char:
            std::printf("char %u\n", static_cast<unsigned>(wparam & 0xFF));
            std::fflush(stdout);
            if (kind == msg::char_ && (wparam & 0xFF) == 'b') {
                const BoxAnswer a =
                    message_box(w, "probe", "probe box", BoxIcon::information, BoxButtons::ok_help);
                std::printf("box %s\n", a == BoxAnswer::ok ? "ok" : "closed");
                std::fflush(stdout);
            }
            return 0;
        case msg::sys_command:
            if (wparam == 103) {
                std::printf("command %u\n", static_cast<unsigned>(wparam));
                std::fflush(stdout);
                return 0;
            }
            break;
        case msg::help:
            std::printf("help\n");
            std::fflush(stdout);
            return 0;
        case msg::close:
            destroy_window(w);
            return 0;
        case msg::destroy:
            post_quit_message(0);
            return 0;
        default:
            break;
    }
    return default_window_proc(w, kind, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<Backend> backend = qt::make_backend(argc, argv);
    if (!backend) return 1;
    init_window_system(*backend);

    WindowClass wc;
    wc.name = "Z1O0ProbeClass";
    wc.procedure = probe_procedure;
    wc.background = rgb(0, 0, 0);
    if (!register_class(wc)) return 2;

    constexpr std::uint32_t window_style = style::overlapped_window | style::h_scroll | style::v_scroll;
    const WindowId w = create_window(wc.name, "qt_window_probe", window_style,
                                     {use_default, use_default, use_default, use_default}, 0, 0);
    if (w == 0) return 2;
    set_window_menu(w, {MenuItem{100, "", true, {}}, MenuItem{103, "text", false, {}}});
    Rect outer = adjust_window_rect({0, 0, 640, 432}, window_style);
    outer = outer.offset(-outer.left, -outer.top);
    move_window(w, outer, true);
    show_window(w, Show::normal);
    update_window(w);

    const Rect client = client_rect(w);
    std::printf("client %dx%d\n", client.width(), client.height());
    std::fflush(stdout);

    Message m;
    while (get_message(m, 0, 0)) {
        translate_message(m);
        dispatch_message(m);
    }
    shutdown_window_system();
    return static_cast<int>(m.wparam);
}

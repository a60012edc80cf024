// The per-window record of every "Z1O0CLASS" window.
#pragma once

#include <cstdint>
#include <memory>

#include "host/key_queue.h"
#include "host/mouse_input.h"
#include "screen/window_screen.h"

namespace rt::host {

// The record every "Z1O0CLASS" window owns, attached through its one extra value: the drawing
// part, then what the window procedure keeps of the keyboard, the mouse and the clipboard.
struct WindowRecord : screen::WindowScreen {
    std::int32_t clipboard_format = 0;  // 1 text, 2 bitmap, 14 enhanced metafile
    std::unique_ptr<KeyQueue> key_queue;
    MouseRecord mouse;
};

// The record of a runtime window, or null when the window is gone or is not one.
inline WindowRecord* window_record(platform::WindowId w) {
    return static_cast<WindowRecord*>(screen::window_screen(w));
}

}  // namespace rt::host

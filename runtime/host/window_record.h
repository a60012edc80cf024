// The per-window record of every "Z1O0CLASS" window.
#pragma once

#include <cstdint>
#include <memory>

#include "host/mouse_input.h"
#include "platform/font.h"
#include "platform/painter.h"
#include "platform/surface.h"
#include "platform/window_system.h"

namespace rt::screen {
struct ScreenState;
class TextGrid;
}  // namespace rt::screen

namespace rt::host {

struct KeyQueue;

// The record every "Z1O0CLASS" window owns, attached through its one extra value. It owns the
// screen state, the backing bitmap, the background brush, the text grid and the key queue;
// none refers to another, so the order they are freed in does not matter.
struct WindowRecord {
    WindowRecord();
    ~WindowRecord();
    WindowRecord(const WindowRecord&) = delete;
    WindowRecord& operator=(const WindowRecord&) = delete;

    std::int32_t kind = 0;  // 256: destroying it ends the message loop with quit_code
    std::unique_ptr<screen::ScreenState> screen;
    std::unique_ptr<platform::Surface> backing_bitmap;
    const platform::Font* text_font = nullptr;  // not owned
    std::unique_ptr<platform::Brush> back_brush;
    std::int32_t clipboard_format = 0;  // 1 text, 2 bitmap, 14 enhanced metafile
    std::unique_ptr<screen::TextGrid> text_grid;
    std::unique_ptr<KeyQueue> key_queue;
    bool scrolled_since_paint = false;
    std::int32_t quit_code = 0;
    // What the window procedure records of the mouse.
    MouseRecord mouse;
};

// The record of a runtime window, or null when the window is gone or is not one.
WindowRecord* window_record(platform::WindowId w);

}  // namespace rt::host

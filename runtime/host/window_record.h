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

// The record every "Z1O0CLASS" window owns, attached through its one extra value. Twenty
// fields in their order; pointers are native, so the record's size follows them.
struct WindowRecord {
    std::int32_t kind = 0;  // 256: destroying it ends the message loop with quit_code
    screen::ScreenState* screen = nullptr;
    platform::Surface* backing_bitmap = nullptr;
    void* metafile_recorder = nullptr;
    const platform::Font* text_font = nullptr;
    platform::Brush* back_brush = nullptr;
    void* screen_palette = nullptr;  // only on palette displays, which we never have
    std::intptr_t mouse_cursor = 0;
    std::int32_t clipboard_format = 0;  // 1 text, 2 bitmap, 14 enhanced metafile
    screen::TextGrid* text_grid = nullptr;
    KeyQueue* key_queue = nullptr;
    std::int32_t scrolled_since_paint = 0;
    void* accelerators = nullptr;
    void* child_controls = nullptr;
    void* menu_items = nullptr;
    void* control_procedures = nullptr;
    void* menu_procedures = nullptr;
    std::int32_t quit_code = 0;
    std::int32_t unused[2] = {};
    // Past the twenty: what the window procedure records of the mouse.
    MouseRecord mouse;
};

constexpr int standard_arrow_cursor = 32512;

// The record of a runtime window, or null when the window is gone or is not one.
WindowRecord* window_record(platform::WindowId w);

}  // namespace rt::host

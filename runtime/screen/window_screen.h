// What a runtime window keeps for drawing: its screen state, backing bitmap, brush, text grid.
#pragma once

#include <memory>

#include "platform/draw/painter.h"
#include "platform/draw/surface.h"
#include "platform/fonts/font.h"
#include "platform/windows/window_system.h"

namespace rt::screen {

struct ScreenState;
class TextGrid;

// The drawing part of a runtime window's record; the host's record extends it. It owns its
// parts, none of which refers to another, so the order they are freed in does not matter.
struct WindowScreen {
    WindowScreen();
    ~WindowScreen();
    WindowScreen(const WindowScreen&) = delete;
    WindowScreen& operator=(const WindowScreen&) = delete;

    std::unique_ptr<ScreenState> screen;
    std::unique_ptr<platform::Surface> backing_bitmap;
    const platform::Font* text_font = nullptr;  // not owned
    std::unique_ptr<platform::Brush> back_brush;
    std::unique_ptr<TextGrid> text_grid;
    bool scrolled_since_paint = false;
};

// The drawing part of a runtime window, or null when the window is gone or is not one. The
// window's one extra value points at it.
inline WindowScreen* window_screen(platform::WindowId w) {
    return reinterpret_cast<WindowScreen*>(platform::window_value(w));
}

}  // namespace rt::screen

// The mouse part of the window procedure: what each button did and where.
#pragma once

#include <cstdint>

#include "platform/windows/window_system.h"

namespace rt::host {

enum class MouseButton : int { left = 0, right = 1 };

// One button as the window procedure saw it: held or not, where it was last pressed,
// released or double-clicked, where the mouse was last dragged with it held, and how often
// each happened.
struct ButtonRecord {
    bool down = false;
    platform::Point at;
    platform::Point drag;
    std::uint32_t presses = 0;
    std::uint32_t releases = 0;
    std::uint32_t double_clicks = 0;
};

// The mouse over a runtime window, in client pixels (y counted from the bottom when the
// vertical axis counts upward). Nothing of this program reads it; its traps stay off.
struct MouseRecord {
    platform::Point position;
    ButtonRecord buttons[2];

    ButtonRecord& button(MouseButton b) { return buttons[static_cast<int>(b)]; }
    const ButtonRecord& button(MouseButton b) const { return buttons[static_cast<int>(b)]; }
};

// Records a mouse message of a runtime window and sets its trap pending (14 moved, 15 and 16
// left pressed and released, 17 and 18 right, 19 and 20 double-clicks). Returns true when the
// message was one of the mouse messages handled here; their answer is always 0. The left
// button takes the focus to the window; a double-click during a wait for a key ends the wait
// and is not recorded.
bool handle_mouse_message(platform::WindowId w, std::uint32_t kind, std::uintptr_t wparam,
                          std::intptr_t lparam);

}  // namespace rt::host

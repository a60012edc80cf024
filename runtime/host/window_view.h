// Scroll bars and the scrolled view of a window smaller than its full size.
#pragma once

#include <cstdint>

#include "platform/windows/window_system.h"

namespace rt::host {

struct WindowRecord;

// After a size change of a window that is not minimised: takes the client rectangle again,
// shows a scroll bar for each direction in which the window is smaller than its full size by
// more than one cell (its range 0 to cells in the grid − cells that fit − 1), limits the view
// to the ranges and redraws the window entirely.
void update_view(platform::WindowId w, WindowRecord& rec);

// A request from one of the window's own scroll bars: moves the view by a cell, a page of
// visible cells or to the released thumb, and scrolls the picture.
void scroll_view(platform::WindowId w, WindowRecord& rec, platform::ScrollBar bar, int code, int position);

}  // namespace rt::host

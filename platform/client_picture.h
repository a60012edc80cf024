// What the console's text paths ask of the window system, each in one call: a window's picture
// and client area together, and the caret moved only where it moves.
#pragma once

#include "platform/geometry.h"
#include "platform/surface.h"
#include "platform/window_system.h"

namespace platform {

// The picture of a live window that is not minimised and its client rectangle, as
// window_surface and client_rect give them, in one lookup; no surface otherwise.
struct ClientPicture {
    Surface* surface = nullptr;
    Rect client;
};
ClientPicture client_picture(WindowId id);

// set_caret_position for a caret that is not there already; false, telling the backend
// nothing, when there is no caret or it stands at `p`.
bool move_caret(Point p);

}  // namespace platform

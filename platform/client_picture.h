// A window's picture and client area found together, for the text paths that need both.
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

}  // namespace platform

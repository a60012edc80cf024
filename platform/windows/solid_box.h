// Filled boxes of one colour straight into a window's picture and its backing bitmap.
#pragma once

#include "platform/base/geometry.h"
#include "platform/draw/surface.h"
#include "platform/windows/window_system.h"

namespace platform {

// What a painter on the window (clipped to the client and to `clip` shifted by -`scroll`,
// origin -`scroll`) and one on `bitmap` (clipped to `clip`) paint for draw_rectangle(`box`)
// with a solid one-pixel pen and a solid brush both of `colour` through the copy operation:
// the pixels of `box` inside the clips take the colour and that part of each surface becomes
// its damage. The window takes nothing while it is minimised or gone; `bitmap` may be null.
// Boxes of the same size on both surfaces are filled in one row loop.
void fill_solid_box_pair(WindowId window, Point scroll, Surface* bitmap, const Rect& box, const Rect& clip,
                         Rgb colour);

}  // namespace platform

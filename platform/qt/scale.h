// Whole-number enlargement of a picture, nearest neighbour, for the player's window scale.
#pragma once

#include "platform/base/geometry.h"
#include "platform/draw/surface.h"

namespace platform {

constexpr int max_display_scale = 4;

// Copies `area` of `source` into `target` enlarged `scale` times (1 or more): every source
// pixel becomes an exact scale-by-scale block. A target whose size is not the source's times
// the scale is resized to it first and then filled whole.
void scale_nearest(const Surface& source, const Rect& area, int scale, Surface& target);

// The largest whole scale at which `client` fits into `room`, with no cap (fullscreen takes
// the whole screen: 5 on a 3840 by 2160 one); 1 when even that does not fit.
int largest_fitting_scale(Size client, Size room);

// The scale of a first start, when the player has chosen none: the largest, 1 to
// max_display_scale, at which the window (`client` times the scale, plus `frame`) fits into
// two thirds of the screen's available `room` each way, so that a large screen does not open
// a tiny window; 1 when none does.
int start_scale(Size client, Size frame, Size room);

}  // namespace platform

// Shared pieces of the graphic statements: text colour folding, clearing, pens and brushes.
#pragma once

#include "screen/screen_access.h"
#include "screen/screen_state.h"

namespace rt::screen {

// Folds `text_colour` with `text_function`: updates the function (a colour above 7 sets the
// reverse bit with the 0x8000 mark, a colour of 7 or less drops a marked reverse again) and
// gives the index into `text_palette`.
int fold_text_colour(ScreenState& s);

// Clears the graphics layer: a new background brush of `back_rgb` fills the view rectangle on
// the window (without the scroll offset) and in the backing bitmap.
void clear_graphics(const Target& t, const ScreenState& s);

// The pen style of a pen style number: 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot,
// 5 none, anything else solid.
platform::PenStyle pen_style_of(int style);
// The brush of a fill style in `colour`: 0 solid, 1 hollow, 2..7 hatches, anything else solid.
platform::Brush fill_brush_of(int fill_style, platform::Rgb colour);

// Whether LINE takes its direct paths (true): the points of a world whose units are the view's
// pixels without the general mapping, and a solid filled box straight into the surfaces rather
// than through the painters like every other shape. A test turns them off to hold the two
// against each other. A switch of the process's, not of a run: no reset touches it.
extern bool line_direct_paths;

}  // namespace rt::screen

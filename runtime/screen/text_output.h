// Text output on the screen: the caret, clearing rows, advancing the cursor.
#pragma once

#include "screen/screen_access.h"
#include "screen/screen_state.h"

namespace rt::screen {

// The caret is a 2-pixel bar at the cursor while the window has the focus. Cursor moves and
// text output take it away for their duration and put it back at the new cursor; whether it
// shows does not change.
void take_caret_away(const Target& t, const ScreenState& s);
void put_caret_back(const Target& t, const ScreenState& s);
// The top-left pixel of the cursor's cell in the window: where the caret stands and where the
// next character is drawn.
inline platform::Point cursor_pixel(const ScreenState& s) {
    return {(s.cursor_col - s.view_col) * s.cell_width, (s.cursor_row - s.view_row) * s.cell_height};
}
// Moves the caret to the text cursor's cell in the view; it neither shows nor hides it. Inline,
// so that a statement that has just set the cursor hands it on without reading it back.
inline void place_caret(const ScreenState& s) {
    platform::set_caret_position(cursor_pixel(s));
}

// Clears `count` text rows from `first`: on the window (unless minimised) the cells show the
// graphics layer again, or bars of the text colour under a reversed function; in the grid
// blanks in the current colour and function.
void clear_text_rows(const Target& t, const ScreenState& s, int first, int count);

// Moves the cursor `n` columns on; past the last column it goes to column 0 of the next row,
// and leaving the row's region (above, inside or below the scrolling region) scrolls the
// region up one row or clears the rows outside it.
void advance_cursor(const Target& t, ScreenState& s, int n);

}  // namespace rt::screen

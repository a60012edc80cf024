// The screen state of a new window.
#include "screen/screen_state.h"

namespace rt::screen {

// Sizes the text grid, surface, view and world window from the cell counts, one world unit per
// view pixel.
ScreenState initial_screen_state(int columns, int rows, int cell_width, int cell_height) {
    ScreenState s;
    s.columns = columns;
    s.rows = rows;
    s.print_width = columns;
    s.scroll_lines = rows;
    s.cell_width = cell_width;
    s.cell_height = cell_height;
    // Computed from the fields stored above: 80 by 24 cells of 8 by 18 give 640 by 432.
    const int w = s.surface_width();
    const int h = s.surface_height();
    s.surface_rect = {0, 0, w, h};
    s.view_right = w - 1;
    s.view_top = 0;
    s.view_left = 0;
    s.view_bottom = h - 1;
    s.world_x1 = 0.0f;
    s.world_y2 = static_cast<float>(h - 1);
    s.world_x2 = static_cast<float>(w - 1);
    s.world_y1 = 0.0f;
    return s;
}

}  // namespace rt::screen

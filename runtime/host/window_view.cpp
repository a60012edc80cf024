// The window's view of the text grid: its scroll bars and scrolling after a size change.
#include "host/window_view.h"

#include <algorithm>

#include "host/window_record.h"
#include "platform/windows/messages.h"
#include "screen/screen_state.h"

namespace rt::host {

namespace {

// One scrolling direction in numbers, so that update_view can treat width and height with the same
// code. Sizes are in pixels, cells and the view in grid cells.
struct Axis {
    platform::ScrollBar bar;
    std::uint32_t style_bit;
    int full;    // outer size at the start
    int outer;   // outer size now
    int client;  // client size now
    int cell;
    int cells;  // cells in the grid
    // Points at view_col or view_row of the screen state, so limiting it changes the window's real
    // view.
    std::int32_t* view;
};

// The highest view position, or 0 when at most one cell is missing. With 24 rows of 18 pixels (432
// in full), a height of 415 lacks 17 and gives 0; a height of 200 fits 11 rows and gives 24 - 11 -
// 1 = 12.
int range_max(const Axis& a) {
    if (a.full - a.outer <= a.cell) return 0;
    const int fit = a.client / a.cell;
    // The lower limit of 1 keeps the range from collapsing to 0 once the size test has asked for a
    // bar.
    return std::max(1, a.cells - fit - 1);
}

}  // namespace

void update_view(platform::WindowId w, WindowRecord& rec) {
    screen::ScreenState& s = *rec.screen;
    const platform::Rect outer = platform::window_rect(w);
    const std::uint32_t style = platform::window_style(w);
    Axis axes[] = {
        {platform::ScrollBar::horizontal, platform::style::h_scroll, s.frame_rect.width(), outer.width(), 0,
         s.cell_width, s.columns, &s.view_col},
        {platform::ScrollBar::vertical, platform::style::v_scroll, s.frame_rect.height(), outer.height(), 0,
         s.cell_height, s.rows, &s.view_row},
    };
    // Showing a bar takes room from the client area, so the ranges are set from the client
    // size left once both bars are decided.
    for (int pass = 0; pass < 2; ++pass) {
        const platform::Rect c = platform::client_rect(w);
        axes[0].client = c.width();
        axes[1].client = c.height();
        for (Axis& a : axes) {
            if ((style & a.style_bit) == 0) continue;
            const int max = range_max(a);
            platform::set_scroll_range(w, a.bar, 0, max, true);
            *a.view = std::clamp(*a.view, 0, max);
            // The view is limited first, so the thumb and the stored view agree: a view of 12
            // becomes 1 when the range shrinks to 1.
            platform::set_scroll_position(w, a.bar, *a.view, true);
        }
    }
    s.client_rect = platform::client_rect(w);
    platform::invalidate(w, nullptr, true);
}

void scroll_view(platform::WindowId w, WindowRecord& rec, platform::ScrollBar bar, int code, int position) {
    screen::ScreenState& s = *rec.screen;
    const bool horizontal = bar == platform::ScrollBar::horizontal;
    const platform::ScrollInfo info = platform::scroll_info(w, bar);
    const platform::Rect c = platform::client_rect(w);
    const int cell = horizontal ? s.cell_width : s.cell_height;
    // At least one cell, so that paging still moves in a client area smaller than a cell.
    const int page = std::max(1, (horizontal ? c.width() : c.height()) / cell);
    std::int32_t& view = horizontal ? s.view_col : s.view_row;
    int target = view;
    switch (code) {
        case platform::scroll_code::line_up:
            target = view - 1;
            break;
        case platform::scroll_code::line_down:
            target = view + 1;
            break;
        case platform::scroll_code::page_up:
            target = view - page;
            break;
        case platform::scroll_code::page_down:
            target = view + page;
            break;
        case platform::scroll_code::thumb_position:
            target = position;
            break;
        case platform::scroll_code::top:
            target = info.min;
            break;
        case platform::scroll_code::bottom:
            target = info.max;
            break;
        default:
            return;  // dragging the thumb itself does nothing
    }
    // The range is the one update_view set. A line up at position 0 asks for -1, comes back as 0
    // and ends at the next test without scrolling.
    target = std::clamp(target, info.min, info.max);
    if (target == view) return;
    // Taken before the view is overwritten. Going from row 3 to 5 gives -2, which at 18 pixels a
    // row shifts the picture by -36, upwards.
    const int delta_cells = view - target;
    view = target;
    platform::set_scroll_position(w, bar, view, true);
    if (horizontal)
        platform::scroll_window(w, delta_cells * cell, 0);
    else
        platform::scroll_window(w, 0, delta_cells * cell);
    platform::update_window(w);
}

}  // namespace rt::host

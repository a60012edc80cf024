// CLS, the clearing of text rows and of the graphics layer.

#include <algorithm>
#include <string>
#include <string_view>

#include "core/raise.h"
#include "screen.h"
#include "screen/graphic_statements.h"
#include "screen/text_grid.h"
#include "screen/text_output.h"

namespace rt::screen {

namespace {

// As LOCATE moves it: the caret follows, and the state is stored at once.
void move_cursor(const Target& t, ScreenState& s, int column, int row) {
    // The caret is hidden at its old cell before the cursor changes, and placed again from the new
    // one. The state here is the caller's working copy, and cls stores it again only outside pixel
    // mode, so without this store the new position would be lost.
    take_caret_away(t, s);
    s.cursor_col = column;
    s.cursor_row = row;
    store_screen_state(t, s);
    put_caret_back(t, s);
}

}  // namespace

void clear_text_rows(const Target& t, const ScreenState& s, int first, int count) {
    if (count <= 0) return;
    if (!platform::is_minimized(t.window)) {
        // The bottom edge is exclusive: first 2 and count 3 with cells 16 high cover pixels 32 to
        // 79.
        const platform::Rect band{0, first * s.cell_height, s.client_rect.right,
                                  (first + count) * s.cell_height};
        restore_cells(t, s, band);
        // Taking the low byte drops the reverse mark, so a folded 0x8001 counts as function 1.
        const int f = s.text_function & 0xFF;
        // Transparent blanks leave no pixels; only a reversed function draws its bars.
        if (f == 1 || f == 5) {
            if (auto p = open_text_target(t, s)) {
                static const std::string blanks(TextGrid::plane_size, ' ');
                // The row is a view into one shared run of blanks, so its length is capped at what
                // that run holds.
                const std::string_view blank_row(
                    blanks.data(), static_cast<std::size_t>(std::min(s.columns, TextGrid::plane_size)));
                for (int row = first; row < first + count; ++row)
                    p->draw_text({0, row * s.cell_height}, blank_row);
            }
        }
    }
    // The grid is cleared for a minimised window too, or it would keep text that the statement
    // removed.
    if (t.record->text_grid != nullptr)
        t.record->text_grid->clear_rows(first, count, s.text_colour, s.text_function & ~function_mark);
}

void clear_graphics(const Target& t, const ScreenState& s) {
    WindowScreen& rec = *t.record;
    rec.back_brush = std::make_unique<platform::Brush>(
        platform::Brush{platform::BrushKind::solid, s.back_rgb, platform::Hatch::horizontal});
    // The view's right and bottom are its last pixels, hence the added one: a right of 639 gives
    // an edge of 640.
    const platform::Rect view{s.view_left, s.view_top, s.view_right + 1, s.view_bottom + 1};
    if (!platform::is_minimized(t.window))
        platform::window_painter(t.window).fill_rect(view, *rec.back_brush);
    if (rec.backing_bitmap != nullptr)
        platform::Painter(*rec.backing_bitmap).fill_rect(view, *rec.back_brush);
}

}  // namespace rt::screen

namespace rt {

using core::Error;
using core::Operation;
using core::raise_error;
using core::site;

void cls(std::uint32_t object, std::uint16_t mode) {
    if (mode > 5) {
        raise_error(Error::illegal_function_call, site(Operation::cls, 1));
        return;
    }
    const auto t = screen::resolve_object(
        object, screen::accepts_window | screen::accepts_picture | screen::accepts_printer, Operation::cls);
    if (!t) return;
    auto s = screen::load_screen_state(*t, Operation::cls);
    if (!s) return;
    // Outside pixel mode only mode 0 passes; the others are refused before the cursor moves or
    // anything is cleared.
    if (s->map_mode != 0 && mode != 0) {
        raise_error(Error::not_pixel_mapping, site(Operation::cls, 2));
        return;
    }

    const int top = s->scroll_top;
    const int lines = s->scroll_lines;
    // With 25 rows and a region of 20 lines from row 2, 3 rows remain below, starting at row 22.
    const int below = s->rows - top - lines;
    switch (mode) {
        case 0:
            screen::move_cursor(*t, *s, 0, top);
            if (s->map_mode == 0) screen::clear_text_rows(*t, *s, 0, s->rows);
            screen::clear_graphics(*t, *s);
            break;
        case 1:
            // An empty region ends the statement with the cursor where it was; modes 2 and 3 do
            // the same.
            if (lines == 0) break;
            screen::move_cursor(*t, *s, 0, top);
            screen::clear_text_rows(*t, *s, top, lines);
            break;
        case 2:
            if (top == 0) break;
            screen::move_cursor(*t, *s, 0, 0);
            screen::clear_text_rows(*t, *s, 0, top);
            break;
        case 3:
            if (below <= 0) break;
            screen::move_cursor(*t, *s, 0, top + lines);
            screen::clear_text_rows(*t, *s, top + lines, below);
            break;
        case 4:
            // Although every row is cleared, the cursor goes to the top of the scrolling region,
            // not to row 0.
            screen::move_cursor(*t, *s, 0, top);
            screen::clear_text_rows(*t, *s, 0, s->rows);
            break;
        case 5:
            screen::clear_graphics(*t, *s);
            // The text comes back over the cleared graphics.
            platform::invalidate(t->window, nullptr, false);
            platform::update_window(t->window);
            break;
        default:
            break;
    }
    // Only mode 0 gets here outside pixel mode. Its cursor move stored the state before the last
    // point was reset, so a second store is needed.
    if (s->map_mode != 0) {
        s->last_x = 0.0f;
        s->last_y = 0.0f;
        screen::store_screen_state(*t, *s);
    }
}

}  // namespace rt

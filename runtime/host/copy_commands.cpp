// The system menu's copy commands: the screen's text and picture to the clipboard.
#include "host/copy_commands.h"

#include <algorithm>

#include "core/run_context.h"
#include "host/settings.h"
#include "host/window_record.h"
#include "platform/base/sjis.h"
#include "platform/draw/painter.h"
#include "screen/screen_access.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"

namespace rt::host {

namespace {

// The message arrives as UTF-8 and is converted to Shift-JIS before it goes to the message box.
void copy_failed(const char* utf8) {
    platform::WindowId owner = core::context().last_active_window;
    // The last active window may be gone by now; the box then gets 0 as its owner instead of a
    // stale number.
    if (!platform::is_window(owner)) owner = 0;
    platform::message_box(owner, platform::sjis::from_utf8(utf8), message_caption(), platform::BoxIcon::error,
                          platform::BoxButtons::ok);
}

}  // namespace

std::string screen_text(const WindowRecord& rec) {
    std::string out;
    if (rec.text_grid == nullptr || rec.screen == nullptr) return out;
    const screen::TextGrid& grid = *rec.text_grid;
    // The screen's columns are the program's to set; the grid's rows are no wider than the grid.
    const int columns = std::clamp(rec.screen->columns, 0, grid.columns());
    // An upper bound, so that appending does not reallocate: each row gives at most its columns
    // plus CR LF, so 25 rows of 80 columns reserve 25 * 82 + 2 = 2052 bytes.
    out.reserve(static_cast<std::size_t>(grid.rows() * (columns + 2) + 2));
    for (int r = 0; r < grid.rows(); ++r) {
        const auto* row = reinterpret_cast<const char*>(grid.row(r));
        int end = columns;
        while (end > 0 && row[end - 1] == ' ') --end;
        // Only the space byte counts as blank; a row holding any other byte keeps its leading and
        // inner spaces.
        if (end == 0) continue;
        out.append(row, static_cast<std::size_t>(end));
        out += "\r\n";
    }
    return out;
}

// Starts from the layers of screen_picture and lays the window's own pixels over them; without a
// screen, or when minimised, the layers alone are the result.
platform::Surface shown_picture(platform::WindowId w, const WindowRecord& rec) {
    platform::Surface picture = screen_picture(rec);
    if (rec.screen == nullptr || platform::is_minimized(w)) return picture;
    const screen::ScreenState& s = *rec.screen;
    const platform::Surface& shown = platform::window_surface(w);
    // The view position in pixels: with view_col 2 and cells 8 wide, dx is 16, so the client's
    // pixel column 0 lands on the picture's column 16.
    const int dx = s.view_col * s.cell_width;
    const int dy = s.view_row * s.cell_height;
    const platform::Rect visible =
        platform::client_rect(w).intersect(shown.bounds()).offset(dx, dy).intersect(picture.bounds());
    // `visible` is in picture coordinates, clipped to both surfaces; taking dx and dy off again
    // gives the matching corner in the window.
    platform::Painter(picture).copy_from(shown, visible, {visible.left - dx, visible.top - dy});
    return picture;
}

// A grid of blanks only still succeeds and puts an empty text on the clipboard.
bool copy_text(platform::WindowId, const WindowRecord& rec) {
    if (rec.text_grid == nullptr) {
        copy_failed("システムに異常があります");
        return false;
    }
    platform::set_clipboard_text(screen_text(rec));
    return true;
}

platform::Surface screen_picture(const WindowRecord& rec) {
    if (rec.screen == nullptr) return {};
    // The layers drawn as for a window at its full size showing the grid from its first cell.
    screen::ScreenState whole_view = *rec.screen;
    // Changed in the copy only, so the window's real view position stays as it was.
    whole_view.view_col = 0;
    whole_view.view_row = 0;
    platform::Surface image =
        rec.backing_bitmap != nullptr
            ? platform::Surface(rec.backing_bitmap->width(), rec.backing_bitmap->height())
            : platform::Surface(whole_view.surface_width(), whole_view.surface_height());
    platform::Painter p(image);
    screen::draw_layers(p, whole_view, rec.backing_bitmap.get(), rec.text_grid.get(), image.bounds());
    return image;
}

// Stricter than screen_picture, which can also draw without a bitmap: here a missing one is a
// failure and the clipboard is left alone.
bool copy_picture(platform::WindowId, const WindowRecord& rec) {
    if (rec.backing_bitmap == nullptr || rec.screen == nullptr) {
        copy_failed("システムに異常があります");
        return false;
    }
    platform::set_clipboard_image(screen_picture(rec));
    return true;
}

}  // namespace rt::host

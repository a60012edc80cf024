// The door for tools and tests: running a program body, resetting, capturing the screen.
#include "embed.h"

#include "core/run_context.h"
#include "host/copy_commands.h"
#include "host/startup.h"
#include "host/window_record.h"
#include "platform/painter.h"
#include "screen/grid_text.h"
#include "screen/screen_state.h"

namespace rt::embed {

namespace {

// The window's picture at full size: its own pixels where its client shows the grid (what the
// program drew there, which may differ from the layers until a repaint), and elsewhere (beyond
// a shrunk client, or all of a minimised window) what a repaint would show there, the layers.
platform::Surface window_picture(platform::WindowId w, const host::WindowRecord& rec) {
    platform::Surface picture = host::screen_picture(rec);
    if (rec.screen == nullptr || platform::is_minimized(w)) return picture;
    const screen::ScreenState& s = *rec.screen;
    const platform::Surface& shown = platform::window_surface(w);
    const int dx = s.view_col * s.cell_width;
    const int dy = s.view_row * s.cell_height;
    const platform::Rect visible =
        platform::client_rect(w).intersect(shown.bounds()).offset(dx, dy).intersect(picture.bounds());
    platform::Painter(picture).copy_from(shown, visible, {visible.left - dx, visible.top - dy});
    return picture;
}

}  // namespace

int run_program(ProgramBody body, platform::Show show, const RunHooks& hooks) {
    return host::start_program(body, show, hooks);
}

void reset_runtime() {
    host::reset_host();
    core::reset_run_context();
}

platform::WindowId main_window() {
    return core::context().main_window;
}

std::optional<ScreenCapture> capture_screen() {
    const platform::WindowId w = core::context().main_window;
    if (w == 0 || !platform::is_window(w)) return std::nullopt;
    const host::WindowRecord* rec = host::window_record(w);
    if (rec == nullptr) return std::nullopt;
    ScreenCapture copy;
    // A shrunk, scrolled or minimised window still gives the whole 640 by 432.
    copy.picture = window_picture(w, *rec);
    if (rec->backing_bitmap != nullptr) copy.bitmap = *rec->backing_bitmap;
    if (rec->text_grid != nullptr) {
        const int columns = rec->screen != nullptr ? rec->screen->columns : rec->text_grid->columns();
        copy.text = screen::grid_lines(*rec->text_grid, columns);
    } else {
        copy.text.assign(screen::captured_lines, '\n');
    }
    return copy;
}

}  // namespace rt::embed

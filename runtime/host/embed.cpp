// The door for tools and tests: running a program body, resetting, capturing the screen.
#include "embed.h"

#include "core/run_context.h"
#include "host/copy_commands.h"
#include "host/host_run.h"
#include "host/startup.h"
#include "host/window_record.h"
#include "screen/grid_text.h"
#include "screen/screen_state.h"

namespace rt::embed {

int run_program(ProgramBody body, platform::Show show, const RunHooks& hooks) {
    return host::start_program(body, show, hooks);
}

void reset_runtime() {
    // Every layer's part, the host's first.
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
    copy.picture = host::shown_picture(w, *rec);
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

// The desktop's picture of the page z1o0-rare-symbol, drawn on the headless backend with the
// desktop's fonts, for the page's tests.
//   web_rare_symbol_picture OUT.png
#include <cstdio>

#include "embed.h"
#include "platform/draw/png.h"
#include "platform/headless/headless_backend.h"
#include "platform/windows/window_system.h"
#include "web/rare_symbol_body.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: web_rare_symbol_picture OUT.png\n");
        return 2;
    }
    platform::headless::HeadlessBackend backend;
    platform::init_window_system(backend);
    bool written = false;
    rt::embed::RunHooks hooks;
    hooks.before_end_sequence = [&] {
        if (auto capture = rt::embed::capture_screen())
            written = platform::write_png(capture->picture, argv[1]);
    };
    const int code = rt::embed::run_program(&rare_symbol::draw_and_end, platform::Show::normal, hooks);
    platform::shutdown_window_system();
    if (code != 0 || !written) {
        std::fprintf(stderr, "web_rare_symbol_picture: no picture written to %s (exit %d)\n", argv[1], code);
        return 1;
    }
    return 0;
}

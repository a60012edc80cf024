// The screen statements of screen_bench.cpp on the real window's backend, where the caret is
// painted and the pump asks Qt for events. Needs a display or QT_QPA_PLATFORM=offscreen.
#include <memory>

#define Z1O0_SCREEN_BENCH_BACKEND_MAIN
#include "platform/qt/qt_backend.h"
#include "screen_bench.cpp"

int main(int argc, char** argv) {
    std::unique_ptr<platform::Backend> backend = platform::qt::make_backend(argc, argv);
    if (!backend) return 1;
    return bench_support::run_in_program(argc, argv, *backend);
}

// The game's speed calibration pass, measured inside a running program on the real window's
// backend: TIME$ reads the system clock as the shipped game's does, and every eleventh
// statement pumps as it does there (Qt asked at most once a millisecond). Needs a display or
// QT_QPA_PLATFORM=offscreen; the side-by-side benchmark runs it offscreen.
#include <memory>

#include "calibration_pass.h"
#include "in_program.h"
#include "platform/qt/qt_backend.h"

int main(int argc, char** argv) {
    std::unique_ptr<platform::Backend> backend = platform::qt::make_backend(argc, argv);
    if (!backend) return 1;
    return bench_support::run_in_program(argc, argv, *backend);
}

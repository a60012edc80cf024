#include "entry.h"

#include "host/startup.h"
#include "platform/qt/qt_backend.h"
#include "platform/window_system.h"

namespace rt {

int run_in_window(int argc, char** argv, ProgramBody body) {
    auto backend = platform::qt::make_backend(argc, argv);
    if (!backend) return 1;
    platform::init_window_system(*backend);
    const int code = host::start_program(body, platform::Show::normal);
    platform::shutdown_window_system();
    return code;
}

}  // namespace rt

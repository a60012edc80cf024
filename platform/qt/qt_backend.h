// The backend of the real window on Qt6 Widgets.
#pragma once

#include <memory>

#include "platform/windows/backend.h"

namespace platform::qt {

// What the command line asks of the real window.
struct DisplayOptions {
    int scale = 0;  // 1 to 4 for this run; 0: the remembered scale, else 1
    bool fullscreen = false;
};

// The real window, on Qt6 Widgets. make_backend returns null (after one clear line on standard
// error) when there is no display to connect to.
std::unique_ptr<Backend> make_backend(int& argc, char** argv, const DisplayOptions& options = {});

}  // namespace platform::qt

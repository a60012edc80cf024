// The backend of the real window on Qt6 Widgets.
#pragma once

#include <memory>

#include "platform/backend.h"

namespace platform::qt {

// The real window, on Qt6 Widgets. make_backend returns null (after one clear line on standard
// error) when there is no display to connect to.
std::unique_ptr<Backend> make_backend(int& argc, char** argv);

}  // namespace platform::qt

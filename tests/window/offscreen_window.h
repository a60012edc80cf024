// The real window's backend on Qt's offscreen platform (one 800 by 600 screen, no display),
// with one shown window of the window system: for the tests of what the Qt window paints and
// offers.
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/qt/qt_backend.h"
#include "platform/windows/window_system.h"

namespace offscreen {

// The backend for a program named NAME; QApplication keeps the arguments for its lifetime, so
// they are kept here, for one backend at a time.
inline std::unique_ptr<platform::Backend> make_backend(const char* name,
                                                       const platform::qt::DisplayOptions& options = {}) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static std::string program;
    static int argc;
    static char* argv[2];
    program = name;
    argc = 1;
    argv[0] = program.data();
    argv[1] = nullptr;
    return platform::qt::make_backend(argc, argv, options);
}

// After init_window_system: a class CLASS_NAME with the default procedure and its shown
// window TITLE of outer rectangle OUTER; 0 when it could not be made.
inline platform::WindowId show_window(const char* class_name, const char* title, platform::Rect outer) {
    platform::WindowClass wc;
    wc.name = class_name;
    wc.procedure = platform::default_window_proc;
    platform::register_class(wc);
    const platform::WindowId window =
        platform::create_window(class_name, title, platform::style::overlapped_window, outer, 0, 0);
    if (window != 0) platform::show_window(window, platform::Show::normal);
    return window;
}

}  // namespace offscreen

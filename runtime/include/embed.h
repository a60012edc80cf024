// Running a program body under the runtime from a tool or a test, and looking at its screen.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "host.h"
#include "platform/draw/surface.h"
#include "platform/windows/messages.h"
#include "platform/windows/window_system.h"

namespace rt::embed {

// What an observer of a run is told, on the program's own thread.
struct RunHooks {
    // Once at the end of a run, before the end sequence closes the windows (the main window
    // may already be gone when it was closed): the last look at the screen.
    std::function<void()> before_end_sequence;
    // When the main window is about to be destroyed, on every road (the end sequence, a close,
    // Alt+F4, the time limit), while its screen still exists.
    std::function<void()> before_main_window_destroyed;
};

// Runs the program body under the runtime on the window system already initialised: start-up,
// the main window, the body, the end path. Returns the exit code.
int run_program(ProgramBody body, platform::Show show, const RunHooks& hooks = {});

// Back to the state before start-up in every layer, so that another program can start.
void reset_runtime();

// The main window; 0 before start-up and once it is destroyed.
platform::WindowId main_window();

// The main window's screen as it is now.
struct ScreenCapture {
    // 640 by 432 whatever the window's size: the window's own pixels where its client shows
    // the grid, the backing bitmap with the text over it (as a repaint shows them) elsewhere.
    platform::Surface picture;
    std::optional<platform::Surface> bitmap;  // none when the window has no backing bitmap
    // The text grid as exactly 24 lines of UTF-8, each ending in a line feed: a lead byte with
    // its trail byte is one character, a byte without its partner and a control byte show as
    // a blank, trailing blanks removed.
    std::string text;
};
// None when the main window does not exist (any more).
std::optional<ScreenCapture> capture_screen();

// The registry value naming the folder of the runtime's outside components (the message
// library, the help file, the crash box); without it they are found beside the executable.
inline constexpr const char* environment_key = "Software\\KELDAMO\\ZORIX97\\ENV";
inline constexpr const char* directory_value = "Zorix";

// The window-menu commands of the copy commands, as a tool sends them.
inline constexpr std::uint32_t copy_text_command = 103;
inline constexpr std::uint32_t copy_picture_command = 104;

}  // namespace rt::embed

// Running a program body under the runtime, from start-up to the exit code.
#pragma once

#include <functional>

#include "host.h"
#include "platform/messages.h"

namespace rt::host {

// Runs the program body under the runtime on the window system already initialised: start-up,
// the main window, the body, the end path. Returns the exit code.
int start_program(ProgramBody body, platform::Show show);

// Called once at the end of a run, before the end sequence closes the windows (the main
// window may already be gone when it was closed); an observer's last look at the screen.
extern std::function<void()> before_end_sequence;

// Called when the main window is about to be destroyed, on every road (the end sequence, a
// close, Alt+F4, the time limit), while its screen still exists: an observer's look at the
// screen that the end takes away.
extern std::function<void()> before_main_window_destroyed;

// Back to the state before start-up, so that a test can start another program.
void reset_runtime_for_tests();

}  // namespace rt::host

#pragma once

#include "host.h"
#include "platform/messages.h"

namespace rt::host {

// Runs the program body under the runtime on the window system already initialised: start-up,
// the main window, the body, the end path. Returns the exit code.
int start_program(ProgramBody body, platform::Show show);

// Back to the state before start-up, so that a test can start another program.
void reset_runtime_for_tests();

}  // namespace rt::host

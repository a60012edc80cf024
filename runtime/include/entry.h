#pragma once

#include "host.h"

namespace rt {

// The process entry of a program in the real window: opens the display, runs the program
// body under the runtime and returns the exit code (1 when there is no display to open).
int run_in_window(int argc, char** argv, ProgramBody body);

}  // namespace rt

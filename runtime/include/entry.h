// The process entry that a program body is linked with to run in the real window.
#pragma once

#include "host.h"

namespace rt {

// The process entry of a program in the real window: opens the display, runs the program
// body under the runtime and returns the exit code (1 when there is no display to open).
int run_in_window(int argc, char** argv, ProgramBody body);

// What a program tells of itself on its command line.
struct ProgramInfo {
    const char* name;     // as the user types it
    const char* version;  // --version prints "name version"
    const char* usage;    // the text of --help
};

// The same with a command line: --help (or -h) and --version are answered on standard output
// with exit status 0, before and without any display; --scale N (1 to 4) and --fullscreen set
// how the window shows; Qt takes its own options (-platform, -display, ...); anything else
// left is told on standard error with exit status 2, before any window opens.
int run_in_window(int argc, char** argv, ProgramBody body, const ProgramInfo& info);

}  // namespace rt

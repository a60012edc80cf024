// Running a program body under the runtime, from start-up to the exit code.
#pragma once

#include "embed.h"
#include "host.h"
#include "platform/windows/messages.h"

namespace rt::host {

// Runs the program body under the runtime on the window system already initialised: start-up,
// the main window, the body, the end path. Returns the exit code.
// The hooks are called as RunHooks says.
int start_program(ProgramBody body, platform::Show show, const embed::RunHooks& hooks = {});

// The hooks of the run in progress; empty ones outside a run.
const embed::RunHooks& run_hooks();

// What start-up left with the window system and the heap taken back, as before start-up: no
// window class, no device table. The host's part of the run context resets through this.
void release_startup();

}  // namespace rt::host

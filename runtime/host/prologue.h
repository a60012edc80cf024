// The statement prologue's pump and event check.
#pragma once

#include "core/run_context.h"

namespace rt::host {

// Pumps the thread's message queue: 1 normally, 0 when the quit message was taken.
int pump_messages();
// The trap handler to run now, or null; accepts a pending break.
core::TrapHandler check_events();
// Interrupts the program when the break trap is on and not held; otherwise returns.
void accept_break();

}  // namespace rt::host

// The statement prologue's pump and event check.
#pragma once

#include "core/run_context.h"

namespace rt::host {

// Pumps the thread's message queue: 1 normally, 0 when the quit message was taken. When the
// pump found the window system quiet, *quiet_until (if given) is the statement count before
// which it stays quiet while nothing else happens; otherwise 0.
int pump_messages(std::uint64_t* quiet_until = nullptr);
// The trap handler to run now, or null; accepts a pending break.
core::TrapHandler check_events();
// Interrupts the program when the break trap is on and not held; otherwise returns.
void accept_break();

}  // namespace rt::host

// Raising a runtime error with its number and site code, and the error registers.
#pragma once

#include <cstdint>

#include "host/errors.h"

namespace rt {
struct ModuleRecord;
}

namespace rt::host {

// The error registers, process-wide; they keep the last error for the rest of the run.
struct ErrorRegisters {
    std::uint16_t number = 0;  // ERR
    std::uint16_t line = 0;    // ERL
    const ModuleRecord* module = nullptr;
    std::uint32_t site = 0;
    bool raising_off = false;
    std::uint32_t wait_depth = 0;  // waits for a key in progress
    bool waiting = false;          // cleared by a double-click to end the wait
};

ErrorRegisters& error_registers();

// Raises runtime error `error` at `site` (see site() in host/errors.h). With no handler
// installed (always so here) the error is reported and the program ends: the call does not
// return. It returns only when raising is off (while an error is being processed and once the
// end sequence has begun) or the error is none; the caller then abandons its operation, so
// every raise is followed by a return.
void raise_error(Error error, std::uint32_t site);

// Switches raising off for good (the end sequence does this).
void switch_raising_off();

// Back to the state at start-up: no error, raising on. For tests that raise on purpose.
void reset_error_state_for_tests();

}  // namespace rt::host

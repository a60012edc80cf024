#pragma once

#include <cstdint>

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

// Site code of a check: operation number * 256 + check number.
constexpr std::uint32_t site(std::uint32_t operation, std::uint32_t check) {
    return operation * 256 + check;
}

// Raises runtime error `number` at `site`. With no handler installed (always so here) the
// error is reported and the program ends: the call does not return. It returns only when
// raising is off or the number is 0; the caller then abandons its operation.
void raise_error(std::uint16_t number, std::uint32_t site);

// Switches raising off for good (the end sequence does this).
void switch_raising_off();

// Back to the state at start-up: no error, raising on. For tests that raise on purpose.
void reset_error_state_for_tests();

}  // namespace rt::host

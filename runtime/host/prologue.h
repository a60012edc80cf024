// The run loop's registers, the prologue's pump and event check, traps and the return stack.
#pragma once

#include <cstdint>

#include "host.h"

namespace rt::host {

// Registers of the run loop.
struct RunLoopRegisters {
    std::uint16_t current_line = 0;
    const ModuleRecord* current_module = nullptr;
    const ModuleRecord* main_module = nullptr;
    std::uint32_t event_procedure_depth = 0;
    std::uint16_t trap_handler_depth = 0;
    bool trap_just_dispatched = false;
    std::uint64_t statements_at_last_pump = 0;
};
RunLoopRegisters& run_loop();

// Event traps: 0 to 44. Trap 1 is the break (Ctrl+C), 2..13 are F1..F12, 14..20 the mouse.
constexpr int trap_count = 45;
constexpr int break_trap = 1;
constexpr std::uint16_t trap_on = 1;
constexpr std::uint16_t trap_held = 2;
constexpr std::uint16_t trap_pending = 4;

using TrapHandler = void (*)();
struct Trap {
    TrapHandler handler = nullptr;
    std::uint16_t flags = 0;
};
Trap& trap(int number);

// Sets a trap pending as the window procedure does.
void set_trap_pending(int number);
// The number of traps waiting in the pending list.
int pending_trap_count();

// Pumps the thread's message queue: 1 normally, 0 when the quit message was taken.
int pump_messages();
// The trap handler to run now, or null; accepts a pending break.
TrapHandler check_events();
// Interrupts the program when the break trap is on and not held; otherwise returns.
void accept_break();

// The return stack that GOSUB, RETURN and trap handlers share.
struct ReturnEntry {
    std::int16_t trap = -1;  // -1 for a GOSUB
    std::uint32_t frame = 0;
};
constexpr int return_stack_size = 128;
struct ReturnStack {
    ReturnEntry entries[return_stack_size] = {};
    std::uint16_t count = 0;
};
ReturnStack& return_stack();
// Pushes an entry. A full stack raises error 32 at `site` and, when the raise returns, pushes
// nothing and returns false; the one check of the 128 entries for GOSUB and trap handlers.
bool push_return(ReturnEntry e, std::uint32_t site);

// Back to the state at start-up (a new run, or a test).
void reset_run_loop();

}  // namespace rt::host

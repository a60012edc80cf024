// The run context: every register of a run, in one part per layer, with one reset.
//
// The core's part is RunContext below. Each layer above keeps its own part, one struct of its
// own (lang::LangRun, screen::ScreenRun, host::HostRun), which the core never sees: a layer sees
// only its own headers and those below it. A part is a plain object of its layer, so that its
// statements reach it as directly as a file's variable; its library hands the core the part's
// reset before the program starts (add_run_part), and reset_run_context resets every part.
// What is left outside the parts is the process's, not a run's, and says so where it is.
#pragma once

#include <cstdint>
#include <string>

#include "host.h"

namespace rt::core {

// A window of the window system, by its number.
using WindowId = std::uint32_t;

// The error registers; they keep the last error for the rest of the run.
struct ErrorRegisters {
    std::uint16_t number = 0;  // ERR
    std::uint16_t line = 0;    // ERL
    const ModuleRecord* module = nullptr;
    std::uint32_t site = 0;
    bool raising_off = false;
    std::uint32_t wait_depth = 0;  // waits for a key in progress
    bool waiting = false;          // cleared by a double-click to end the wait
};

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

struct RunContext {
    // The program and its windows.
    std::string program_name;  // at most 259 bytes
    std::uintptr_t instance = 0;
    WindowId main_window = 0;
    WindowId active_window = 0;
    WindowId last_active_window = 0;

    // Where the program is.
    std::uint16_t current_line = 0;
    const ModuleRecord* current_module = nullptr;
    const ModuleRecord* main_module = nullptr;

    // Events and traps.
    std::uint32_t event_procedure_depth = 0;
    std::uint16_t trap_handler_depth = 0;
    bool trap_just_dispatched = false;
    std::uint64_t statements_at_last_pump = 0;
    Trap traps[trap_count] = {};
    std::uint16_t pending[trap_count] = {};  // traps waiting, in the order they came
    std::uint16_t pending_count = 0;
    ReturnStack return_stack;

    ErrorRegisters errors;

    // What a raise calls: the cleanup the language layer installs with its string stack, and
    // the handler the host installs at start-up (core/raise.h).
    void (*raise_cleanup)() = nullptr;
    void (*raise_handler)(std::uint16_t number, std::uint32_t site) = nullptr;

    // The end.
    std::uint16_t exit_code = 0;
    bool ended = false;
};

namespace detail {
extern RunContext context;
}

inline RunContext& context() {
    return detail::context;
}
inline Trap& trap(int number) {
    return detail::context.traps[number];
}

// The layers above the core that keep a part of the run, in the order of the layering.
enum class RunLayer : std::uint8_t { lang, screen, host };
constexpr int run_layer_count = 3;

// Hands the core the reset of `layer`'s part; each layer's library does this once, from the
// initialiser of its part's own file, before main.
void add_run_part(RunLayer layer, void (*reset)());

// Back to the state before start-up in every layer: each layer's part, the highest layer first
// (host, screen, lang, so that a part's reset may still use the layers below it), then the
// core's context and the statement prologue's counters, which live beside it so that the
// public inline prologue (host.h) reaches them.
void reset_run_context();

// Sets a trap pending as the window procedure does.
void set_trap_pending(int number);
// Recomputes the prologue's one test after the trap state changed.
void refresh_events_waiting();

// Pushes an entry. A full stack raises error 32 at `site` and, when the raise returns, pushes
// nothing and returns false; the one check of the 128 entries for GOSUB and trap handlers.
bool push_return(ReturnEntry e, std::uint32_t site);

}  // namespace rt::core

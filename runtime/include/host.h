#pragma once

// The statement interface of the host: start-up, the statement prologue, line and module
// registers, END. A program body reads like its numbered lines:
//
//     rt::line(120);
//     rt::statement(); rt::cls(0, 0);
//
// where rt::statement() runs the prologue once before each statement.

#include <cstddef>
#include <cstdint>

namespace rt {

// A module record: two reserved words around the module's variable area, then the name's
// length and the name itself (Shift-JIS, NUL-terminated). Reports use only the name.
struct ModuleRecord {
    static constexpr std::size_t name_capacity = 64;

    std::uint32_t reserved0 = 0;
    void* variables = nullptr;
    std::uint32_t reserved1 = 0;
    std::uint16_t name_length = 0;
    char name[name_capacity] = {};
};

// A module record for `name`, cut to the record's capacity.
constexpr ModuleRecord make_module(const char* name, void* variables = nullptr) {
    ModuleRecord m;
    m.variables = variables;
    std::size_t n = 0;
    while (name[n] != 0 && n + 1 < ModuleRecord::name_capacity) {
        m.name[n] = name[n];
        ++n;
    }
    m.name_length = static_cast<std::uint16_t>(n);
    return m;
}

using ProgramBody = void (*)();

namespace host_detail {
// Statements left before the next pump, its value when last set, and the statements run before
// that: the statement count is derived from the one counter the prologue keeps.
extern std::uint32_t pump_countdown;
extern std::uint32_t countdown_start;
extern std::uint64_t statements_counted;
extern std::uint32_t events_waiting;
void pump_or_end();
void check_events();

// Sets the countdown (0: the next statement pumps), keeping the statement count.
inline void set_pump_countdown(std::uint32_t n) {
    statements_counted += static_cast<std::uint32_t>(countdown_start - pump_countdown);
    countdown_start = pump_countdown = n;
}
}  // namespace host_detail

// The statement prologue: on the first and then every eleventh statement it pumps the message
// queue (a quit message ends the program here), and at every statement it looks for pending
// events (an accepted Ctrl+C ends the program here). One counter in memory per statement.
inline void statement() {
    if (host_detail::pump_countdown-- == 0) host_detail::pump_or_end();
    if (host_detail::events_waiting != 0) host_detail::check_events();
}

// The current source line, set when a new line begins.
void line(std::uint16_t number);
std::uint16_t current_line();

void set_current_module(const ModuleRecord* module);
void set_main_module(const ModuleRecord* module);
const ModuleRecord* current_module();

// END: ends the program with the low 16 bits of code as the exit code; never returns.
[[noreturn]] void end(std::int32_t code);

// One key of the program as the player's keys dialog lists it: the keys ("4, 1, 7, ←") and
// what they do, in Japanese and in English (UTF-8).
struct ProgramKey {
    const char* keys;
    const char* japanese;
    const char* english;
};
// Hands the runtime the program's keys before it starts (they are kept for every later run):
// the window's keys dialog shows them beside the window's own.
void set_program_keys(const ProgramKey* keys, std::size_t count);

// Statements run so far.
inline std::uint64_t statements_run() {
    return host_detail::statements_counted +
           static_cast<std::uint32_t>(host_detail::countdown_start - host_detail::pump_countdown);
}

}  // namespace rt

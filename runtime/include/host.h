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
extern std::uint32_t pump_countdown;
extern std::uint32_t events_waiting;
extern std::uint64_t statement_count;
void pump_or_end();
void check_events();
}  // namespace host_detail

// The statement prologue: on the first and then every eleventh statement it pumps the message
// queue (a quit message ends the program here), and at every statement it looks for pending
// events (an accepted Ctrl+C ends the program here).
inline void statement() {
    ++host_detail::statement_count;
    if (host_detail::pump_countdown == 0) {
        host_detail::pump_or_end();
    } else {
        --host_detail::pump_countdown;
    }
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

// Statements run so far.
inline std::uint64_t statements_run() {
    return host_detail::statement_count;
}

}  // namespace rt

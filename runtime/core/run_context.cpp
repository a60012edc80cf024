// The run context, its reset, the trap flags, the return stack and the line registers.
#include "core/run_context.h"

#include "core/errors.h"
#include "core/raise.h"

namespace rt {

namespace host_detail {
std::uint32_t pump_countdown = 0;
std::uint32_t countdown_start = 0;
std::uint64_t statements_counted = 0;
// Non-zero while the event check has something to look at: the break pending, a trap in the
// pending list, or a trap just dispatched. Keeps the prologue's common path to one test.
std::uint32_t events_waiting = 0;
}  // namespace host_detail

void line(std::uint16_t number) {
    core::context().current_line = number;
}
std::uint16_t current_line() {
    return core::context().current_line;
}
void set_current_module(const ModuleRecord* module) {
    core::context().current_module = module;
}
void set_main_module(const ModuleRecord* module) {
    core::context().main_module = module;
}
const ModuleRecord* current_module() {
    return core::context().current_module;
}

}  // namespace rt

namespace rt::core {

namespace detail {
RunContext context;
}

namespace {
// The resets of the layers' parts, by layer. Which layers are linked in is the process's, so
// this table outlives every reset.
using PartReset = void (*)();
constinit PartReset g_part_resets[run_layer_count] = {};
}  // namespace

void add_run_part(RunLayer layer, void (*reset)()) {
    g_part_resets[static_cast<int>(layer)] = reset;
}

void refresh_events_waiting() {
    const RunContext& c = context();
    host_detail::events_waiting =
        ((c.traps[break_trap].flags & trap_pending) != 0 || c.pending_count != 0 || c.trap_just_dispatched)
            ? 1
            : 0;
}

void reset_run_context() {
    for (int layer = run_layer_count - 1; layer >= 0; --layer)
        if (g_part_resets[layer] != nullptr) g_part_resets[layer]();
    context() = {};
    host_detail::pump_countdown = 0;
    host_detail::countdown_start = 0;
    host_detail::statements_counted = 0;
    refresh_events_waiting();
}

void set_trap_pending(int number) {
    if (number < 0 || number >= trap_count) return;
    RunContext& c = context();
    Trap& t = c.traps[number];
    if (number == break_trap) {
        if ((t.flags & trap_on) != 0 && (t.flags & trap_pending) == 0) t.flags |= trap_pending;
    } else if (t.handler != nullptr && (t.flags & trap_on) != 0 && (t.flags & trap_pending) == 0 &&
               c.pending_count < trap_count) {
        t.flags |= trap_pending;
        c.pending[c.pending_count++] = static_cast<std::uint16_t>(number);
    }
    refresh_events_waiting();
}

bool push_return(ReturnEntry e, std::uint32_t at) {
    ReturnStack& rs = context().return_stack;
    if (rs.count >= return_stack_size) {
        raise_error(Error::return_stack_full, at);
        return false;
    }
    rs.entries[rs.count++] = e;
    return true;
}

}  // namespace rt::core

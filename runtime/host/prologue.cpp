// The statement prologue: the message pump every eleventh statement, the event check, traps.
#include "host/prologue.h"

#include "host/end_path.h"
#include "host/error_raise.h"
#include "host/error_report.h"
#include "host/message_pump.h"
#include "host/registers.h"
#include "platform/clock.h"
#include "platform/window_system.h"

namespace rt {

namespace host_detail {
std::uint32_t pump_countdown = 0;
// Non-zero while the event check has something to look at: the break pending, a trap in the
// pending list, or a trap just dispatched. Keeps the prologue's common path to one test.
std::uint32_t events_waiting = 0;
std::uint64_t statement_count = 0;

void pump_or_end() {
    pump_countdown = host::setting(host::Setting::pump_interval);
    if (host::pump_messages() == 0) host::go_to_end_path();
}

void check_events() {
    if (host::TrapHandler handler = host::check_events()) {
        const std::uint16_t saved_line = host::run_loop().current_line;
        handler();
        host::run_loop().current_line = saved_line;
    }
}
}  // namespace host_detail

void line(std::uint16_t number) {
    host::run_loop().current_line = number;
}
std::uint16_t current_line() {
    return host::run_loop().current_line;
}
void set_current_module(const ModuleRecord* module) {
    host::run_loop().current_module = module;
}
void set_main_module(const ModuleRecord* module) {
    host::run_loop().main_module = module;
}
const ModuleRecord* current_module() {
    return host::run_loop().current_module;
}

}  // namespace rt

namespace rt::host {

namespace {

RunLoopRegisters g_run_loop;
Trap g_traps[trap_count];
std::uint16_t g_pending[trap_count];
std::uint16_t g_pending_count = 0;
ReturnStack g_return_stack;

void refresh_events_waiting() {
    host_detail::events_waiting = ((g_traps[break_trap].flags & trap_pending) != 0 || g_pending_count != 0 ||
                                   g_run_loop.trap_just_dispatched)
                                      ? 1
                                      : 0;
}

}  // namespace

RunLoopRegisters& run_loop() {
    return g_run_loop;
}
Trap& trap(int number) {
    return g_traps[number];
}
ReturnStack& return_stack() {
    return g_return_stack;
}
int pending_trap_count() {
    return g_pending_count;
}

void reset_run_loop() {
    g_run_loop = {};
    for (auto& t : g_traps) t = {};
    g_pending_count = 0;
    g_return_stack = {};
    host_detail::pump_countdown = 0;
    host_detail::statement_count = 0;
    refresh_events_waiting();
}

void set_trap_pending(int number) {
    if (number < 0 || number >= trap_count) return;
    Trap& t = g_traps[number];
    if (number == break_trap) {
        if ((t.flags & trap_on) != 0 && (t.flags & trap_pending) == 0) t.flags |= trap_pending;
    } else if (t.handler != nullptr && (t.flags & trap_on) != 0 && (t.flags & trap_pending) == 0 &&
               g_pending_count < trap_count) {
        t.flags |= trap_pending;
        g_pending[g_pending_count++] = static_cast<std::uint16_t>(number);
    }
    refresh_events_waiting();
}

int pump_messages() {
    RunLoopRegisters& r = g_run_loop;
    platform::count_statements(
        static_cast<std::uint32_t>(host_detail::statement_count - r.statements_at_last_pump));
    r.statements_at_last_pump = host_detail::statement_count;

    MessageRange range;
    if (r.event_procedure_depth != 0) {
        // Inside an event procedure only Ctrl+C held down gets the keyboard messages through.
        const bool ctrl_c = (platform::async_key_state(platform::vk::control) & 0x8000) != 0 &&
                            (platform::async_key_state('C') & 0x8000) != 0;
        if (!ctrl_c) return 1;
        range = {platform::msg::key_first, platform::msg::key_last};
    }
    return pump_queue(range, PumpWait::queued, dispatch_step) == PumpEnd::quit ? 0 : 1;
}

TrapHandler check_events() {
    Trap& brk = g_traps[break_trap];
    if ((brk.flags & trap_on) != 0 && (brk.flags & trap_pending) != 0) {
        brk.flags &= static_cast<std::uint16_t>(~trap_pending);
        for (int i = 0; i < g_pending_count; ++i)
            g_traps[g_pending[i]].flags &= static_cast<std::uint16_t>(~trap_pending);
        g_pending_count = 0;
        refresh_events_waiting();
        accept_break();
        return nullptr;
    }
    if (g_run_loop.event_procedure_depth != 0) return nullptr;
    // The form event queue of menu commands is always empty here.
    if (g_run_loop.trap_just_dispatched) {
        g_run_loop.trap_just_dispatched = false;
        refresh_events_waiting();
        return nullptr;
    }
    for (int i = 0; i < g_pending_count; ++i) {
        const int number = g_pending[i];
        Trap& t = g_traps[number];
        if ((t.flags & trap_on) == 0 || (t.flags & trap_held) != 0 || (t.flags & trap_pending) == 0) continue;
        t.flags = static_cast<std::uint16_t>((t.flags | trap_held) & ~trap_pending);
        for (int j = i + 1; j < g_pending_count; ++j) g_pending[j - 1] = g_pending[j];
        --g_pending_count;
        ++g_run_loop.trap_handler_depth;
        g_run_loop.trap_just_dispatched = true;
        refresh_events_waiting();
        push_return({static_cast<std::int16_t>(number), 0}, site(Operation::gosub, 2));
        return t.handler;
    }
    return nullptr;
}

void accept_break() {
    const Trap& brk = g_traps[break_trap];
    if ((brk.flags & trap_on) == 0 || (brk.flags & trap_held) != 0) return;
    wait_for_any_key(KeyWait::interrupted);
    registers().ended = true;
    go_to_end_path();
}

bool push_return(ReturnEntry e, std::uint32_t at) {
    if (g_return_stack.count >= return_stack_size) {
        raise_error(Error::return_stack_full, at);
        return false;
    }
    g_return_stack.entries[g_return_stack.count++] = e;
    return true;
}

}  // namespace rt::host

// The statement prologue: the message pump every eleventh statement, the event check, traps.
#include "host/prologue.h"

#include <algorithm>

#include "core/end_path.h"
#include "core/raise.h"
#include "core/run_context.h"
#include "host/error_report.h"
#include "host/message_pump.h"
#include "host/settings.h"
#include "platform/clock.h"
#include "platform/window_system.h"

namespace rt::host_detail {

void pump_or_end() {
    set_pump_countdown(host::setting(host::Setting::pump_interval));
    if (host::pump_messages() == 0) core::go_to_end_path();
}

std::uint32_t pump_or_end_in_loop() {
    set_pump_countdown(host::setting(host::Setting::pump_interval));
    std::uint64_t quiet_until = 0;
    if (host::pump_messages(&quiet_until) == 0) core::go_to_end_path();
    // The pump points that follow come every countdown_start + 1 statements from here.
    const std::uint64_t here = statements_counted;
    if (quiet_until <= here) return 0;
    const std::uint64_t ahead = (quiet_until - 1 - here) / (std::uint64_t{countdown_start} + 1);
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(ahead, 0xFFFFFFFFu));
}

void count_passed_pumps() {
    core::RunContext& r = core::context();
    platform::count_statements(static_cast<std::uint32_t>(statements_counted - r.statements_at_last_pump));
    r.statements_at_last_pump = statements_counted;
}

void check_events() {
    if (core::TrapHandler handler = host::check_events()) {
        const std::uint16_t saved_line = core::context().current_line;
        handler();
        core::context().current_line = saved_line;
    }
}

}  // namespace rt::host_detail

namespace rt::host {

using core::break_trap;
using core::trap_held;
using core::trap_on;
using core::trap_pending;

int pump_messages(std::uint64_t* quiet_until) {
    core::RunContext& r = core::context();
    const std::uint64_t statements = statements_run();
    const auto counted = static_cast<std::uint32_t>(statements - r.statements_at_last_pump);
    r.statements_at_last_pump = statements;
    // The backend has said that it has nothing to deliver until then, and the window system
    // has nothing to take, present or paint: the pump would find nothing.
    if (quiet_until != nullptr) *quiet_until = 0;
    if (r.event_procedure_depth == 0) {
        if (const std::uint64_t until = platform::quiet_pump(statements, counted)) {
            if (quiet_until != nullptr) *quiet_until = until;
            return 1;
        }
    }
    platform::count_statements(counted);

    MessageRange range;
    if (r.event_procedure_depth != 0) {
        // Inside an event procedure only Ctrl+C held down gets the keyboard messages through.
        const bool ctrl_c = (platform::async_key_state(platform::vk::control) & 0x8000) != 0 &&
                            (platform::async_key_state('C') & 0x8000) != 0;
        if (!ctrl_c) return 1;
        range = {platform::msg::key_first, platform::msg::key_last};
    }
    if (pump_queue(range, PumpWait::queued, dispatch_step) == PumpEnd::quit) return 0;
    platform::pumped(statements);
    return 1;
}

core::TrapHandler check_events() {
    core::RunContext& c = core::context();
    core::Trap& brk = c.traps[break_trap];
    if ((brk.flags & trap_on) != 0 && (brk.flags & trap_pending) != 0) {
        brk.flags &= static_cast<std::uint16_t>(~trap_pending);
        for (int i = 0; i < c.pending_count; ++i)
            c.traps[c.pending[i]].flags &= static_cast<std::uint16_t>(~trap_pending);
        c.pending_count = 0;
        core::refresh_events_waiting();
        accept_break();
        return nullptr;
    }
    if (c.event_procedure_depth != 0) return nullptr;
    if (c.trap_just_dispatched) {
        c.trap_just_dispatched = false;
        core::refresh_events_waiting();
        return nullptr;
    }
    for (int i = 0; i < c.pending_count; ++i) {
        const int number = c.pending[i];
        core::Trap& t = c.traps[number];
        if ((t.flags & trap_on) == 0 || (t.flags & trap_held) != 0 || (t.flags & trap_pending) == 0) continue;
        t.flags = static_cast<std::uint16_t>((t.flags | trap_held) & ~trap_pending);
        for (int j = i + 1; j < c.pending_count; ++j) c.pending[j - 1] = c.pending[j];
        --c.pending_count;
        ++c.trap_handler_depth;
        c.trap_just_dispatched = true;
        core::refresh_events_waiting();
        core::push_return({static_cast<std::int16_t>(number), 0}, core::site(core::Operation::gosub, 2));
        return t.handler;
    }
    return nullptr;
}

void accept_break() {
    const core::Trap& brk = core::trap(break_trap);
    if ((brk.flags & trap_on) == 0 || (brk.flags & trap_held) != 0) return;
    wait_for_any_key(KeyWait::interrupted);
    core::context().ended = true;
    core::go_to_end_path();
}

}  // namespace rt::host

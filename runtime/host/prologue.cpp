// The statement prologue: the message pump every eleventh statement, the event check, traps.
#include "host/prologue.h"

#include "core/end_path.h"
#include "core/raise.h"
#include "core/run_context.h"
#include "host/error_report.h"
#include "host/message_pump.h"
#include "host/settings.h"
#include "platform/windows/clock.h"
#include "platform/windows/window_system.h"

namespace rt::host_detail {

// Lets window messages and trap events in between the program's statements. Pumping dispatches
// queued messages, whose window procedures can mark traps pending; the event check then turns one
// pending trap at a time into a handler call. Both work on the run context, which holds the trap
// flags, the pending list and the event procedure depth. A quit message or an accepted break
// leaves by the end path instead of returning to the program.
void pump_or_end() {
    set_pump_countdown(host::setting(host::Setting::pump_interval));
    if (host::pump_messages() == 0) core::go_to_end_path();
}

void check_events() {
    if (core::TrapHandler handler = host::check_events()) {
        // The handler's statements may move current_line, so the interrupted statement's line is
        // put back once the handler returns.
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

int pump_messages() {
    core::RunContext& r = core::context();
    const std::uint64_t statements = statements_run();
    // The mark moves before any early return, so no statement is counted twice: 1000 at the last
    // pump and 1011 now give 11.
    const auto counted = static_cast<std::uint32_t>(statements - r.statements_at_last_pump);
    r.statements_at_last_pump = statements;
    // The backend has said that it has nothing to deliver until then, and the window system
    // has nothing to take, present or paint: the pump would find nothing.
    if (r.event_procedure_depth == 0 && platform::quiet_pump(statements, counted)) return 1;
    platform::count_statements(counted);

    MessageRange range;
    if (r.event_procedure_depth != 0) {
        // Inside an event procedure only Ctrl+C held down gets the keyboard messages through.
        const bool ctrl_c = (platform::async_key_state(platform::vk::control) & 0x8000) != 0 &&
                            (platform::async_key_state('C') & 0x8000) != 0;
        // Answers 1, since this is no ending: the messages stay queued for a later pump.
        if (!ctrl_c) return 1;
        range = {platform::msg::key_first, platform::msg::key_last};
    }
    if (pump_queue(range, PumpWait::queued, dispatch_step) == PumpEnd::quit) return 0;
    platform::pumped(statements);
    return 1;
}

// Hands out at most one handler a call. A break comes first, even inside an event procedure; the
// other traps follow in pending order.
core::TrapHandler check_events() {
    core::RunContext& c = core::context();
    core::Trap& brk = c.traps[break_trap];
    if ((brk.flags & trap_on) != 0 && (brk.flags & trap_pending) != 0) {
        brk.flags &= static_cast<std::uint16_t>(~trap_pending);
        // A break discards the other waiting events too. Flags and list are cleared together, so
        // that they keep agreeing.
        for (int i = 0; i < c.pending_count; ++i)
            c.traps[c.pending[i]].flags &= static_cast<std::uint16_t>(~trap_pending);
        c.pending_count = 0;
        core::refresh_events_waiting();
        accept_break();
        return nullptr;
    }
    if (c.event_procedure_depth != 0) return nullptr;
    // The check right after a dispatch is passed over, so a second trap cannot cut in at once.
    if (c.trap_just_dispatched) {
        c.trap_just_dispatched = false;
        core::refresh_events_waiting();
        return nullptr;
    }
    for (int i = 0; i < c.pending_count; ++i) {
        const int number = c.pending[i];
        core::Trap& t = c.traps[number];
        // A trap that is off or held keeps its place in the list, and later entries still get
        // their turn.
        if ((t.flags & trap_on) == 0 || (t.flags & trap_held) != 0 || (t.flags & trap_pending) == 0) continue;
        // Held from here, so a repeat of the event can become pending but does not start the
        // handler again until the hold is lifted.
        t.flags = static_cast<std::uint16_t>((t.flags | trap_held) & ~trap_pending);
        // Closing the gap keeps the order: taking 14 from 5, 14, 15 leaves 5, 15.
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

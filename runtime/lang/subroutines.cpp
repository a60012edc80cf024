// GOSUB, RETURN and ON n GOTO.
#include "lang/subroutines.h"

#include "core/raise.h"
#include "core/run_context.h"
#include "host.h"
#include "lang.h"

namespace rt::lang {

void gosub(void (*subroutine)()) {
    // The trap number -1 marks a plain GOSUB entry, so the RETURN that pops it leaves the trap
    // state alone; when the push fails, the subroutine is not run.
    if (!core::push_return({-1, current_frame_id}, core::site(core::Operation::gosub, 1))) return;
    const std::uint16_t saved_line = rt::current_line();
    subroutine();
    rt::line(saved_line);
}

void return_from_subroutine() {
    core::ReturnStack& rs = core::context().return_stack;
    if (rs.count == 0 || rs.entries[rs.count - 1].frame != current_frame_id) {
        core::raise_error(core::Error::return_without_gosub, core::site(core::Operation::gosub_return, 1));
        return;
    }
    // gosub does not pop its own entry, so a subroutine that returns without coming through here
    // leaves it on the stack.
    const core::ReturnEntry e = rs.entries[--rs.count];
    if (e.trap != -1) {
        core::Trap& t = core::trap(e.trap);
        t.flags &= static_cast<std::uint16_t>(~core::trap_held);
        if (core::context().trap_handler_depth > 0) --core::context().trap_handler_depth;
        core::context().trap_just_dispatched = false;
    }
}

int on_goto(double n, int m) {
    const std::int16_t index = rt::to_int16(n);
    if (index < 0) {
        core::raise_error(core::Error::illegal_function_call, core::site(core::Operation::on_goto, 1));
        return 0;
    }
    // With m = 3, an index of 3 returns 3, while 0 and 4 both return 0, as a negative index does
    // once its raise returns.
    if (index == 0 || index > m) return 0;
    return index;
}

}  // namespace rt::lang

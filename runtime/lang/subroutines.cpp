// GOSUB, RETURN and ON n GOTO.
#include "lang/subroutines.h"

#include "host.h"
#include "host/error_raise.h"
#include "host/prologue.h"
#include "lang.h"

namespace rt::lang {

void gosub(void (*subroutine)()) {
    if (!host::push_return({-1, current_frame_id}, host::site(host::Operation::gosub, 1))) return;
    const std::uint16_t saved_line = rt::current_line();
    subroutine();
    rt::line(saved_line);
}

void return_from_subroutine() {
    host::ReturnStack& rs = host::return_stack();
    if (rs.count == 0 || rs.entries[rs.count - 1].frame != current_frame_id) {
        host::raise_error(host::Error::return_without_gosub, host::site(host::Operation::gosub_return, 1));
        return;
    }
    const host::ReturnEntry e = rs.entries[--rs.count];
    if (e.trap != -1) {
        host::Trap& t = host::trap(e.trap);
        t.flags &= static_cast<std::uint16_t>(~host::trap_held);
        if (host::run_loop().trap_handler_depth > 0) --host::run_loop().trap_handler_depth;
        host::run_loop().trap_just_dispatched = false;
    }
}

int on_goto(double n, int m) {
    const std::int16_t index = rt::to_int16(n);
    if (index < 0) {
        host::raise_error(host::Error::illegal_function_call, host::site(host::Operation::on_goto, 1));
        return 0;
    }
    if (index == 0 || index > m) return 0;
    return index;
}

}  // namespace rt::lang

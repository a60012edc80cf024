#pragma once

// An empty FOR/NEXT loop, the delay of BASIC programs, as one call:
//
//     rt::statement(); rt::empty_for_next(1, state().delay_unit);   // FOR k = 1 TO unit: NEXT k
//
// Each NEXT is one statement with its prologue, as when the loop is written out: the same
// pumps at the same statements, the same event checks, the same counter arithmetic and checks.
// Only the pump countdown is kept in a register between pumps instead of being read back from
// memory at every statement, which is what bounds the written-out loop.

#include <cstdint>

#include "host.h"
#include "lang.h"

namespace rt {

// Runs the NEXT statements of FOR counter = first TO last (step 1) with nothing between FOR
// and NEXT; the FOR's own prologue has run. Returns the counter's final value.
namespace loops_detail {

// The NEXTs of the loop with `step` as NEXT's addition; the countdown stays in a register
// between pumps.
template <typename Step>
inline float next_until(float k, float last, Step step) {
    std::uint32_t c = host_detail::pump_countdown;
    while (k <= last) {
        // NEXT's prologue. The countdown in memory is kept current for whatever the pump, an
        // event or a raise reads of it; only its reading back is saved.
        const bool pump = c-- == 0;
        host_detail::pump_countdown = c;
        if (pump) {
            host_detail::pump_or_end();
            c = host_detail::pump_countdown;
        }
        if (host_detail::events_waiting != 0) {
            host_detail::check_events();
            c = host_detail::pump_countdown;
        }
        k = step(k);
    }
    return k;
}

}  // namespace loops_detail

inline float empty_for_next(float first, float last) {
    // NEXT's range check cannot fail while the counter stays between a first value above
    // -1e38 and a limit below 1e38 (the step is 1): that loop adds and compares only.
    if (first > -1e38f && last < 1e38f)
        return loops_detail::next_until(first, last, [](float k) { return static_cast<float>(k + 1.0); });
    return loops_detail::next_until(first, last, [](float k) { return next(k); });
}

}  // namespace rt

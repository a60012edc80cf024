#pragma once

// An empty FOR/NEXT loop, the delay of BASIC programs, as one call:
//
//     rt::statement(); rt::empty_for_next(1, state().delay_unit);   // FOR k = 1 TO unit: NEXT k
//
// Each NEXT is one statement with its prologue, as when the loop is written out: the same
// pumps at the same statements, the same event checks, the same counter arithmetic and checks.
// The pump countdown is kept in a register between pumps instead of being read back from
// memory at every statement, which is what bounds the written-out loop. And where a pump has
// found the window system quiet until some statement, the pump points before it pass without
// the call: nothing runs in the loop that could give them work, and their statements are
// counted on the clock before anything can read it.

#include <cstdint>

#include "host.h"
#include "lang.h"

namespace rt {

// Runs the NEXT statements of FOR counter = first TO last (step 1) with nothing between FOR
// and NEXT; the FOR's own prologue has run. Returns the counter's final value.
inline float empty_for_next(float first, float last) {
    float k = first;
    std::uint32_t c = host_detail::pump_countdown;
    // Pump points ahead that would find nothing (nothing else runs in this loop to change
    // that), and whether one has passed without its statements counted on the clock.
    std::uint32_t quiet = 0;
    bool passed = false;
    // NEXT's range check cannot fail while the counter stays between a first value above
    // -1e38 and a limit below 1e38 (the step is 1): the loop then adds and compares only.
    const bool in_range = first > -1e38f && last < 1e38f;
    while (k <= last) {
        // NEXT's prologue. The countdown in memory is kept current for whatever the pump, an
        // event or a raise reads of it; only its reading back is saved.
        const bool pump = c-- == 0;
        host_detail::pump_countdown = c;
        if (pump) {
            if (quiet != 0) {
                --quiet;
                passed = true;
                host_detail::set_pump_countdown(host_detail::countdown_start);
            } else {
                quiet = host_detail::pump_or_end_in_loop();
                passed = false;
            }
            c = host_detail::pump_countdown;
        }
        if (host_detail::events_waiting != 0) {
            // A trap procedure may read the clock, and may change what the pumps find.
            if (passed) host_detail::count_passed_pumps();
            passed = false;
            quiet = 0;
            host_detail::check_events();
            c = host_detail::pump_countdown;
        }
        k = in_range ? static_cast<float>(k + 1.0) : next(k);
    }
    if (passed) host_detail::count_passed_pumps();
    return k;
}

}  // namespace rt

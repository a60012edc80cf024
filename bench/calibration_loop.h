#pragma once

// The game's speed calibration pass (lines 12 to 15), statement for statement as the game runs
// it: read the last digit of TIME$, compare it with the previous one, assign and count. Shared
// by the Google Benchmark programs and the statement loops of the page's comparison.

#include "host.h"
#include "lang.h"

namespace bench_support {

// The loop's variables: the digit read, the one before, the changes seen and the passes.
struct CalibrationVariables {
    rt::StringDescriptor cur{};
    rt::StringDescriptor prev{};
    float changes = 0;
    float passes = 0;

    // Lets go of the strings before the variables themselves go away, so that no block of the
    // heap names them as its owner.
    ~CalibrationVariables() {
        for (rt::StringDescriptor* s : {&cur, &prev}) {
            rt::push_empty();
            rt::str_assign(*s);
        }
    }
};

// One pass; true while fewer than three changes were seen (the loop's own test).
inline bool calibration_pass(CalibrationVariables& v) {
    rt::line(12);
    rt::statement();
    rt::time_s();
    rt::right_s(1);
    rt::str_assign(v.cur);
    rt::line(13);
    rt::statement();
    rt::push_var(v.cur);
    rt::push_var(v.prev);
    if (rt::str_ne()) {
        rt::statement();
        v.changes = rt::store(v.changes + 1.0);
    }
    rt::line(14);
    rt::statement();
    rt::str_assign_var(v.prev, v.cur);
    rt::statement();
    v.passes = rt::store(v.passes + 1.0);
    rt::line(15);
    rt::statement();
    const bool again = v.changes < 3;
    rt::statement();  // GOTO 12
    return again;
}

}  // namespace bench_support

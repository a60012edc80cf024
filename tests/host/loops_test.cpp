// The empty FOR/NEXT loop as one call behaves as the loop written out, statement for statement.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "host.h"
#include "lang.h"
#include "loops.h"
#include "platform/backend.h"
#include "support/runtime_harness.h"

namespace {

using test_support::RuntimeHarness;

struct Trace {
    std::vector<std::uint64_t> pumps;  // statements run at each pump
    std::uint64_t statements = 0;
    float counter = 0;
};

// Runs `lead` statements, then FOR k = 1 TO last: NEXT k either way, noting every pump.
Trace run_loop(int lead, float last, bool as_one_call) {
    RuntimeHarness h;
    Trace t;
    h.backend().on_poll = [&t] { t.pumps.push_back(rt::statements_run()); };
    h.run([&] {
        for (int i = 0; i < lead; ++i) rt::statement();
        rt::statement();  // FOR
        if (as_one_call) {
            t.counter = rt::empty_for_next(1, last);
        } else {
            float k = 1;
            while (k <= last) {
                rt::statement();  // NEXT
                k = rt::next(k);
            }
            t.counter = k;
        }
        t.statements = rt::statements_run();
    });
    return t;
}

TEST(EmptyForNext, PumpsCountsAndEndsAsTheLoopWrittenOut) {
    const float lasts[] = {-5, 0, 1, 2.5f, 9, 10, 11, 12, 23, 1000, std::numeric_limits<float>::quiet_NaN()};
    for (int lead : {0, 1, 5, 10, 11}) {
        for (float last : lasts) {
            const Trace written = run_loop(lead, last, false);
            const Trace call = run_loop(lead, last, true);
            EXPECT_EQ(call.pumps, written.pumps) << "lead " << lead << " last " << last;
            EXPECT_EQ(call.statements, written.statements) << "lead " << lead << " last " << last;
            EXPECT_EQ(call.counter, written.counter) << "lead " << lead << " last " << last;
        }
    }
}

TEST(EmptyForNext, ACloseDuringTheLoopEndsTheProgramAtTheSameStatement) {
    for (bool as_one_call : {false, true}) {
        RuntimeHarness h;
        std::uint64_t at_end = 0;
        h.backend().on_poll = [&] {
            if (rt::statements_run() >= 500 && at_end == 0) {
                at_end = rt::statements_run();
                platform::NativeEvent close;
                close.kind = platform::NativeEvent::Kind::close;
                close.window = RuntimeHarness::main_window();
                h.backend().push(close);
            }
        };
        const int code = h.run([&] {
            rt::statement();
            if (as_one_call) {
                rt::empty_for_next(1, 100000);
            } else {
                for (float k = 1; k <= 100000;) {
                    rt::statement();
                    k = rt::next(k);
                }
            }
            ADD_FAILURE() << "the loop ran to its end";
        });
        EXPECT_EQ(code, 0);
        EXPECT_EQ(at_end, 507u) << (as_one_call ? "one call" : "written out");
    }
}

}  // namespace

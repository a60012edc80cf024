// The empty FOR/NEXT loop as one call behaves as the loop written out, statement for statement.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "host.h"
#include "lang.h"
#include "loops.h"
#include "platform/windows/backend.h"
#include "platform/windows/clock.h"
#include "support/runtime_harness.h"

namespace {

using test_support::RuntimeHarness;

struct Trace {
    std::vector<std::uint64_t> pumps;  // statements run at each pump
    std::uint64_t statements = 0;
    float counter = 0;
};

// Runs `lead` statements, then FOR k = 1 TO last: NEXT k as one call or written out; gives the
// counter's final value.
float lead_and_loop(int lead, float last, bool as_one_call) {
    for (int i = 0; i < lead; ++i) rt::statement();
    rt::statement();  // FOR
    if (as_one_call) return rt::empty_for_next(1, last);
    float k = 1;
    while (k <= last) {
        rt::statement();  // NEXT
        k = rt::next(k);
    }
    return k;
}

// Runs `lead` statements, then FOR k = 1 TO last: NEXT k either way, noting every pump.
Trace run_loop(int lead, float last, bool as_one_call) {
    RuntimeHarness h;
    Trace t;
    h.backend().on_poll = [&t] { t.pumps.push_back(rt::statements_run()); };
    h.run([&] {
        t.counter = lead_and_loop(lead, last, as_one_call);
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

// The loop between pumps that find the window system quiet: an observer of the polls that says
// when it next acts (every `quiet_us` of the virtual clock), and a key due at 37 ms.
struct QuietTrace {
    std::vector<std::uint64_t> polls;   // statements run at each poll
    std::vector<std::uint64_t> clocks;  // the clock at each poll
    std::uint64_t statements = 0;
    std::uint64_t clock_after = 0;  // what the program reads after the loop
    float counter = 0;
};

QuietTrace run_quiet_loop(int lead, float last, std::uint64_t quiet_us, bool as_one_call) {
    RuntimeHarness h;
    QuietTrace t;
    platform::headless::HeadlessBackend& b = h.backend();
    std::uint64_t next_act = 0;
    b.on_poll = [&] {
        t.polls.push_back(rt::statements_run());
        t.clocks.push_back(b.now_us());
        if (b.now_us() >= next_act) next_act = b.now_us() + quiet_us;
    };
    b.on_poll_deadline = [&] { return next_act; };
    b.press_key("A", 37'000);
    h.run([&] {
        t.counter = lead_and_loop(lead, last, as_one_call);
        t.statements = rt::statements_run();
        t.clock_after = platform::monotonic_us();
    });
    return t;
}

TEST(EmptyForNext, QuietPumpsCountAsInTheLoopWrittenOut) {
    for (std::uint64_t quiet_us :
         {std::uint64_t{0}, std::uint64_t{550}, std::uint64_t{5'000}, std::uint64_t{1} << 40}) {
        for (int lead : {0, 3, 11}) {
            for (float last : {5.0f, 100.0f, 1000.0f, 3000.0f}) {
                SCOPED_TRACE(::testing::Message()
                             << "quiet " << quiet_us << " lead " << lead << " last " << last);
                const QuietTrace written = run_quiet_loop(lead, last, quiet_us, false);
                const QuietTrace call = run_quiet_loop(lead, last, quiet_us, true);
                EXPECT_EQ(call.polls, written.polls);
                EXPECT_EQ(call.clocks, written.clocks);
                EXPECT_EQ(call.statements, written.statements);
                EXPECT_EQ(call.clock_after, written.clock_after);
                EXPECT_EQ(call.counter, written.counter);
            }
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

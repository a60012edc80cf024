/*
 * Checks the bookkeeping that goes with each statement: the statement count, the rhythm of the
 * pumps, and the current line and module. The remaining tests cover the name limit of a module
 * record, traps that are off, and the depth of the return stack.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/raise.h"
#include "core/run_context.h"
#include "host.h"
#include "host/prologue.h"
#include "support/runtime_harness.h"

namespace {

using test_support::RuntimeHarness;

// The headless clock advances by the quantum for each statement counted at a pump, so the
// clock after each statement tells where the pumps were.
TEST(Prologue, PumpsOnTheFirstAndEveryEleventhStatement) {
    platform::headless::Options options;
    options.quantum_us = 1;
    RuntimeHarness h(options);
    std::vector<int> pumped_at;
    h.run([&] {
        std::uint64_t last = h.backend().now_us();
        for (int n = 1; n <= 25; ++n) {
            rt::statement();
            // With a quantum of 1 the clock moves only where a pump took place, so a changed
            // reading marks statement n. The expected marks 1, 12 and 23 are eleven apart.
            if (h.backend().now_us() != last) pumped_at.push_back(n);
            last = h.backend().now_us();
        }
    });
    EXPECT_EQ(pumped_at, (std::vector<int>{1, 12, 23}));
}

TEST(Prologue, CountsEveryStatement) {
    RuntimeHarness h;
    h.run([] {
        const std::uint64_t before = rt::statements_run();
        for (int i = 0; i < 1000; ++i) rt::statement();
        EXPECT_EQ(rt::statements_run() - before, 1000u);
    });
}

TEST(Prologue, KeepsTheCurrentLineAndModule) {
    RuntimeHarness h;
    // The runtime is handed the address of this record, so it is static and outlives the run.
    static const rt::ModuleRecord module = rt::make_module("M");
    h.run([] {
        rt::set_current_module(&module);
        rt::set_main_module(&module);
        rt::line(120);
        rt::statement();
        EXPECT_EQ(rt::current_line(), 120);
        EXPECT_STREQ(rt::current_module()->name, "M");
        EXPECT_EQ(rt::current_module()->name_length, 1);
    });
}

TEST(ModuleRecord, CutsItsNameToItsCapacity) {
    // A hundred characters exceed the capacity; the last place is kept for the terminating null.
    const std::string name(100, 'x');
    const rt::ModuleRecord m = rt::make_module(name.c_str());
    EXPECT_EQ(m.name_length, rt::ModuleRecord::name_capacity - 1);
    EXPECT_EQ(m.name[rt::ModuleRecord::name_capacity - 1], 0);
}

TEST(Traps, OnlyTheBreakTrapIsOnAndFunctionKeysStartNothing) {
    RuntimeHarness h;
    h.run([] {
        for (int n = 0; n < rt::core::trap_count; ++n) {
            if (n == rt::core::break_trap) continue;
            rt::core::set_trap_pending(n);
        }
        EXPECT_EQ(rt::core::context().pending_count, 0);
        EXPECT_EQ(rt::host::check_events(), nullptr);
    });
}

TEST(ReturnStack, HoldsOneHundredTwentyEightEntries) {
    RuntimeHarness h;
    int pushed = 0;
    h.run([&] {
        // The 129th push raises error 32 and leaves the body before the increment, so pushed stays
        // at 128.
        for (int i = 0; i < 129; ++i) {
            rt::core::push_return({-1, 0}, 0xB101);
            ++pushed;
        }
    });
    EXPECT_EQ(pushed, 128);
    EXPECT_EQ(rt::core::context().errors.number, 32);
}

}  // namespace

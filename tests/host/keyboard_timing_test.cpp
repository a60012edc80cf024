#include <gtest/gtest.h>

#include <string>

#include "core/raise.h"
#include "core/run_context.h"
#include "host/key_queue.h"
#include "host/keyboard_timing.h"
#include "host_test_support.h"
#include "lang/string_ops.h"
#include "support/runtime_harness.h"
#include "support/string_fixture.h"

namespace {

using test_support::pop_text;
using test_support::push_text;

using test_support::RuntimeHarness;

TEST(Inkey, ReturnsTheEmptyStringAtOnceWhenNoKeyWaits) {
    RuntimeHarness h;
    h.run([&] {
        const std::uint64_t before = h.backend().now_us();
        rt::host::inkey(0);
        EXPECT_EQ(pop_text(), "");
        EXPECT_EQ(h.backend().now_us(), before);
    });
}

TEST(Inkey, ReturnsOneCodePerCallAndDeleteAs127) {
    RuntimeHarness h;
    h.run([] {
        auto& q = *host_test::host_record().key_queue;
        for (std::uint8_t c : {'6', '\x82', '\xA0', '\x04', '\x1C'}) rt::host::put_code(q, c);
        const char* expected[] = {"6", "\x82", "\xA0", "\x7F", "\x1C", ""};
        for (const char* e : expected) {
            rt::host::inkey(0);
            EXPECT_EQ(pop_text(), e);
        }
    });
}

TEST(Inkey, AnotherWindowNumberIsError1000) {
    RuntimeHarness h;
    h.run([] { rt::host::inkey(3); });
    EXPECT_EQ(rt::core::context().errors.number, 1000);
}

// Past a run of empty reads, each empty read waits up to a millisecond of the clock for input.
TEST(Inkey, PollingAnEmptyQueueWaitsAfterAThousandEmptyReads) {
    RuntimeHarness h;
    h.run([&] {
        rt::host::idle_state() = {};
        const std::uint64_t start = h.backend().now_us();
        for (std::uint32_t i = 0; i < rt::host::idle_reads_before_wait; ++i) {
            rt::host::inkey(0);
            pop_text();
        }
        EXPECT_EQ(h.backend().now_us(), start);
        rt::host::inkey(0);
        pop_text();
        EXPECT_EQ(h.backend().now_us(), start + rt::host::idle_wait_us);
        // A key that arrives during the wait ends it at once.
        h.backend().press_key("x", h.backend().now_us() + 300);
        rt::host::inkey(0);
        pop_text();
        EXPECT_EQ(h.backend().now_us(), start + rt::host::idle_wait_us + 300);
        // A key read resets the count.
        rt::host::put_code(*host_test::host_record().key_queue, 'k');
        rt::host::inkey(0);
        EXPECT_EQ(pop_text(), "k");
        EXPECT_EQ(rt::host::idle_state().empty_reads, 0u);
    });
}

TEST(Wait, SleepsTenMillisecondsPerCountOnTheClock) {
    const struct {
        std::int32_t n;
        std::uint64_t us;
    } cases[] = {{0, 0}, {1, 10'000}, {30, 300'000}, {100, 1'000'000}, {65535, 655'350'000}};
    for (const auto& c : cases) {
        RuntimeHarness h;
        h.run([&] {
            const std::uint64_t before = h.backend().now_us();
            rt::host::wait(c.n);
            EXPECT_EQ(h.backend().now_us() - before, c.us) << c.n;
        });
    }
}

TEST(Wait, OutsideItsRangeIsError5) {
    for (std::int32_t n : {-1, 65536}) {
        RuntimeHarness h;
        h.run([&] { rt::host::wait(n); });
        EXPECT_EQ(rt::core::context().errors.number, 5) << n;
        EXPECT_EQ(rt::core::context().errors.site >> 8, 0x8Eu);
    }
}

TEST(TimeString, FormatsTheLocalTimeOfDay) {
    platform::headless::Options options;
    options.start_time = {2026, 12, 20, 13, 7, 9, 0};
    RuntimeHarness h(options);
    h.run([] {
        rt::host::time_s();
        EXPECT_EQ(pop_text(), "13:07:09");
    });
}

}  // namespace

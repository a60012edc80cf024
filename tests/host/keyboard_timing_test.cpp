#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/raise.h"
#include "core/run_context.h"
#include "host.h"
#include "host/key_queue.h"
#include "host/keyboard_timing.h"
#include "host_test_support.h"
#include "lang/string_ops.h"
#include "platform/windows/clock.h"
#include "platform/windows/window_system.h"
#include "screen.h"
#include "support/runtime_harness.h"
#include "support/string_fixture.h"

namespace {

using test_support::pop_text;
using test_support::push_text;

using test_support::RuntimeHarness;

// The text the local time shows now, as TIME$ must give it.
std::string local_time_text() {
    const platform::LocalTime t = platform::local_time();
    // Eight characters of hh:mm:ss and the terminating null.
    char text[9];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return text;
}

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
        // The codes go in before the first read, and the reads must give them back in the same
        // order. Code 4 alone changes on the way out, to 0x7F; the sixth read finds the queue
        // drained and gives the empty string.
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

// The short waits of a second of the clock.
constexpr std::uint64_t short_waits = rt::host::short_idle_waits_us / rt::host::idle_wait_us;

// The empty reads that bring a polling program to the long waits.
void read_until_long_waits() {
    for (std::uint64_t i = 0; i < rt::host::idle_reads_before_wait + short_waits; ++i) {
        rt::host::inkey(0);
        pop_text();
    }
}

// One empty read, and how long it waited on the clock.
std::uint64_t empty_read_us(RuntimeHarness& h) {
    const std::uint64_t before = h.backend().now_us();
    rt::host::inkey(0);
    EXPECT_EQ(pop_text(), "");
    return h.backend().now_us() - before;
}

// A queue left empty for a second of waits waits up to 16 ms a read, still ending at a key.
TEST(Inkey, ALongIdleRunWaitsLongerAndStillEndsAtAKey) {
    RuntimeHarness h;
    h.run([&] {
        read_until_long_waits();
        EXPECT_EQ(empty_read_us(h), rt::host::long_idle_wait_us);
        h.backend().press_key("x", h.backend().now_us() + 5000);
        EXPECT_EQ(empty_read_us(h), 5000u);
        rt::host::put_code(*host_test::host_record().key_queue, 'k');
        rt::host::inkey(0);
        EXPECT_EQ(pop_text(), "k");
        EXPECT_EQ(rt::host::idle_state().waits, 0u);
    });
}

// Short waits that take longer than asked (a page's timers give 4 ms for 1) still end after a
// second of the clock, not after a thousand of them.
TEST(Inkey, LongWaitsComeAfterASecondOfShortWaitsHoweverLongTheyTake) {
    RuntimeHarness h;
    h.run([&] {
        for (std::uint32_t i = 0; i < rt::host::idle_reads_before_wait; ++i) {
            rt::host::inkey(0);
            pop_text();
        }
        std::uint64_t short_reads = 0;
        while (empty_read_us(h) == rt::host::idle_wait_us && short_reads < short_waits) {
            ++short_reads;
            h.backend().sleep_ms(3);
        }
        EXPECT_EQ(short_reads, short_waits / 4);
    });
}

// A program that draws between its reads is animating: it keeps the short wait.
TEST(Inkey, AProgramThatDrawsBetweenItsReadsKeepsTheShortWait) {
    RuntimeHarness h;
    h.run([&] {
        read_until_long_waits();
        for (int i = 0; i < 3; ++i) {
            rt::cls(0, 1);
            EXPECT_EQ(empty_read_us(h), rt::host::idle_wait_us) << i;
        }
        // Once it stops drawing, the long wait comes back.
        EXPECT_EQ(empty_read_us(h), rt::host::long_idle_wait_us);
    });
}

// The game's prompt polls INKEY$ and TIME$ in turn: with the long waits it still sees each
// change of the second within the short wait's millisecond.
TEST(Inkey, LongWaitsEndWhereTheTextOfTimeRunsOut) {
    platform::headless::Options options;
    options.start_time = {2026, 12, 20, 13, 7, 9, 400};
    RuntimeHarness h(options);
    h.run([&] {
        std::string shown;
        std::uint64_t waits = 0;
        std::uint64_t latest_us = 0;
        const std::uint64_t run_us = 6'000'000;
        while (h.backend().now_us() < run_us) {
            const std::uint64_t before = h.backend().now_us();
            rt::host::inkey(0);
            pop_text();
            if (h.backend().now_us() != before) ++waits;
            rt::host::time_s();
            const std::string text = pop_text();
            if (text != shown) {
                // The local time's second began at a whole second of the run's clock past 0.6 s.
                const std::uint64_t changed_at =
                    (h.backend().now_us() + 400'000) / 1'000'000 * 1'000'000 - 400'000;
                if (!shown.empty()) latest_us = std::max(latest_us, h.backend().now_us() - changed_at);
                shown = text;
            }
            EXPECT_EQ(text, local_time_text());
        }
        EXPECT_LE(latest_us, rt::host::idle_wait_us);
        // Some 1,000 short waits, then about 60 a second.
        EXPECT_LT(waits, short_waits + 6 * 70);
    });
}

TEST(Wait, SleepsTenMillisecondsPerCountOnTheClock) {
    const struct {
        std::int32_t n;
        // The expected time is n times 10,000 microseconds: 30 gives 300,000, and the upper bound
        // 65535 gives 655,350,000. Both ends of the accepted range are in the table.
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
        // The shift drops the low byte, so a site from 0x8E00 to 0x8EFF passes; the test fixes the
        // group and leaves the exact site open.
        EXPECT_EQ(rt::core::context().errors.site >> 8, 0x8Eu);
    }
}

TEST(TimeString, FormatsTheLocalTimeOfDay) {
    platform::headless::Options options;
    // The one-digit minute and second show that the fields are padded with zeros: 7 and 9 come out
    // as 07 and 09.
    options.start_time = {2026, 12, 20, 13, 7, 9, 0};
    RuntimeHarness h(options);
    h.run([] {
        rt::host::time_s();
        EXPECT_EQ(pop_text(), "13:07:09");
    });
}

TEST(TimeString, ChangesExactlyWhenTheSecondOfTheClockChanges) {
    struct Case {
        const char* name;
        platform::LocalTime start;
        std::uint32_t step_ms;
        int steps;
    };
    // The starts put the first change of second at different distances: 1000, 500 and 1 ms. The
    // midnight case crosses into the next year after 1003 ms. Steps of 997 ms reach each second at
    // a shifting point, over about five minutes in all.
    const Case cases[] = {
        {"from a whole second, millisecond steps", {2026, 12, 20, 13, 7, 9, 0}, 1, 3500},
        {"from mid-second", {2026, 12, 20, 13, 7, 9, 500}, 1, 2600},
        {"from the last millisecond", {2026, 12, 20, 13, 7, 9, 999}, 1, 1200},
        {"over midnight", {2026, 12, 31, 23, 59, 58, 997}, 1, 2500},
        {"long steps", {2026, 12, 20, 13, 7, 9, 250}, 997, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::headless::Options options;
        options.start_time = c.start;
        RuntimeHarness h(options);
        h.run([&] {
            // Mismatches are counted and checked once, so a text that lags does not report a
            // failure for each of up to 3500 steps.
            int wrong = 0;
            for (int i = 0; i < c.steps; ++i) {
                rt::host::time_s();
                // No statement or sleep stands between time_s and local_time_text, so a change of
                // second cannot be put between the two readings by the test itself.
                if (pop_text() != local_time_text()) ++wrong;
                // Statements move the virtual clock too, between the sleeps.
                rt::statement();
                platform::sleep_ms(c.step_ms);
            }
            EXPECT_EQ(wrong, 0);
        });
    }
}

TEST(TimeString, ANewRunReadsItsOwnClock) {
    // The same moment of two runs' clocks that show different times.
    for (int hour : {13, 14, 13}) {
        platform::headless::Options options;
        options.start_time = {2026, 12, 20, hour, 7, 9, 0};
        RuntimeHarness h(options);
        h.run([&] {
            rt::host::time_s();
            EXPECT_EQ(pop_text(), std::to_string(hour) + ":07:09");
        });
    }
}

TEST(TimeString, APauseThatHoldsTheClockHoldsTheText) {
    RuntimeHarness h;
    h.run([&] {
        const platform::WindowId w = RuntimeHarness::main_window();
        platform::sleep_ms(400);
        rt::host::time_s();
        EXPECT_EQ(pop_text(), "12:00:00");
        // Ten seconds of pause, from 0.5 s on the backend's timeline.
        platform::NativeEvent pause;
        pause.kind = platform::NativeEvent::Kind::pause;
        pause.window = w;
        platform::NativeEvent resume = pause;
        resume.kind = platform::NativeEvent::Kind::resume;
        h.backend().schedule(500'000, pause);
        h.backend().schedule(10'500'000, resume);
        // This takes the backend's clock from 0.4 s to 0.6 s, past the moment at which the pause
        // is due, so that the peek below meets it.
        platform::sleep_ms(200);
        platform::Message m;
        platform::peek_message(m, 0, 0, platform::Peek::keep);  // held here until the resume
        EXPECT_GE(h.backend().now_us(), 10'500'000u);
        for (int i = 0; i < 1000; ++i) {
            rt::host::time_s();
            EXPECT_EQ(pop_text(), local_time_text());
            platform::sleep_ms(1);
        }
        rt::host::time_s();
        // The thousand sleeps put the backend's clock at 11.5 s or later. Had the ten paused
        // seconds counted, the text would be at least 12:00:11.
        EXPECT_EQ(pop_text(), "12:00:01");
    });
}

}  // namespace

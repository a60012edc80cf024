// The runtime's own menu and dialog hold a running program as the player's pause does: a WAIT
// keeps its own length, INKEY$ and TIME$ see no time pass while the menu is open.
#include <gtest/gtest.h>

#include <string>

#include "host.h"
#include "host/keyboard_timing.h"
#include "lang.h"
#include "platform/windows/backend.h"
#include "support/runtime_harness.h"
#include "support/string_fixture.h"

namespace {

using test_support::pop_text;
using test_support::RuntimeHarness;

constexpr std::uint64_t second = 1'000'000;

platform::NativeEvent hold_event(platform::NativeEvent::Kind kind, platform::Hold hold) {
    platform::NativeEvent e;
    e.kind = kind;
    e.window = RuntimeHarness::main_window();
    e.hold = hold;
    return e;
}

std::string time_now() {
    rt::host::time_s();
    return pop_text();
}

// The menu opens a second into a WAIT of five seconds and stays open a minute; the keys dialog
// opens while the program polls INKEY$ and stays open a minute. The WAIT sleeps its five
// seconds and the program is held at the pump after it, until the menu closes, as a menu that
// opens at the next pump would hold it. TIME$ moves by the WAIT and the polling's own time,
// never by the time the program was held.
TEST(Holds, AWaitAndAnInkeyLoopLoseNoTimeToTheMenuOrTheDialog) {
    platform::headless::Options o;
    o.quantum_us = 0;  // the program's own time is its WAIT and its idle waits alone
    RuntimeHarness h(o);
    std::string before;
    std::string after_wait;
    std::string after_poll;
    std::uint64_t end_us = 0;
    h.run([&] {
        using Kind = platform::NativeEvent::Kind;
        rt::statement();
        const std::uint64_t start = h.backend().now_us();
        before = time_now();
        h.backend().schedule(start + 1 * second, hold_event(Kind::hold, platform::Hold::menu));
        h.backend().schedule(start + 61 * second, hold_event(Kind::release, platform::Hold::menu));
        rt::host::wait(500);
        for (int i = 0; i < 20; ++i) rt::statement();
        after_wait = time_now();
        const std::uint64_t poll_start = h.backend().now_us();
        h.backend().schedule(poll_start + 2 * second, hold_event(Kind::hold, platform::Hold::dialog));
        h.backend().schedule(poll_start + 62 * second, hold_event(Kind::release, platform::Hold::dialog));
        // Polls until three seconds of the program's own time have passed.
        while (time_now() != "12:00:08") {
            rt::statement();
            rt::host::inkey(0);
            pop_text();
        }
        after_poll = time_now();
        end_us = h.backend().now_us() - start;
    });
    EXPECT_EQ(before, "12:00:00");
    EXPECT_EQ(after_wait, "12:00:05");
    EXPECT_EQ(after_poll, "12:00:08");
    // The display's clock went through the WAIT, the menu after it (56 s), the polling and the
    // dialog's minute.
    EXPECT_GE(end_us, 124 * second);
    EXPECT_LT(end_us, 125 * second);
}

}  // namespace

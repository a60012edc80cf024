/*
 * Posts three private message kinds to a probe window and checks which of them pump_queue hands to
 * its step, in what order, and why it ends. The step calls dispatch_step, which brings a message
 * to probe_proc, and that notes the kind in g_received. The list is shared by the whole file:
 * make_probe and left_over clear it, so what a pump dispatched must be checked before left_over is
 * called.
 */
#include "host/message_pump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/runtime_harness.h"

namespace {

using rt::host::MessageRange;
using rt::host::PumpEnd;
using rt::host::PumpStep;
using rt::host::PumpWait;
using test_support::RuntimeHarness;

namespace msg = platform::msg;

constexpr std::uint32_t u1 = msg::user + 1;
constexpr std::uint32_t u2 = msg::user + 2;
constexpr std::uint32_t u3 = msg::user + 3;
// Both ends belong to the range: the cases below expect u1 and u3 themselves to be taken.
constexpr MessageRange user_kinds{u1, u3};

// What the probe window's procedure was given, in order.
std::vector<std::uint32_t> g_received;

std::intptr_t probe_proc(platform::WindowId w, std::uint32_t kind, std::uintptr_t wparam,
                         std::intptr_t lparam) {
    // Creating a window brings it messages of its own; the filter keeps them out of the list,
    // which would otherwise not equal the expected kinds.
    if (kind >= u1 && kind <= u3) g_received.push_back(kind);
    return platform::default_window_proc(w, kind, wparam, lparam);
}

// A window of its own beside the main window, so that only the test's messages are counted.
platform::WindowId make_probe() {
    platform::WindowClass wc;
    wc.name = "PumpProbe";
    wc.procedure = probe_proc;
    platform::register_class(wc);
    g_received.clear();
    return platform::create_window("PumpProbe", "", 0, {0, 0, 8, 8}, 0, 0);
}

// Dispatches what is left of the test's messages and tells which they were.
std::vector<std::uint32_t> left_over() {
    g_received.clear();
    // The queued wait makes the pump return once nothing in the range is left, so this also works
    // when the list should be empty.
    rt::host::pump_queue(user_kinds, PumpWait::queued, rt::host::dispatch_step);
    return g_received;
}

TEST(MessagePump, TakesItsRangeInOrderUntilEmptyOrStopped) {
    struct Case {
        std::string name;
        MessageRange range;
        PumpWait wait;
        std::uint32_t stop_after;  // 0: the step never stops
        PumpEnd end;
        std::vector<std::uint32_t> dispatched;
        std::vector<std::uint32_t> left;
    };
    // The kinds are posted as u1, u3, u2, so queue order cannot be mistaken for numeric order.
    // With the range u2 to u3, u1 is passed over and stays queued. The blocking case stops on the
    // last message posted, so it has no need of another to end.
    const std::vector<Case> cases = {
        {"all of the range", user_kinds, PumpWait::queued, 0, PumpEnd::empty, {u1, u3, u2}, {}},
        {"part of the range", {u2, u3}, PumpWait::queued, 0, PumpEnd::empty, {u3, u2}, {u1}},
        {"stopped by the step", user_kinds, PumpWait::queued, u3, PumpEnd::stopped, {u1, u3}, {u2}},
        {"waiting until stopped", user_kinds, PumpWait::blocking, u2, PumpEnd::stopped, {u1, u3, u2}, {}},
    };
    for (const Case& c : cases) {
        RuntimeHarness h;
        h.run([&] {
            const platform::WindowId probe = make_probe();
            for (const std::uint32_t kind : {u1, u3, u2}) platform::post_message(probe, kind, 0, 0);
            const PumpEnd end = rt::host::pump_queue(c.range, c.wait, [&](const platform::Message& m) {
                // Dispatching comes before the decision to stop, which is why the stopping message
                // is found in dispatched and not in left.
                rt::host::dispatch_step(m);
                return m.kind == c.stop_after ? PumpStep::stop : PumpStep::go_on;
            });
            EXPECT_EQ(end, c.end) << c.name;
            EXPECT_EQ(g_received, c.dispatched) << c.name;
            EXPECT_EQ(left_over(), c.left) << c.name;
        });
    }
}

// The quit message comes after the posted messages and ends the pump; the step never sees it.
TEST(MessagePump, TheQuitMessageEndsThePumpBeforeTheStep) {
    RuntimeHarness h;
    h.run([&] {
        const platform::WindowId probe = make_probe();
        platform::post_message(probe, u1, 0, 0);
        platform::post_quit_message(0);
        platform::post_message(probe, u2, 0, 0);
        bool step_saw_quit = false;
        // The empty braces give the default range, which takes in the probe's messages as well as
        // the quit message.
        const PumpEnd end = rt::host::pump_queue({}, PumpWait::queued, [&](const platform::Message& m) {
            if (m.kind == msg::quit) step_saw_quit = true;
            return rt::host::dispatch_step(m);
        });
        EXPECT_EQ(end, PumpEnd::quit);
        EXPECT_FALSE(step_saw_quit);
        EXPECT_EQ(g_received, (std::vector<std::uint32_t>{u1, u2}));
        // A second pump ends as empty, which shows that the first one consumed the quit message.
        EXPECT_EQ(rt::host::pump_queue({}, PumpWait::queued, rt::host::dispatch_step), PumpEnd::empty);
    });
}

}  // namespace

// The pump of a quiet window system: it counts its statements and does nothing else only while
// nothing can be queued, presented, painted or delivered, and anything that could be takes the
// quiet back before the next pump.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/draw/surface.h"
#include "platform/windows/pause.h"
#include "platform/windows/window_system.h"
#include "window_fixture.h"

namespace {

using namespace platform;
using window_fixture::WindowTest;

constexpr std::uint64_t k_quantum_us = 100;

headless::Options options() {
    headless::Options o;
    o.quantum_us = k_quantum_us;
    return o;
}

class QuietPumpTest : public WindowTest {
protected:
    QuietPumpTest() : WindowTest(options()) {}

    void SetUp() override {
        w = make_window(16, 8);
        full_pump();
    }

    // What a full pump at the statement count does: take everything, present, then ask the
    // backend how long it stays quiet.
    void full_pump() {
        pump();
        present_all();
        pumped(statements);
    }

    WindowId w = 0;
    std::uint64_t statements = 1000;
};

TEST_F(QuietPumpTest, CountsTheStatementsOnTheClockWhileNothingCanCome) {
    const std::uint64_t before = backend.now_us();
    EXPECT_TRUE(quiet_pump(statements + 11, 11));
    EXPECT_TRUE(quiet_pump(statements + 22, 11));
    EXPECT_EQ(backend.now_us(), before + 22 * k_quantum_us);
}

TEST_F(QuietPumpTest, TheNextEventEndsTheQuietAtItsStatement) {
    ASSERT_TRUE(backend.press_key("A", backend.now_us() + 50 * k_quantum_us, w));
    full_pump();
    EXPECT_TRUE(quiet_pump(statements + 49, 49));
    EXPECT_FALSE(quiet_pump(statements + 50, 1));
}

// An observer of the polls that says when it next acts ends the quiet there, even with an
// event due later.
TEST_F(QuietPumpTest, AnObserversDeadlineEndsTheQuietBeforeALaterEvent) {
    const std::uint64_t now = backend.now_us();
    ASSERT_TRUE(backend.press_key("A", now + 500 * k_quantum_us, w));
    backend.on_poll = [] {};
    backend.on_poll_deadline = [&] { return now + 30 * k_quantum_us; };
    full_pump();
    EXPECT_TRUE(quiet_pump(statements + 29, 29));
    EXPECT_FALSE(quiet_pump(statements + 30, 1));
    backend.on_poll = nullptr;
    backend.on_poll_deadline = nullptr;
}

// Each thing a program can do between two pumps that gives the next pump work.
TEST_F(QuietPumpTest, WhatGivesThePumpWorkTakesTheQuietBack) {
    const struct {
        std::string what;
        std::function<void()> act;
    } cases[] = {
        {"a posted message", [this] { post_message(w, msg::user, 0, 0); }},
        {"a posted quit", [] { post_quit_message(0); }},
        {"drawing",
         [this] {
             window_surface(w).add_damage({0, 0, 1, 1});
         }},
        {"an invalidated window", [this] { invalidate(w, nullptr, false); }},
        {"a pause asked for", [] { detail::request_pause(true); }},
        {"an event scheduled from outside",
         [this] { backend.press_key("A", backend.now_us() + 1000 * k_quantum_us, w); }},
        {"a wait past the next event",
         [this] {
             backend.press_key("A", backend.now_us() + 1000 * k_quantum_us, w);
             full_pump();
             sleep_ms(200);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        detail::request_pause(false);
        full_pump();
        ASSERT_TRUE(quiet_pump(statements + 1, 1));
        c.act();
        const std::uint64_t before = backend.now_us();
        EXPECT_FALSE(quiet_pump(statements + 2, 1));
        EXPECT_EQ(backend.now_us(), before) << "a pump with work counts its statements itself";
    }
}

}  // namespace

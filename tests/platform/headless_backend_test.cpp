/*
 * Checks the headless backend, which runs on a virtual clock: sleeping, counted statements and
 * waits move the time. Events go in through schedule, push or press_key and reach a Collector once
 * poll_events or wait_events finds them due. A wait moves the clock to the next event, to the end
 * of its bound or to a time limit not yet reached, whichever comes first. The first tests drive a
 * backend on its own; the LimitedRun tests at the end go through the window system and its message
 * loop.
 */
#include "platform/headless/headless_backend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows/clock.h"
#include "platform/windows/key_names.h"
#include "window_fixture.h"

namespace {

using namespace platform;
using platform::headless::HeadlessBackend;
using window_fixture::script;
using window_fixture::WindowTest;

// Collects what the backend delivers, without a window system.
class Collector final : public EventSink {
public:
    // Keeps a copy, so that a test can look at the event after the delivering call has returned.
    void deliver(const NativeEvent& e) override { events.push_back(e); }
    std::vector<NativeEvent> events;
};

// Sets only kind, window and key; the other members keep their defaults. The window need not
// exist: the tests pass 1 to backends that have no windows.
NativeEvent event_for(WindowId w, int key) {
    NativeEvent e;
    e.kind = NativeEvent::Kind::key_down;
    e.window = w;
    e.key = key;
    return e;
}

TEST(HeadlessClock, SleepAndStatementsAdvanceTheVirtualClock) {
    headless::Options o;
    // The virtual price of one counted statement. The sleep gives 3000 us and the four statements
    // 4 * 250 = 1000 us, together 4000.
    o.quantum_us = 250;
    HeadlessBackend b(o);
    b.sleep_ms(3);
    b.count_statements(4);
    EXPECT_EQ(b.monotonic_us(), 4000u);
}

// Each case crosses a different boundary: a plain second, the hour, the year, the leap day of
// 2024, and the end of February in 2026, which has no leap day.
TEST(HeadlessClock, LocalTimeCarriesIntoTheCalendar) {
    const struct {
        LocalTime start;
        std::uint64_t elapsed_us;
        LocalTime expected;
    } cases[] = {
        {{2026, 1, 1, 12, 0, 0, 0}, 1'500'000, {2026, 1, 1, 12, 0, 1, 500}},
        {{2026, 1, 1, 12, 59, 59, 900}, 200'000, {2026, 1, 1, 13, 0, 0, 100}},
        {{2026, 12, 31, 23, 59, 59, 0}, 1'000'000, {2027, 1, 1, 0, 0, 0, 0}},
        {{2024, 2, 28, 23, 0, 0, 0}, 3'600'000'000ULL, {2024, 2, 29, 0, 0, 0, 0}},
        {{2026, 2, 28, 12, 0, 0, 0}, 86'400'000'000ULL, {2026, 3, 1, 12, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        headless::Options o;
        o.start_time = c.start;
        HeadlessBackend b(o);
        // The cases give microseconds but sleep_ms takes 32-bit milliseconds. The longest case,
        // one day, is 86'400'000 ms and fits.
        b.sleep_ms(static_cast<std::uint32_t>(c.elapsed_us / 1000));
        const LocalTime t = b.local_time();
        const LocalTime& e = c.expected;
        // Compared as vectors, so that a failure prints all seven fields side by side.
        EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond}),
                  (std::vector<int>{e.year, e.month, e.day, e.hour, e.minute, e.second, e.millisecond}));
    }
}

TEST(HeadlessEvents, PollDeliversWhatIsDueInOrder) {
    HeadlessBackend b;
    Collector c;
    // Scheduled out of order on purpose: the time decides first, and for equal times (B and C at
    // 2000) the order of the schedule calls.
    b.schedule(2000, event_for(1, 'B'));
    b.schedule(1000, event_for(1, 'A'));
    b.schedule(2000, event_for(1, 'C'));
    // The clock still stands before 1000, and polling does not move it, so nothing may arrive.
    b.poll_events(c);
    EXPECT_TRUE(c.events.empty());
    b.sleep_ms(2);
    b.push(event_for(1, 'D'));  // now, after the others due now
    b.poll_events(c);
    std::string keys;
    for (const NativeEvent& e : c.events) keys += static_cast<char>(e.key);
    EXPECT_EQ(keys, "ABCD");
    EXPECT_EQ(b.pending_events(), 0u);
}

TEST(HeadlessEvents, WaitJumpsToTheNextEventOrWaitsItsWhile) {
    HeadlessBackend b;
    Collector c;
    b.schedule(10'000'000, event_for(1, 'A'));
    // The bound ends long before the event at 10 s, so the clock stops at 1 s with nothing
    // delivered.
    b.wait_events(c, 1'000'000);
    EXPECT_EQ(b.now_us(), 1'000'000u);
    EXPECT_TRUE(c.events.empty());
    // From 1 s this bound would reach 21 s, but the event at 10 s ends the wait early. Scheduled
    // times are absolute, not counted from the start of the wait.
    b.wait_events(c, 20'000'000);
    EXPECT_EQ(b.now_us(), 10'000'000u);
    ASSERT_EQ(c.events.size(), 1u);
}

TEST(HeadlessEvents, WaitingForeverWithNothingScheduledReachesTheTimeLimit) {
    headless::Options o;
    o.time_limit_us = 60'000'000;
    HeadlessBackend b(o);
    Collector c;
    int called = 0;
    // Only counts the calls. The wait still has to return by itself once the limit is reached, or
    // the test would hang.
    b.on_time_limit = [&] { ++called; };
    b.wait_events(c, platform::Backend::wait_forever);
    EXPECT_EQ(b.now_us(), 60'000'000u);
    EXPECT_EQ(called, 1);
}

TEST(HeadlessEvents, ABoundedWaitWithNothingScheduledPassesItsLength) {
    headless::Options o;
    // Lies between two and three waits of 1'000, so that the third wait is the one cut short: the
    // clock goes 1'000, 2'000, 2'500.
    o.time_limit_us = 2'500;
    HeadlessBackend b(o);
    Collector c;
    int called = 0;
    b.on_time_limit = [&] { ++called; };
    b.wait_events(c, 1'000);
    EXPECT_EQ(b.now_us(), 1'000u);
    EXPECT_EQ(called, 0);
    b.wait_events(c, 1'000);
    b.wait_events(c, 1'000);
    EXPECT_EQ(b.now_us(), 2'500u) << "the wait ends at the limit";
    EXPECT_EQ(called, 1);
}

// Runs waits whose event or bound lies before, at or after the limit of 5 s, and checks where the
// clock stops, what is delivered and whether the callback ran.
TEST(HeadlessEvents, NoWaitPassesTheTimeLimit) {
    constexpr std::uint64_t limit = 5'000'000;
    // Zero can stand for no event because the cases use no event at time zero.
    constexpr std::uint64_t none = 0;
    const struct {
        const char* name;
        std::uint64_t event_at;  // none: nothing scheduled
        std::uint64_t max_us;
        std::uint64_t ends_at;
        std::size_t delivered;
    } cases[] = {
        {"forever, event after the limit", 100'000'000, platform::Backend::wait_forever, limit, 0},
        {"bounded, event after the limit", 100'000'000, 60'000'000, limit, 0},
        {"bounded, nothing scheduled", none, 60'000'000, limit, 0},
        {"forever, event before the limit", 3'000'000, platform::Backend::wait_forever, 3'000'000, 1},
        {"bounded, event at the limit", limit, 60'000'000, limit, 1},
    };
    for (const auto& t : cases) {
        headless::Options o;
        o.time_limit_us = limit;
        HeadlessBackend b(o);
        Collector c;
        int called = 0;
        b.on_time_limit = [&] { ++called; };
        // Moves the clock off zero before the wait, so that the end points are seen to be absolute
        // times and not lengths added to the start.
        b.count_statements(10);
        if (t.event_at != none) b.schedule(t.event_at, event_for(1, 'A'));
        b.wait_events(c, t.max_us);
        EXPECT_EQ(b.now_us(), t.ends_at) << t.name;
        EXPECT_EQ(c.events.size(), t.delivered) << t.name;
        // Reaching the limit exactly counts as reaching it: the event at the limit is delivered
        // and the callback runs too.
        EXPECT_EQ(called, t.ends_at >= limit ? 1 : 0) << t.name;
        // Past the limit, waits go on to what comes, as before.
        if (t.event_at > limit) {
            // The limit stops the clock only once. The event at 100 s, held back before, is now
            // reached, and the callback is not called a second time.
            b.wait_events(c, platform::Backend::wait_forever);
            EXPECT_EQ(b.now_us(), t.event_at) << t.name;
            EXPECT_EQ(c.events.size(), 1u) << t.name;
            EXPECT_EQ(called, 1) << t.name;
        }
    }
}

TEST(HeadlessEvents, ABoundedWaitIsAnIdleMomentAndInputScheduledThenEndsIt) {
    HeadlessBackend b;
    Collector c;
    int idle = 0;
    // Runs inside wait_events, before the clock has moved. The event it pushes is due at once, so
    // the wait looks again and ends at time 0 instead of at 1'000.
    b.on_idle_wait = [&] {
        ++idle;
        EXPECT_FALSE(b.event_due());
        b.push(event_for(1, 'A'));
        EXPECT_TRUE(b.event_due());
    };
    b.wait_events(c, 1'000);
    EXPECT_EQ(idle, 1);
    EXPECT_EQ(b.now_us(), 0u) << "input due now: no waiting";
    ASSERT_EQ(c.events.size(), 1u);
    EXPECT_FALSE(b.event_due());

    // This callback adds no input, so the second wait lasts its whole 1'000 us.
    b.on_idle_wait = [&] { ++idle; };
    b.wait_events(c, 1'000);
    EXPECT_EQ(idle, 2);
    EXPECT_EQ(b.now_us(), 1'000u);
    // Waiting for a message without a bound is no polling: not idle.
    b.schedule(5'000, event_for(1, 'B'));
    EXPECT_FALSE(b.event_due());
    // The clock goes from 1'000 to the event at 5'000 while the idle count stays at 2.
    b.wait_events(c, platform::Backend::wait_forever);
    EXPECT_EQ(idle, 2);
    EXPECT_EQ(c.events.size(), 2u);
}

TEST(HeadlessEvents, PollingPastTheTimeLimitReachesItOnce) {
    headless::Options o;
    o.time_limit_us = 1'000;
    HeadlessBackend b(o);
    Collector c;
    int called = 0;
    b.on_time_limit = [&] { ++called; };
    // Still before the limit: a poll at this time must not report it.
    b.poll_events(c);
    EXPECT_EQ(called, 0);
    // Takes the clock beyond the limit without a wait. The next poll notices this and calls back;
    // the one after it must stay silent.
    b.count_statements(100);
    b.poll_events(c);
    b.poll_events(c);
    EXPECT_EQ(called, 1);
}

TEST(HeadlessEvents, MessageBoxesAreRecordedAndScripted) {
    HeadlessBackend b;
    Collector c;
    // Answers are used from the front, one for each box. The flag in the second one asks for a
    // help event before the box is answered.
    b.box_answers.push_back({BoxAnswer::closed, false});
    b.box_answers.push_back({BoxAnswer::ok, true});
    EXPECT_EQ(b.message_box(3, "t", "c", BoxIcon::error, BoxButtons::ok, c), BoxAnswer::closed);
    EXPECT_TRUE(c.events.empty());
    // The help event reaches the sink during the call and names the owner window 3, while the call
    // itself still returns the final answer.
    EXPECT_EQ(b.message_box(3, "t2", "c", BoxIcon::none, BoxButtons::ok_help, c), BoxAnswer::ok);
    ASSERT_EQ(c.events.size(), 1u);
    EXPECT_EQ(c.events[0].kind, NativeEvent::Kind::help);
    EXPECT_EQ(c.events[0].window, 3u);
    // Both scripted answers are used up by now, and a box without one is answered with ok.
    EXPECT_EQ(b.message_box(3, "t3", "c", BoxIcon::none, BoxButtons::ok, c), BoxAnswer::ok);
    ASSERT_EQ(b.boxes().size(), 3u);
    EXPECT_EQ(b.boxes()[1].text, "t2");
    EXPECT_EQ(b.boxes()[1].buttons, BoxButtons::ok_help);
}

TEST(HeadlessEvents, KeyDownNowFollowsDeliveredKeys) {
    HeadlessBackend b;
    Collector c;
    // The strokes are set for 1000 us, so the first poll delivers none and Ctrl does not yet count
    // as held.
    ASSERT_TRUE(b.press_key("Ctrl+C", 1000));
    b.poll_events(c);
    EXPECT_FALSE(b.key_down_now(vk::control));
    b.sleep_ms(1);
    // Queued at the same time as the strokes but after them. One poll therefore delivers the press
    // and release of Ctrl and C and then Shift, which has no release and stays down.
    b.push(event_for(1, vk::shift));
    b.poll_events(c);
    EXPECT_FALSE(b.key_down_now(vk::control));
    EXPECT_FALSE(b.key_down_now('C'));
    EXPECT_TRUE(b.key_down_now(vk::shift));
}

TEST(HeadlessFrame, NoFrameAndSixteenPixelBars) {
    HeadlessBackend b;
    EXPECT_EQ(b.frame_margins(style::overlapped_window), Rect{});
    EXPECT_EQ(b.scroll_bar_size(), 16);
}

// --- press_key -------------------------------------------------------------------------------

struct Stroke {
    NativeEvent::Kind kind;
    int key;
    std::string text;
};

// Presses a key on a new backend and returns what was delivered. A refused name gives an empty
// list, which the size checks in the callers turn into a failure.
std::vector<Stroke> strokes_of(const std::string& name, bool num_lock = true) {
    HeadlessBackend b;
    // Set before the press, since it decides whether a keypad digit comes out as a digit or as a
    // cursor key.
    b.num_lock = num_lock;
    Collector c;
    if (!b.press_key(name)) return {};
    b.poll_events(c);
    std::vector<Stroke> out;
    for (const NativeEvent& e : c.events) {
        // The text is bytes with a length, so it is copied by length and not read up to a
        // terminator.
        out.push_back({e.kind, e.key, std::string(reinterpret_cast<const char*>(e.text), e.text_length)});
    }
    return out;
}

// A character name gives the text as written, while letters share the upper-case key code: "a" and
// "Y" give keys 'A' and 'Y'. No Shift stroke is added, not even for "Y" or "?", so each name makes
// exactly two strokes.
TEST(HeadlessKeys, PressTypesTheKeysText) {
    const struct {
        const char* name;
        int key;
        std::string text;
    } cases[] = {
        {"Enter", vk::return_, "\r"},
        {"Escape", vk::escape, "\x1b"},
        {"Backspace", vk::back, "\b"},
        {"Tab", vk::tab, "\t"},
        {"Space", vk::space, " "},
        {"a", 'A', "a"},
        {"Y", 'Y', "Y"},
        {"6", '6', "6"},
        {"?", 0xBF, "?"},
        {"Left", vk::left, ""},
        {"PageDown", vk::next, ""},
        {"Delete", vk::delete_, ""},
        {"F1", vk::f1, ""},
        {"F12", vk::f12, ""},
        {"Clear", vk::clear, ""},
        {"Numpad4", vk::numpad_0 + 4, "4"},
    };
    for (const auto& c : cases) {
        const std::vector<Stroke> s = strokes_of(c.name);
        ASSERT_EQ(s.size(), 2u) << c.name;
        EXPECT_EQ(s[0].kind, NativeEvent::Kind::key_down) << c.name;
        EXPECT_EQ(s[0].key, c.key) << c.name;
        EXPECT_EQ(s[0].text, c.text) << c.name;
        EXPECT_EQ(s[1].kind, NativeEvent::Kind::key_up) << c.name;
        EXPECT_EQ(s[1].key, c.key) << c.name;
    }
}

// The modifier goes down first and up last, so the main key's press is stroke 1 of 4. Its text
// takes the modifier into account: Ctrl+C gives the control character 3, as C is the third letter,
// and Shift+1 gives "!".
TEST(HeadlessKeys, ModifiersAreHeldAroundTheKey) {
    using K = NativeEvent::Kind;
    const struct {
        const char* name;
        std::vector<std::pair<K, int>> keys;
        std::string text;  // of the main key
    } cases[] = {
        {"Ctrl+C",
         {{K::key_down, vk::control}, {K::key_down, 'C'}, {K::key_up, 'C'}, {K::key_up, vk::control}},
         "\x03"},
        {"Shift+Home",
         {{K::key_down, vk::shift}, {K::key_down, vk::home}, {K::key_up, vk::home}, {K::key_up, vk::shift}},
         ""},
        {"Shift+a",
         {{K::key_down, vk::shift}, {K::key_down, 'A'}, {K::key_up, 'A'}, {K::key_up, vk::shift}},
         "A"},
        {"Shift+1",
         {{K::key_down, vk::shift}, {K::key_down, '1'}, {K::key_up, '1'}, {K::key_up, vk::shift}},
         "!"},
    };
    for (const auto& c : cases) {
        const std::vector<Stroke> s = strokes_of(c.name);
        std::vector<std::pair<K, int>> keys;
        for (const Stroke& st : s) keys.emplace_back(st.kind, st.key);
        EXPECT_EQ(keys, c.keys) << c.name;
        // Guards the indexing of s below, which a refused name would otherwise take out of bounds.
        ASSERT_EQ(s.size(), 4u);
        EXPECT_EQ(s[1].text, c.text) << c.name;
        EXPECT_EQ(s[0].text, "") << c.name;
    }
}

TEST(HeadlessKeys, KeypadWithoutNumLockIsTheCursorBlock) {
    // Indexed by the digit on the key: 0 is Insert, 5 in the middle is Clear, 9 is Page Up.
    const int expected[] = {vk::insert, vk::end,   vk::down, vk::next, vk::left,
                            vk::clear,  vk::right, vk::home, vk::up,   vk::prior};
    for (int n = 0; n < 10; ++n) {
        const std::vector<Stroke> s = strokes_of("Numpad" + std::to_string(n), false);
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[0].key, expected[n]) << n;
        EXPECT_EQ(s[0].text, "") << n;
    }
}

// The long numbers check for wrapping: 4294967297 is 2^32 + 1 and would become F1 in 32 bits.
// Leading zeros are refused as well, and so is a modifier without a key.
TEST(HeadlessKeys, UnknownNamesAreRefused) {
    HeadlessBackend b;
    for (const char* name : {"", "Foo", "F13", "F0", "Ctrl+", "Numpad", "Numpad10", "\x82\xa0", "F01", "F100",
                             "F4294967297", "F99999999999"}) {
        EXPECT_FALSE(b.press_key(name)) << name;
    }
    // A refused name leaves nothing behind, not even the press of the Ctrl in "Ctrl+".
    EXPECT_EQ(b.pending_events(), 0u);
    // The last plus is the key and the one before it the separator. The ASSERT comes first because
    // the next line dereferences the result.
    ASSERT_TRUE(platform::parse_key_name("Shift++", true).has_value());
    EXPECT_TRUE(platform::parse_key_name("Shift++", true)->shift);
    EXPECT_TRUE(platform::parse_key_name("ctrl+shift+enter", true).has_value());
}

// --- with the window system ------------------------------------------------------------------

class LimitedRun : public WindowTest {
protected:
    LimitedRun() : WindowTest(limited()) {}
    // Static because its result is an argument of the base class constructor, which runs before
    // this object's own members exist.
    static headless::Options limited() {
        headless::Options o;
        o.time_limit_us = 30'000'000;
        return o;
    }
};

TEST_F(LimitedRun, TheTimeLimitClosesEveryWindow) {
    const WindowId a = make_window();
    const WindowId b = make_window();
    Message m;
    // The default procedure destroys the windows; the test ends when they are gone.
    while (is_window(a) || is_window(b)) {
        // With no input scheduled, get_message waits on until the clock reaches 30 s; the messages
        // that close the windows follow from that. The ASSERT ends the loop if a quit message
        // turns up instead.
        ASSERT_TRUE(get_message(m, 0, 0));
        translate_message(m);
        dispatch_message(m);
    }
    EXPECT_EQ(backend.now_us(), 30'000'000u);
    EXPECT_TRUE(backend.windows().empty());
}

TEST_F(LimitedRun, ClockForwardsToTheBackend) {
    sleep_ms(1500);
    count_statements(10);
    // 1500 ms and 10 statements at 100 us each make 1'501'000 us. The calendar starts at twelve
    // sharp, so it then reads second 1 and millisecond 501.
    EXPECT_EQ(monotonic_us(), 1'501'000u);
    const LocalTime t = local_time();
    EXPECT_EQ(t.hour, 12);
    EXPECT_EQ(t.second, 1);
    EXPECT_EQ(t.millisecond, 501);
}

TEST_F(LimitedRun, ViewsShowTheWindows) {
    const WindowId w = make_window(30, 20);
    ASSERT_NE(backend.view(w), nullptr);
    EXPECT_TRUE(backend.view(w)->visible);
    // The size asked for is the client size, without any frame added.
    EXPECT_EQ(backend.view(w)->client, (Size{30, 20}));
    EXPECT_EQ(backend.windows(), std::vector<WindowId>{w});
    EXPECT_EQ(script().received.front().kind, msg::create);
}

}  // namespace

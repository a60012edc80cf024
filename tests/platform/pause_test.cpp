// The player's pause on the headless backend: the program is held at its next pump or wait,
// its clock is held with it, the window's own business goes on, and the player's keys never
// reach the program.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/windows/backend.h"
#include "platform/windows/clock.h"
#include "platform/windows/pause.h"
#include "platform/windows/window_system.h"
#include "support/scratch_home.h"
#include "window_fixture.h"

namespace {

using namespace platform;
using window_fixture::Received;
using window_fixture::script;
using window_fixture::WindowTest;

constexpr std::uint64_t second = 1'000'000;

NativeEvent player_event(NativeEvent::Kind kind, WindowId w) {
    NativeEvent e;
    e.kind = kind;
    e.window = w;
    return e;
}

class PauseTest : public WindowTest {
protected:
    void SetUp() override {
        w = make_window(16, 8);
        pump();
        script().received.clear();
    }
    // A pause at `at` and its resume `length` later.
    void pause_between(std::uint64_t at, std::uint64_t length) {
        backend.schedule(at, player_event(NativeEvent::Kind::pause, w));
        backend.schedule(at + length, player_event(NativeEvent::Kind::resume, w));
    }
    // Waits for the next key press as a program's message loop does: its key, 0 when the quit
    // comes first.
    std::uintptr_t next_key_down() {
        Message m;
        while (get_message(m, 0, 0)) {
            if (m.kind == msg::key_down) return m.wparam;
        }
        return 0;
    }
    std::vector<std::uint32_t> queued_kinds() {
        std::vector<std::uint32_t> kinds;
        Message m;
        while (peek_message(m, 0, 0, Peek::remove) && m.kind != msg::quit) {
            if (m.kind == msg::paint) {
                validate(m.window);
                continue;
            }
            kinds.push_back(m.kind);
        }
        return kinds;
    }
    WindowId w = 0;
    // F12 is the player's screenshot, saved in a home of the test's own.
    const test_support::ScratchHome scratch{"pause"};
};

// Every way a program meets the window system: the pump of its statements, the blocking wait
// for a message, the idle wait of INKEY$ on an empty queue, and WAIT's sleep followed by the
// pump. The pause comes a second in, the resume a minute later; whichever call holds the
// program, the program's clocks show only its own time. A sleep runs its whole length first:
// the pause holds the program at the pump after it.
TEST_F(PauseTest, EachWaitHoldsTheProgramAndTheClockUntilTheResume) {
    const struct {
        const char* name;
        std::function<void(std::uint64_t start)> program;
        std::uint64_t program_us;   // the program's own time, on its clocks
        std::uint64_t timeline_us;  // the backend's time, the pause included
    } cases[] = {
        {"pump",
         [](std::uint64_t) {
             Message m;
             peek_message(m, 0, 0, Peek::keep);
         },
         1 * second, 61 * second},
        {"blocking wait",
         [this](std::uint64_t start) {
             // A key nine seconds after the resume ends the wait.
             backend.press_key("x", start + 70 * second);
             Message m;
             get_message(m, 0, 0);
         },
         10 * second, 70 * second},
        {"idle wait", [](std::uint64_t) { wait_for_message(1000); }, 1 * second, 61 * second},
        {"sleep then pump",
         [](std::uint64_t) {
             sleep_ms(2000);
             Message m;
             peek_message(m, 0, 0, Peek::keep);
         },
         3 * second, 61 * second},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::uint64_t start = backend.now_us();
        const std::uint64_t program_start = monotonic_us();
        const LocalTime time_start = local_time();
        pause_between(start + second, 60 * second);
        sleep_ms(1000);
        c.program(start);
        EXPECT_FALSE(paused());
        EXPECT_EQ(monotonic_us() - program_start, c.program_us);
        EXPECT_EQ(backend.now_us() - start, c.timeline_us);
        const LocalTime t = local_time();
        const LocalTime want = shift_local_time(time_start, static_cast<std::int64_t>(c.program_us));
        EXPECT_EQ(std::make_tuple(t.hour, t.minute, t.second, t.millisecond),
                  std::make_tuple(want.hour, want.minute, want.second, want.millisecond));
        queued_kinds();
    }
    // Each hold told the display: paused, then going on.
    EXPECT_EQ(backend.pauses_shown(),
              (std::vector<bool>{true, false, true, false, true, false, true, false}));
}

TEST_F(PauseTest, KeysAndClicksOfThePauseAreDroppedAndThoseBeforeItStay) {
    backend.press_key("a", 0);
    pause_between(second, 10 * second);
    backend.press_key("b", 2 * second);
    NativeEvent click = player_event(NativeEvent::Kind::button_down, w);
    click.point = {3, 3};
    backend.schedule(3 * second, click);
    backend.press_key("c", 20 * second);
    sleep_ms(1000);
    Message m;
    peek_message(m, 0, 0, Peek::keep);  // held here until the resume
    sleep_ms(10'000);
    std::vector<std::uintptr_t> keys;
    while (peek_message(m, 0, 0, Peek::remove)) {
        if (m.kind == msg::key_down) keys.push_back(m.wparam);
        EXPECT_NE(m.kind, msg::l_button_down);
        if (m.kind == msg::paint) validate(m.window);
    }
    EXPECT_EQ(keys, (std::vector<std::uintptr_t>{'A', 'C'}));
}

// The copy commands of the window menu work while the program is held: the procedure gets them
// at once. A close ends the pause and stays queued, so the program ends as it always does.
TEST_F(PauseTest, MenuCommandsRunAtOnceAndACloseEndsThePause) {
    backend.schedule(0, player_event(NativeEvent::Kind::pause, w));
    NativeEvent copy = player_event(NativeEvent::Kind::menu_command, w);
    copy.command = 104;
    backend.schedule(5 * second, copy);
    backend.schedule(9 * second, player_event(NativeEvent::Kind::close, w));
    Message m;
    peek_message(m, 0, 0, Peek::keep);
    EXPECT_FALSE(paused());
    EXPECT_EQ(backend.now_us(), 9 * second);
    EXPECT_EQ(monotonic_us(), 0u);
    bool copied = false;
    for (const Received& r : script().received) copied |= r.kind == msg::sys_command && r.wparam == 104;
    EXPECT_TRUE(copied);
    ASSERT_TRUE(peek_message(m, 0, 0, Peek::remove));
    EXPECT_EQ(m.kind, msg::sys_command);
    EXPECT_EQ(m.wparam & 0xFFF0, sys_cmd::close);
}

// A pause that nothing ends lasts until the run's time limit, whose close ends it.
TEST_F(PauseTest, ThePauseEndsAtTheTimeLimitsClose) {
    backend.set_time_limit(100 * second);
    backend.schedule(second, player_event(NativeEvent::Kind::pause, w));
    sleep_ms(1000);
    Message m;
    peek_message(m, 0, 0, Peek::keep);
    EXPECT_FALSE(paused());
    EXPECT_EQ(backend.now_us(), 100 * second);
    EXPECT_EQ(monotonic_us(), second);
    ASSERT_TRUE(peek_message(m, 0, 0, Peek::remove));
    EXPECT_EQ(m.wparam & 0xFFF0, sys_cmd::close);
}

// The player's keys never reach the key queue, pressed or released; every other key does as
// before, the same digits and function keys without the player's modifiers included.
TEST_F(PauseTest, ThePlayersKeysNeverReachTheQueue) {
    const struct {
        const char* key;
        bool program;
    } cases[] = {
        {"F12", false},    {"F11", false},    {"Alt+Enter", false}, {"Ctrl+1", false}, {"Ctrl+2", false},
        {"Ctrl+3", false}, {"Ctrl+4", false}, {"1", true},          {"4", true},       {"Ctrl+5", true},
        {"F10", true},     {"Enter", true},   {"Shift+F12", false}, {"Ctrl+C", true},  {"Alt+P", false},
        {"P", true},       {"Ctrl+P", true},  {"Shift+F10", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(backend.press_key(c.key));
        const std::vector<std::uint32_t> kinds = queued_kinds();
        const std::size_t downs =
            static_cast<std::size_t>(std::count_if(kinds.begin(), kinds.end(), [](std::uint32_t k) {
                return k == msg::key_down || k == msg::sys_key_down;
            }));
        const std::size_t modifiers = std::string(c.key).find('+') != std::string::npos ? 1 : 0;
        EXPECT_EQ(downs, modifiers + (c.program ? 1 : 0));
    }
    // The display got the display commands, in order.
    EXPECT_EQ(
        backend.display_commands(),
        (std::vector<DisplayCommand>{DisplayCommand::toggle_fullscreen, DisplayCommand::toggle_fullscreen,
                                     DisplayCommand::scale_1, DisplayCommand::scale_2,
                                     DisplayCommand::scale_3, DisplayCommand::scale_4}));
}

// Pause pauses and, pressed again, resumes; the key is never the program's.
TEST_F(PauseTest, ThePauseKeyPausesAndResumes) {
    backend.press_key("Pause", second);
    backend.press_key("Pause", 31 * second);
    backend.press_key("z", 40 * second);
    EXPECT_EQ(next_key_down(), 'Z');
    EXPECT_EQ(backend.now_us(), 40 * second);
    EXPECT_EQ(monotonic_us(), 10 * second);
    EXPECT_EQ(backend.pauses_shown(), (std::vector<bool>{true, false}));
}

NativeEvent hold_event(NativeEvent::Kind kind, Hold hold, WindowId w) {
    NativeEvent e = player_event(kind, w);
    e.hold = hold;
    return e;
}

// A menu open from 1 s to 5 s, the player's pause from 3 s to 20 s: the program is held from
// the first hold to the end of the last, its clock with it, and only the pause is shown.
TEST_F(PauseTest, HoldsStackAndOnlyThePlayersPauseIsShown) {
    backend.schedule(1 * second, hold_event(NativeEvent::Kind::hold, Hold::menu, w));
    backend.schedule(3 * second, player_event(NativeEvent::Kind::pause, w));
    backend.schedule(5 * second, hold_event(NativeEvent::Kind::release, Hold::menu, w));
    backend.schedule(20 * second, player_event(NativeEvent::Kind::resume, w));
    backend.press_key("z", 30 * second);
    EXPECT_EQ(next_key_down(), 'Z');
    EXPECT_EQ(backend.now_us(), 30 * second);
    EXPECT_EQ(monotonic_us(), 11 * second);
    EXPECT_EQ(backend.pauses_shown(), (std::vector<bool>{true, false}));
}

// A menu or dialog alone shows no pause; the Pause key pressed while the keys dialog is open
// pauses (it does not resume the dialog's hold), so the program stays held after the dialog.
TEST_F(PauseTest, ThePauseKeyDuringADialogPausesAndTheDialogShowsNoPause) {
    backend.schedule(1 * second, hold_event(NativeEvent::Kind::hold, Hold::menu, w));
    backend.schedule(2 * second, hold_event(NativeEvent::Kind::release, Hold::menu, w));
    backend.schedule(3 * second, hold_event(NativeEvent::Kind::hold, Hold::dialog, w));
    backend.press_key("Pause", 4 * second);
    backend.schedule(5 * second, hold_event(NativeEvent::Kind::release, Hold::dialog, w));
    backend.press_key("Alt+P", 10 * second);
    backend.press_key("z", 12 * second);
    sleep_ms(1000);
    EXPECT_EQ(next_key_down(), 'Z');
    // Held from 1 s to 2 s and from 3 s to 10 s.
    EXPECT_EQ(monotonic_us(), 4 * second);
    EXPECT_EQ(backend.pauses_shown(), (std::vector<bool>{true, false}));
}

// A key typed just after the menu closes, delivered in the same batch as the closing, is the
// program's: the hold ends before it, and the hold loop leaves it queued.
TEST_F(PauseTest, AKeyRightAfterTheLastHoldEndsReachesTheProgram) {
    backend.schedule(1 * second, hold_event(NativeEvent::Kind::hold, Hold::menu, w));
    backend.schedule(5 * second, hold_event(NativeEvent::Kind::release, Hold::menu, w));
    backend.press_key("x", 5 * second);
    sleep_ms(1000);
    Message m;
    peek_message(m, 0, 0, Peek::keep);  // held here until the release
    EXPECT_EQ(backend.now_us(), 5 * second);
    EXPECT_EQ(monotonic_us(), 1 * second);
    const std::vector<std::uint32_t> kinds = queued_kinds();
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), msg::key_down), 1);
}

// Shift pressed before the pause and released during it: the release comes to the program after
// the press, so the key-state table shows the key up once the program has taken both.
TEST_F(PauseTest, AKeyReleasedDuringThePauseIsTakenAfterItsPress) {
    NativeEvent down = player_event(NativeEvent::Kind::key_down, w);
    down.key = vk::shift;
    NativeEvent up = player_event(NativeEvent::Kind::key_up, w);
    up.key = vk::shift;
    backend.schedule(0, down);
    pause_between(second, 10 * second);
    backend.schedule(2 * second, up);
    sleep_ms(1000);
    Message m;
    peek_message(m, 0, 0, Peek::keep);  // the press is queued; held here until the resume
    EXPECT_EQ(backend.now_us(), 11 * second);
    std::vector<std::uint32_t> kinds = queued_kinds();
    EXPECT_EQ(kinds, (std::vector<std::uint32_t>{msg::key_down, msg::key_up}));
    EXPECT_EQ(key_state(vk::shift) & 0x8000, 0);
}

TEST(ShiftLocalTime, MovesByTheCalendar) {
    const struct {
        LocalTime from;
        std::int64_t us;
        LocalTime to;
    } cases[] = {
        {{2026, 1, 1, 12, 0, 0, 0}, 60'000'000, {2026, 1, 1, 12, 1, 0, 0}},
        {{2026, 1, 1, 0, 0, 30, 0}, -60'000'000, {2025, 12, 31, 23, 59, 30, 0}},
        {{2024, 2, 28, 23, 59, 59, 500}, 1'000'000, {2024, 2, 29, 0, 0, 0, 500}},
        {{2026, 3, 1, 0, 0, 0, 0}, -1000, {2026, 2, 28, 23, 59, 59, 999}},
        {{1970, 1, 1, 0, 0, 0, 0}, -86'400'000'000LL, {1969, 12, 31, 0, 0, 0, 0}},
        {{2026, 12, 20, 18, 0, 0, 0}, 0, {2026, 12, 20, 18, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        const LocalTime t = shift_local_time(c.from, c.us);
        EXPECT_EQ(std::make_tuple(t.year, t.month, t.day, t.hour, t.minute, t.second, t.millisecond),
                  std::make_tuple(c.to.year, c.to.month, c.to.day, c.to.hour, c.to.minute, c.to.second,
                                  c.to.millisecond));
    }
}

}  // namespace

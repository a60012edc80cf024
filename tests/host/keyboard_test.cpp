/*
 * Drives the key queue by two routes: keys pressed at the headless display, which are queued only
 * once later statements pump, and codes or window messages handed over directly, which take effect
 * at once. What comes out is read with take_code, which also acts on code 3, so the break tests
 * watch whether control ever returns. Code that needs the main window's record runs inside the
 * harness's run, while the tests of index arithmetic and function key strings use a local queue
 * alone.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host.h"
#include "host/key_queue.h"
#include "host/keyboard_input.h"
#include "host/prologue.h"
#include "host_test_support.h"
#include "platform/windows/window_system.h"
#include "support/runtime_harness.h"
#include "support/scratch_home.h"

namespace {

using test_support::RuntimeHarness;

// Empties the main window's queue in order. The loop ends at the first zero, which take_code gives
// for an empty queue but also for a Ctrl+C code dropped with the trap off, so codes behind such a
// one would stay queued.
std::vector<int> drain_codes() {
    std::vector<int> codes;
    while (const std::uint16_t c = rt::host::take_code(RuntimeHarness::main_window())) codes.push_back(c);
    return codes;
}

// An empty codes list means that the key must queue nothing.
struct KeyCase {
    const char* key;
    bool num_lock;
    std::vector<int> codes;
};

// Keys typed at the headless display reach the key queue through the pump, the translation
// into characters and the window procedure.
TEST(KeyQueue, TypedKeysQueueTheirCodes) {
    // F12 is the player's screenshot, saved in a home of the test's own.
    const test_support::ScratchHome scratch("keyboard");
    const KeyCase cases[] = {
        {"Home", true, {11}},     {"Shift+Home", true, {12}}, {"End", true, {21}},
        {"PageUp", true, {19}},   {"PageDown", true, {20}},   {"Insert", true, {18}},
        {"Delete", true, {4}},    {"Left", true, {29}},       {"Right", true, {28}},
        {"Up", true, {30}},       {"Down", true, {31}},       {"Enter", true, {13}},
        {"Escape", true, {27}},   {"Backspace", true, {8}},   {"Tab", true, {9}},
        {"Space", true, {32}},    {"4", true, {52}},          {"Numpad4", true, {52}},
        {"Numpad4", false, {29}}, {"Numpad6", false, {28}},   {"y", true, {'y'}},
        {"Shift+y", true, {'Y'}}, {"F1", true, {}},           {"F10", true, {}},
        {"F12", true, {}},
    };
    for (const auto& c : cases) {
        RuntimeHarness h;
        // Set before the key is pressed, since it decides the translation: Numpad4 gives 52 with
        // Num Lock on and 29, the code of Left, with it off.
        h.backend().num_lock = c.num_lock;
        std::vector<int> codes;
        h.run([&] {
            rt::statement();
            // A failed ASSERT leaves only this lambda, so codes stays empty and the comparison
            // after the run still takes place.
            ASSERT_TRUE(h.backend().press_key(c.key)) << c.key;
            // A single statement need not pump. The break tests below see ten statements pass
            // before the eleventh takes the key, and 22 covers that span twice.
            for (int i = 0; i < 22; ++i) rt::statement();
            codes = drain_codes();
        });
        EXPECT_EQ(codes, c.codes) << c.key << (c.num_lock ? "" : " (Num Lock off)");
    }
}

TEST(KeyQueue, HoldsTwoHundredFiftyFiveCodesAndBeepsAtTheNext) {
    RuntimeHarness h;
    h.run([&] {
        auto& q = *host_test::host_record().key_queue;
        // The letters cycle from 'a', so the oldest code is known when one is taken below.
        for (int i = 0; i < 255; ++i) rt::host::put_code(q, static_cast<std::uint8_t>('a' + i % 26));
        EXPECT_EQ(q.count(), 255);
        EXPECT_TRUE(q.full());
        EXPECT_EQ(h.backend().beeps(), 0);
        // The 256th code is refused with a beep and overwrites nothing: the count stays 255 and
        // 'a' is still first out.
        rt::host::put_code(q, 'Z');
        EXPECT_EQ(h.backend().beeps(), 1);
        EXPECT_EQ(q.count(), 255);
        EXPECT_EQ(rt::host::take_code(RuntimeHarness::main_window()), 'a');
        rt::host::put_code(q, 'Z');
        EXPECT_EQ(h.backend().beeps(), 1);
        // write_index is the slot for the next code, so the newest is one behind it. The cast
        // wraps the subtraction: at index 0 the newest code is in slot 255.
        EXPECT_EQ(q.ring[static_cast<std::uint8_t>(q.write_index - 1)], 'Z');
    });
}

// Full means 255 codes waiting, worked out from the indices alone; moving read_index to 1 leaves
// 254 and room for one more.
TEST(KeyQueue, IsFullWithWriteIndex255AndReadIndex0) {
    rt::host::KeyQueue q;
    q.write_index = 255;
    q.read_index = 0;
    EXPECT_TRUE(q.full());
    EXPECT_EQ(q.count(), 255);
    q.read_index = 1;
    EXPECT_FALSE(q.full());
}

TEST(KeyQueue, ShiftAndCtrlStateFollowTheirKeys) {
    RuntimeHarness h;
    h.run([] {
        const platform::WindowId w = RuntimeHarness::main_window();
        auto& q = *host_test::host_record().key_queue;
        // Sent straight to the window, so the state can be checked without a pump. Each key sets
        // and clears its own bit, and neither queues a code.
        platform::send_message(w, platform::msg::key_down, platform::vk::shift, 0);
        platform::send_message(w, platform::msg::key_down, platform::vk::control, 0);
        EXPECT_EQ(q.shift_state, rt::host::shift_held | rt::host::ctrl_held);
        platform::send_message(w, platform::msg::key_up, platform::vk::shift, 0);
        EXPECT_EQ(q.shift_state, rt::host::ctrl_held);
        platform::send_message(w, platform::msg::key_up, platform::vk::control, 0);
        EXPECT_EQ(q.shift_state, 0);
        EXPECT_EQ(q.count(), 0);
    });
}

TEST(Break, CtrlCEndsTheProgramAtThePumpThatTakesIt) {
    RuntimeHarness h;
    int after = 0;
    const int code = h.run([&] {
        rt::statement();
        h.backend().press_key("Ctrl+C");
        // A key ends the break report's wait.
        h.backend().press_key("x", h.backend().now_us() + 5000);
        for (;;) {
            rt::statement();
            ++after;
        }
    });
    EXPECT_EQ(code, 0);
    // The loop has no exit of its own: ten statements return and the eleventh, which pumps, ends
    // the run.
    EXPECT_EQ(after, 10);
    EXPECT_TRUE(rt::core::context().ended);
}

TEST(Break, ACtrlCCodeInTheQueueIsDroppedWhenTheTrapIsOff) {
    RuntimeHarness h;
    h.run([] {
        rt::core::trap(rt::core::break_trap).flags = 0;
        const platform::WindowId w = RuntimeHarness::main_window();
        platform::send_message(w, platform::msg::char_, 3, 0);
        platform::send_message(w, platform::msg::char_, 'x', 0);
        // The dropped code still uses up one take and reads as zero; 'x' comes with the next.
        EXPECT_EQ(rt::host::take_code(w), 0);
        EXPECT_EQ(rt::host::take_code(w), 'x');
    });
}

TEST(Break, ACtrlCCodeTakenFromTheQueueInterrupts) {
    RuntimeHarness h;
    bool after = false;
    h.run([&] {
        auto& q = *host_test::host_record().key_queue;
        rt::host::put_code(q, 3);
        rt::host::take_code(RuntimeHarness::main_window());
        // Reached only if take_code returns, which it must not do for code 3 with the trap left as
        // the run set it.
        after = true;
    });
    EXPECT_FALSE(after);
}

TEST(Break, CtrlCDuringASleepIsActedOnAtTheNextPump) {
    RuntimeHarness h;
    int after = 0;
    h.run([&] {
        rt::statement();
        // Due 1000 microseconds on, well inside the 50 ms sleep, so the key is already waiting
        // when the statements begin.
        h.backend().press_key("Ctrl+C", h.backend().now_us() + 1000);
        platform::sleep_ms(50);  // sleeps without pumping
        for (;;) {
            rt::statement();
            ++after;
        }
    });
    EXPECT_EQ(after, 10);
}

}  // namespace

namespace {

// A function key's string of all 16 bytes (no NUL) is queued whole and nothing after it; the
// last key's string ends at the table's end.
TEST(FunctionKeyStrings, AFullStringIsQueuedWholeAndNoMore) {
    // The first and last entries: reading past 16 bytes would run into the next key's string for 0
    // and off the table for 11.
    for (const int index : {0, 11}) {
        SCOPED_TRACE(index);
        rt::host::KeyQueue q;
        std::memset(rt::host::function_key_strings()[index], 'A' + index, 16);
        rt::host::put_function_key(q, index);
        // The queue is a local, so its codes outlast this reset and can still be counted and
        // popped.
        rt::core::reset_run_context();
        EXPECT_EQ(q.count(), 16);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(rt::host::pop_code(q), 'A' + index);
    }
}

}  // namespace

/*
 * Checks the order in which messages leave the queue and what taking one changes. Posted messages
 * and translated characters come first, then quit, then paint, which keeps coming until the update
 * region is validated. Native events pushed into the backend enter the queue when peek_message or
 * get_message runs, and key_state changes only as their messages are taken. A peek that finds
 * nothing left also presents what has been drawn.
 */
#include <gtest/gtest.h>

#include "platform/draw/painter.h"
#include "platform/windows/backend.h"
#include "platform/windows/window_system.h"
#include "window_fixture.h"

namespace {

using namespace platform;
using window_fixture::Received;
using window_fixture::script;
using window_fixture::WindowTest;

class MessageQueueTest : public WindowTest {
protected:
    // Creating and showing the window causes messages of its own. They are pumped and then
    // forgotten, so that the record holds only what a test causes.
    void SetUp() override {
        w = make_window(16, 8);
        pump();
        script().received.clear();
    }
    WindowId w = 0;
};

// Keep returns the same message however often it is asked; remove and get_message take it. Window
// 0 is a valid target and its message keeps its place in the order, while posting to a window that
// does not exist fails.
TEST_F(MessageQueueTest, PeekKeepLeavesAndRemoveTakesInPostOrder) {
    post_message(w, msg::user, 1, 10);
    post_message(w, msg::user + 1, 2, 20);
    post_message(0, msg::user + 2, 3, 30);  // a message for no window
    Message m;
    ASSERT_TRUE(peek_message(m, 0, 0, Peek::keep));
    EXPECT_EQ(m.kind, msg::user);
    ASSERT_TRUE(peek_message(m, 0, 0, Peek::keep));
    EXPECT_EQ(m.wparam, 1u);
    ASSERT_TRUE(peek_message(m, 0, 0, Peek::remove));
    EXPECT_EQ(m.lparam, 10);
    ASSERT_TRUE(get_message(m, 0, 0));
    EXPECT_EQ(m.kind, msg::user + 1);
    EXPECT_EQ(m.window, w);
    ASSERT_TRUE(get_message(m, 0, 0));
    EXPECT_EQ(m.window, 0u);
    EXPECT_EQ(m.wparam, 3u);
    // All three messages are taken by now, so the queue must be empty.
    EXPECT_FALSE(peek_message(m, 0, 0, Peek::keep));
    EXPECT_FALSE(post_message(w + 100, msg::user, 0, 0));
}

// A range picks the first message that fits and leaves the earlier ones where they are: the user
// message, posted first, is still there at the end. The range 0, 0 means no filter.
TEST_F(MessageQueueTest, RangeFilterSkipsOtherKinds) {
    post_message(w, msg::user, 0, 0);
    post_message(w, msg::key_down, 'A', 0);
    post_message(w, msg::char_, 'a', 0);
    Message m;
    ASSERT_TRUE(peek_message(m, msg::key_first, msg::key_last, Peek::remove));
    EXPECT_EQ(m.kind, msg::key_down);
    ASSERT_TRUE(get_message(m, msg::key_first, msg::key_last));
    EXPECT_EQ(m.kind, msg::char_);
    EXPECT_FALSE(peek_message(m, msg::key_first, msg::key_last, Peek::keep));
    ASSERT_TRUE(peek_message(m, 0, 0, Peek::remove));
    EXPECT_EQ(m.kind, msg::user);
}

TEST_F(MessageQueueTest, QuitComesAfterThePostedMessages) {
    post_message(w, msg::user, 0, 0);
    // Quit is not queued in line: the message posted after it is still delivered before it. The 5
    // comes back as wparam.
    post_quit_message(5);
    post_message(w, msg::user + 1, 0, 0);
    Message m;
    ASSERT_TRUE(get_message(m, 0, 0));
    EXPECT_EQ(m.kind, msg::user);
    ASSERT_TRUE(get_message(m, 0, 0));
    EXPECT_EQ(m.kind, msg::user + 1);
    // Quit is found whatever the range, and peek keep leaves it.
    ASSERT_TRUE(peek_message(m, msg::key_first, msg::key_last, Peek::keep));
    EXPECT_EQ(m.kind, msg::quit);
    // False is how get_message reports quit, so a message loop ends here. The message is filled in
    // all the same, and taking it uses the quit up.
    EXPECT_FALSE(get_message(m, 0, 0));
    EXPECT_EQ(m.kind, msg::quit);
    EXPECT_EQ(m.wparam, 5u);
    EXPECT_FALSE(peek_message(m, 0, 0, Peek::keep));
}

// Here posted message, quit and paint are all waiting at once, and they must come in that order.
TEST_F(MessageQueueTest, PaintComesLastAndStaysUntilValidated) {
    invalidate(w, nullptr, false);
    post_message(w, msg::user, 0, 0);
    post_quit_message(0);
    Message m;
    ASSERT_TRUE(get_message(m, 0, 0));
    EXPECT_EQ(m.kind, msg::user);
    EXPECT_FALSE(get_message(m, 0, 0));
    // Even remove does not use a paint up: a second peek finds it again, because the window still
    // has an update region.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(peek_message(m, 0, 0, Peek::remove));
        EXPECT_EQ(m.kind, msg::paint);
        EXPECT_EQ(m.window, w);
    }
    // Outside the range no paint is found.
    EXPECT_FALSE(peek_message(m, msg::key_first, msg::key_last, Peek::keep));
    // A paint taken before the window was validated is not delivered.
    validate(w);
    // Relies on m still holding the paint from the loop, so the failed peek above must leave it
    // alone. The dispatch returns 0 without calling the window procedure.
    EXPECT_EQ(dispatch_message(m), 0);
    EXPECT_TRUE(script().received.empty());
    EXPECT_FALSE(peek_message(m, 0, 0, Peek::keep));

    invalidate(w, nullptr, true);
    ASSERT_TRUE(get_message(m, 0, 0));
    dispatch_message(m);
    // The erase message comes second because it is sent while the paint message is being handled,
    // and only since this invalidate asked for erasing.
    EXPECT_EQ((std::vector<std::uint32_t>{msg::paint, msg::erase_background}), take_kinds());
    EXPECT_FALSE(peek_message(m, 0, 0, Peek::keep));
}

TEST_F(MessageQueueTest, NoPaintForHiddenOrMinimizedWindows) {
    invalidate(w, nullptr, false);
    // The update region was set while the window was visible. Hiding the window is enough to hold
    // its paint back.
    show_window(w, Show::hide);
    Message m;
    EXPECT_FALSE(peek_message(m, 0, 0, Peek::keep));
    show_window(w, Show::minimized);
    invalidate(w, nullptr, false);
    EXPECT_FALSE(peek_message(m, 0, 0, Peek::keep));
    // The show_window calls may have recorded messages of their own; without this the check on
    // update_window would see them.
    script().received.clear();
    update_window(w);
    EXPECT_TRUE(script().received.empty());
}

TEST_F(MessageQueueTest, UpdateWindowPaintsAtOnceOnlyWithAnUpdateRegion) {
    update_window(w);
    EXPECT_TRUE(script().received.empty());
    const Rect r{2, 2, 4, 4};
    // Two separate rectangles still make a single paint message. Neither asks for erasing, so no
    // erase message goes with it.
    invalidate(w, &r, false);
    const Rect s{6, 1, 7, 3};
    invalidate(w, &s, false);
    update_window(w);
    EXPECT_EQ(take_kinds(), std::vector<std::uint32_t>{msg::paint});
    EXPECT_FALSE(has_update(w));
}

TEST_F(MessageQueueTest, BeginPaintReturnsTheBoundingUpdateRect) {
    const Rect r{2, 2, 4, 4};
    const Rect s{6, 1, 7, 3};
    // Sticks out of the 16 by 8 client area and is cut to {10, 0, 16, 8}. With the other two, the
    // left edge is 2, the top 0, the right 16 and the bottom 8.
    const Rect outside{10, 0, 40, 40};
    invalidate(w, &r, false);
    invalidate(w, &s, false);
    invalidate(w, &outside, false);
    const PaintInfo info = begin_paint(w);
    EXPECT_EQ(info.update, (Rect{2, 0, 16, 8}));
    EXPECT_FALSE(info.erase);
    end_paint(w);
    EXPECT_FALSE(has_update(w));
    // begin_paint sends an erase message only when erasing is wanted, which was not so here.
    EXPECT_TRUE(script().received.empty());
}

TEST_F(MessageQueueTest, TranslatePutsTheCharactersFirst) {
    post_message(w, msg::user, 0, 0);
    NativeEvent e;
    e.kind = NativeEvent::Kind::key_down;
    e.window = w;
    e.key = 'A';
    // One key press may carry several text bytes; each becomes a character message of its own.
    e.text[0] = 0x82;
    e.text[1] = 0xA0;
    e.text_length = 2;
    backend.push(e);
    Message m;
    ASSERT_TRUE(get_message(m, 0, 0));
    EXPECT_EQ(m.kind, msg::user);
    ASSERT_TRUE(get_message(m, 0, 0));
    ASSERT_EQ(m.kind, msg::key_down);
    // The low 16 bits of lparam are the repeat count.
    EXPECT_EQ(m.lparam & 0xFFFF, 1);
    // Posted before the translation on purpose: characters simply added at the end of the queue
    // would come after this message.
    post_message(w, msg::user + 1, 0, 0);
    EXPECT_TRUE(translate_message(m));
    std::vector<std::pair<std::uint32_t, std::uintptr_t>> order;
    while (peek_message(m, 0, 0, Peek::remove)) order.emplace_back(m.kind, m.wparam);
    EXPECT_EQ(order, (std::vector<std::pair<std::uint32_t, std::uintptr_t>>{
                         {msg::char_, 0x82}, {msg::char_, 0xA0}, {msg::user + 1, 0}}));

    Message plain;
    plain.kind = msg::key_down;
    plain.window = w;
    // A key press without text, such as a cursor key, has nothing to translate.
    EXPECT_FALSE(translate_message(plain));
    plain.kind = msg::sys_key_down;
    plain.text[0] = 'x';
    plain.text_length = 1;
    EXPECT_TRUE(translate_message(plain));
    ASSERT_TRUE(peek_message(m, 0, 0, Peek::remove));
    EXPECT_EQ(m.kind, msg::sys_char);
}

// Four messages follow, Shift down, Home down, Home up and Shift up, and the state is checked
// after each. Bit 0x8000 means held; the exact 0 after a release also says that no toggle bit is
// left.
TEST_F(MessageQueueTest, KeyStateFollowsTheKeyMessagesTaken) {
    ASSERT_TRUE(backend.press_key("Shift+Home"));
    Message m;
    ASSERT_TRUE(peek_message(m, 0, 0, Peek::keep));
    // Delivered but not taken: only the backend knows.
    EXPECT_EQ(key_state(vk::shift), 0);
    ASSERT_TRUE(get_message(m, 0, 0));
    EXPECT_EQ(m.wparam, static_cast<std::uintptr_t>(vk::shift));
    EXPECT_NE(key_state(vk::shift) & 0x8000, 0);
    ASSERT_TRUE(get_message(m, 0, 0));
    EXPECT_NE(key_state(vk::home) & 0x8000, 0);
    ASSERT_TRUE(get_message(m, 0, 0));
    EXPECT_EQ(key_state(vk::home), 0);
    ASSERT_TRUE(get_message(m, 0, 0));
    EXPECT_EQ(key_state(vk::shift), 0);
}

TEST_F(MessageQueueTest, NumLockToggles) {
    NativeEvent e;
    e.window = w;
    e.key = vk::numlock;
    for (int press = 0; press < 2; ++press) {
        e.kind = NativeEvent::Kind::key_down;
        backend.push(e);
        e.kind = NativeEvent::Kind::key_up;
        backend.push(e);
    }
    // The high bit is held, the low bit toggled, and the toggle flips on the press, not on the
    // release: down and on, up and on, down and off, up and off. The casts are needed because
    // 0x8000 does not fit a positive 16-bit value.
    const std::int16_t expected[] = {static_cast<std::int16_t>(0x8001), 1, static_cast<std::int16_t>(0x8000),
                                     0};
    Message m;
    for (std::int16_t state : expected) {
        ASSERT_TRUE(get_message(m, 0, 0));
        EXPECT_EQ(key_state(vk::numlock), state);
    }
}

TEST_F(MessageQueueTest, AsyncKeyStateAsksTheBackend) {
    NativeEvent e;
    e.kind = NativeEvent::Kind::key_down;
    e.window = w;
    e.key = vk::control;
    backend.push(e);
    Message m;
    // The peek makes the backend deliver the key, but the message stays in the queue. So the async
    // state already shows Ctrl while key_state does not.
    ASSERT_TRUE(peek_message(m, 0, 0, Peek::keep));
    EXPECT_NE(async_key_state(vk::control) & 0x8000, 0);
    EXPECT_EQ(key_state(vk::control), 0);
    EXPECT_EQ(async_key_state('C'), 0);
}

TEST_F(MessageQueueTest, AltKeysBecomeSystemKeys) {
    ASSERT_TRUE(backend.press_key("Alt+x"));
    std::vector<std::uint32_t> kinds;
    Message m;
    while (peek_message(m, 0, 0, Peek::remove)) {
        kinds.push_back(m.kind);
        if (m.kind == msg::sys_key_down && m.wparam == 'X') {
            // Bit 29 of lparam tells that Alt is held.
            EXPECT_NE(m.lparam & (1 << 29), 0);
            // Translating inside the loop puts the sys_char before the two releases still waiting,
            // hence its place in the middle of the expected order.
            EXPECT_TRUE(translate_message(m));
        }
    }
    EXPECT_EQ(kinds, (std::vector<std::uint32_t>{msg::sys_key_down, msg::sys_key_down, msg::sys_char,
                                                 msg::sys_key_up, msg::sys_key_up}));
}

TEST_F(MessageQueueTest, PresentOncePerPumpWithTheDamageUnion) {
    // Presents what setting up left over, so that the count below starts from a window without
    // damage.
    pump();
    const int before = backend.presents();
    Painter p = window_painter(w);
    p.fill_rect({1, 1, 2, 2}, Brush{BrushKind::solid, 0xFF0000, Hatch::horizontal});
    p.fill_rect({5, 3, 7, 4}, Brush{BrushKind::solid, 0x00FF00, Hatch::horizontal});
    EXPECT_EQ(backend.presents(), before);  // drawing never presents
    Message m;
    EXPECT_FALSE(peek_message(m, 0, 0, Peek::keep));
    // One present for both rectangles: {1, 1, 2, 2} and {5, 3, 7, 4} join to {1, 1, 7, 4}. The
    // next peek has no new damage and presents nothing.
    EXPECT_EQ(backend.presents(), before + 1);
    EXPECT_EQ(backend.last_damage(), (Rect{1, 1, 7, 4}));
    EXPECT_FALSE(peek_message(m, 0, 0, Peek::keep));
    EXPECT_EQ(backend.presents(), before + 1);

    // A minimized window keeps its damage for later.
    show_window(w, Show::minimized);
    p.fill_rect({0, 0, 1, 1}, Brush{BrushKind::solid, 0xFF, Hatch::horizontal});
    EXPECT_FALSE(peek_message(m, 0, 0, Peek::keep));
    EXPECT_EQ(backend.presents(), before + 1);
    show_window(w, Show::normal);
    pump();
    // Exactly one more: the damage made while minimized and that of showing the window again go
    // out together.
    EXPECT_EQ(backend.presents(), before + 2);
}

TEST_F(MessageQueueTest, GetMessageJumpsTheClockToTheNextEvent) {
    const std::uint64_t start = backend.now_us();
    NativeEvent e;
    e.kind = NativeEvent::Kind::key_down;
    e.window = w;
    e.key = 'Z';
    backend.schedule(start + 5'000'000, e);
    Message m;
    // A peek does not wait, so it leaves the clock alone and the event in the future.
    EXPECT_FALSE(peek_message(m, 0, 0, Peek::keep));
    ASSERT_TRUE(get_message(m, 0, 0));
    EXPECT_EQ(m.wparam, static_cast<std::uintptr_t>('Z'));
    EXPECT_EQ(backend.now_us(), start + 5'000'000);
}

TEST_F(MessageQueueTest, KeysWithoutAWindowGoToTheFocus) {
    const WindowId other = make_window();
    pump();
    // The window made last has taken the focus from w, so a key that names no window must reach it
    // and not w.
    ASSERT_EQ(focus_window(), other);
    ASSERT_TRUE(backend.press_key("q"));
    Message m;
    ASSERT_TRUE(get_message(m, 0, 0));
    EXPECT_EQ(m.window, other);
    EXPECT_EQ(m.kind, msg::key_down);
}

}  // namespace

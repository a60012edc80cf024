/*
 * Drives the window system through its public calls and through events pushed into a headless
 * backend, then checks the messages that reached the window procedure. The fixture sets up a fresh
 * system with a class "Test" for each test, and its procedure logs each message in script() before
 * a hook or the default procedure answers it. Pushed events turn into messages when the queue is
 * read, so the usual order is push, pump, then look at the log. Creating and showing a window send
 * messages of their own, which is why many tests pump and clear the log before the step they are
 * about.
 */
#include "platform/windows/window_system.h"

#include <gtest/gtest.h>

#include "platform/windows/backend.h"
#include "platform/windows/window_registry.h"
#include "window_fixture.h"

namespace {

using namespace platform;
using window_fixture::Received;
using window_fixture::script;
using window_fixture::WindowTest;

using WindowSystemTest = WindowTest;

// The class is registered as "Test" and asked for as "test": the lookup ignores case, while
// class_name() gives the registered spelling. The last argument arrives as the lparam of the
// create message, the first one the window gets.
TEST_F(WindowSystemTest, CreationSendsCreateWithTheParameter) {
    const WindowId w = create_window("test", "title", 0, {0, 0, 10, 10}, 0, 1234);
    ASSERT_NE(w, 0u);
    ASSERT_FALSE(script().received.empty());
    EXPECT_EQ(script().received[0].kind, msg::create);
    EXPECT_EQ(script().received[0].lparam, 1234);
    EXPECT_EQ(class_name(w), "Test");
    EXPECT_EQ(window_title(w), "title");
    ASSERT_NE(backend.view(w), nullptr);
    EXPECT_EQ(backend.view(w)->title, "title");
}

// A create message answered with -1 undoes the window: it still gets its destroy message, the
// caller gets 0, and neither the window walk nor the backend keeps a trace of it.
TEST_F(WindowSystemTest, CreateAnsweringMinusOneFailsCreation) {
    script().hook = [](const Received& r, std::intptr_t& result) {
        if (r.kind != msg::create) return false;
        result = -1;
        return true;
    };
    EXPECT_EQ(create_window("Test", "t", 0, {0, 0, 10, 10}, 0, 0), 0u);
    EXPECT_EQ((std::vector<std::uint32_t>{msg::create, msg::destroy}), take_kinds());
    EXPECT_EQ(first_window(), 0u);
    EXPECT_TRUE(backend.windows().empty());
}

TEST_F(WindowSystemTest, ClassRegistrationFailures) {
    WindowClass dup;
    dup.name = "TEST";  // names compare without case
    dup.procedure = window_fixture::test_proc;
    EXPECT_FALSE(register_class(dup));
    WindowClass no_proc;
    no_proc.name = "Other";
    EXPECT_FALSE(register_class(no_proc));
    // The refused registration must leave nothing behind, so the name is unknown here and free to
    // be registered a moment later with a procedure.
    EXPECT_EQ(create_window("Other", "", 0, {0, 0, 1, 1}, 0, 0), 0u);
    no_proc.procedure = window_fixture::test_proc;
    EXPECT_TRUE(register_class(no_proc));

    // A class with a window stays registered.
    const WindowId w = create_window("Other", "", 0, {0, 0, 1, 1}, 0, 0);
    // Refused while the window exists, accepted once it is destroyed, and refused again because
    // the class is then gone.
    EXPECT_FALSE(unregister_class("other"));
    destroy_window(w);
    EXPECT_TRUE(unregister_class("other"));
    EXPECT_FALSE(unregister_class("other"));
}

TEST_F(WindowSystemTest, WindowWalkIsNewestFirst) {
    const WindowId a = create_window("Test", "a", 0, {0, 0, 1, 1}, 0, 0);
    // Here a is passed as the owner of b. Ownership does not change the walk, which goes purely by
    // age.
    const WindowId b = create_window("Test", "b", 0, {0, 0, 1, 1}, a, 0);
    const WindowId c = create_window("Test", "c", 0, {0, 0, 1, 1}, 0, 0);
    EXPECT_EQ(first_window(), c);
    EXPECT_EQ(next_window(c), b);
    EXPECT_EQ(next_window(b), a);
    EXPECT_EQ(next_window(a), 0u);
    EXPECT_EQ(window_owner(b), a);

    // Taking out the middle window must join its neighbours: the walk goes from c straight to a.
    destroy_window(b);
    EXPECT_FALSE(is_window(b));
    EXPECT_EQ(next_window(c), a);
    // Ids are not handed out again.
    const WindowId d = create_window("Test", "d", 0, {0, 0, 1, 1}, 0, 0);
    // A stale id has to stay dead. If d took over the number of b, code still holding b would act
    // on the wrong window.
    EXPECT_NE(d, b);
    EXPECT_FALSE(is_window(b));
}

TEST_F(WindowSystemTest, DefaultSizeAndPosition) {
    // Without a given position or size the window sits at (0, 0) with 640 by 480 pixels. The
    // headless frame adds nothing, so the client area and the surface are just as large.
    const WindowId w =
        create_window("Test", "", 0, {use_default, use_default, use_default, use_default}, 0, 0);
    EXPECT_EQ(window_rect(w), (Rect{0, 0, 640, 480}));
    EXPECT_EQ(client_rect(w), (Rect{0, 0, 640, 480}));
    EXPECT_EQ(window_surface(w).width(), 640);
    EXPECT_EQ(window_surface(w).height(), 480);
}

TEST_F(WindowSystemTest, MoveSendsSizeWithinTheMaximumTrackingSize) {
    // The lparam carries a pointer to the limits. The hook fills in the maximum and returns false,
    // so the default procedure still runs afterwards and must leave the value alone.
    script().hook = [](const Received& r, std::intptr_t&) {
        if (r.kind == msg::get_min_max_info) reinterpret_cast<MinMaxInfo*>(r.lparam)->max_track = {100, 50};
        return false;
    };
    const WindowId w = make_window(10, 10);
    script().received.clear();
    const struct {
        Rect outer;
        Size client;
    } cases[] = {
        {{5, 6, 85, 46}, {80, 40}},
        {{0, 0, 300, 300}, {100, 50}},
        {{0, 0, 100, 20}, {100, 20}},
    };
    for (const auto& c : cases) {
        script().received.clear();
        // Rectangles are given by their edges, so {5, 6, 85, 46} is 80 by 40. The second case asks
        // for 300 by 300 and is cut to 100 by 50. The limits are asked for before the size is
        // settled, hence the order of the two messages.
        ASSERT_TRUE(move_window(w, c.outer, false));
        ASSERT_EQ(script().received.size(), 2u);
        EXPECT_EQ(script().received[0].kind, msg::get_min_max_info);
        EXPECT_EQ(script().received[1].kind, msg::size);
        EXPECT_EQ(script().received[1].wparam, size_type::restored);
        // The size travels in one number, width in the low 16 bits and height above them: 80 by 40
        // is 80 | (40 << 16).
        EXPECT_EQ(script().received[1].lparam, c.client.width | (c.client.height << 16));
        EXPECT_EQ(client_rect(w), (Rect{0, 0, c.client.width, c.client.height}));
        EXPECT_EQ(window_surface(w).width(), c.client.width);
        EXPECT_EQ(backend.view(w)->client, c.client);
        EXPECT_EQ(backend.view(w)->max_inner, (Size{100, 50}));
    }
    EXPECT_EQ(window_rect(w), (Rect{0, 0, 100, 20}));
}

TEST_F(WindowSystemTest, MoveKeepsThePixelsAndRepaintInvalidates) {
    const WindowId w = make_window(4, 4);
    // Showing the window marked it for painting; without clearing that, has_update() below would
    // be true whatever move_window() did.
    validate(w);
    window_surface(w).set_pixel(1, 1, 0x123456);
    // Growing without repaint keeps the old pixels and asks for no painting. The second move
    // passes true and marks the whole new client area.
    move_window(w, {0, 0, 8, 8}, false);
    EXPECT_EQ(window_surface(w).pixel(1, 1), 0x123456u);
    EXPECT_FALSE(has_update(w));
    move_window(w, {0, 0, 6, 6}, true);
    EXPECT_EQ(update_rect(w), (Rect{0, 0, 6, 6}));
}

TEST_F(WindowSystemTest, ResizeEventIsClampedAndSendsSize) {
    script().hook = [](const Received& r, std::intptr_t&) {
        if (r.kind == msg::get_min_max_info) reinterpret_cast<MinMaxInfo*>(r.lparam)->max_track = {40, 30};
        return false;
    };
    const WindowId w = make_window(40, 30);
    script().received.clear();
    NativeEvent e;
    e.kind = NativeEvent::Kind::resize;
    e.window = w;
    e.size = {100, 100};
    // The request for 100 by 100 is cut back to the 40 by 30 the window already has, and a size
    // message is still sent. That is why two sizes are expected at the end.
    backend.push(e);
    pump();
    EXPECT_EQ(client_rect(w), (Rect{0, 0, 40, 30}));
    e.size = {20, 10};
    backend.push(e);
    pump();
    EXPECT_EQ(client_rect(w), (Rect{0, 0, 20, 10}));
    std::vector<std::intptr_t> sizes;
    for (const Received& r : script().received) {
        if (r.kind == msg::size) sizes.push_back(r.lparam);
    }
    EXPECT_EQ(sizes, (std::vector<std::intptr_t>{40 | (30 << 16), 20 | (10 << 16)}));
}

TEST_F(WindowSystemTest, ShownScrollBarsTakeRoomFromTheClient) {
    const WindowId w = make_window(100, 80, style::h_scroll | style::v_scroll);
    script().received.clear();
    // A range with more than one position makes the bar appear. It takes 16 pixels, so the client
    // goes from 100 to 84 wide and, with the horizontal bar, from 80 to 64 high.
    set_scroll_range(w, ScrollBar::vertical, 0, 5, true);
    EXPECT_EQ(client_rect(w), (Rect{0, 0, 84, 80}));
    ASSERT_EQ(take_kinds(), std::vector<std::uint32_t>{msg::size});
    set_scroll_range(w, ScrollBar::horizontal, 0, 3, true);
    EXPECT_EQ(client_rect(w), (Rect{0, 0, 84, 64}));
    EXPECT_TRUE(backend.view(w)->h_bar_shown);
    EXPECT_TRUE(backend.view(w)->v_bar_shown);
    EXPECT_EQ(window_surface(w).width(), 84);

    // Positions stay within the range; a range that does not change the bars sends nothing.
    script().received.clear();
    // Returns the position before the call, 0, and stores 9 as 5, the end of the range. Shrinking
    // the range to 2 below pulls the position along.
    EXPECT_EQ(set_scroll_position(w, ScrollBar::vertical, 9, true), 0);
    EXPECT_EQ(scroll_info(w, ScrollBar::vertical).pos, 5);
    set_scroll_range(w, ScrollBar::vertical, 0, 2, true);
    EXPECT_EQ(scroll_info(w, ScrollBar::vertical).pos, 2);
    EXPECT_TRUE(take_kinds().empty());

    // A range from 0 to 0 leaves nothing to scroll, so the bars go away and the client gets its
    // room back.
    set_scroll_range(w, ScrollBar::vertical, 0, 0, true);
    set_scroll_range(w, ScrollBar::horizontal, 0, 0, true);
    EXPECT_EQ(client_rect(w), (Rect{0, 0, 100, 80}));
}

// The range alone would call for a bar, but this window was created without the horizontal style
// bit, so neither its client size nor the backend's view changes.
TEST_F(WindowSystemTest, ScrollBarWithoutItsStyleBitStaysHidden) {
    const WindowId w = make_window(100, 80, style::v_scroll);
    set_scroll_range(w, ScrollBar::horizontal, 0, 5, true);
    EXPECT_EQ(client_rect(w), (Rect{0, 0, 100, 80}));
    EXPECT_FALSE(backend.view(w)->h_bar_shown);
}

TEST_F(WindowSystemTest, CloseEventBecomesSysCommandThenCloseThenDestroy) {
    const WindowId w = make_window();
    script().received.clear();
    NativeEvent e;
    e.kind = NativeEvent::Kind::close;
    e.window = w;
    backend.push(e);
    pump();
    // Each step comes from the default procedure's answer to the one before, so a program can stop
    // the closing by answering any of the first two messages itself.
    EXPECT_EQ(take_kinds(), (std::vector<std::uint32_t>{msg::sys_command, msg::close, msg::destroy}));
    EXPECT_FALSE(is_window(w));
    EXPECT_EQ(backend.view(w), nullptr);
    EXPECT_EQ(focus_window(), 0u);
    EXPECT_EQ(active_window(), 0u);
}

TEST_F(WindowSystemTest, AltF4ClosesThroughTheDefaultProcedure) {
    const WindowId w = make_window();
    ASSERT_TRUE(backend.press_key("Alt+F4"));
    pump();
    EXPECT_FALSE(is_window(w));
}

// The window is destroyed while its own procedure is still running. Calls on the dead id must do
// no harm, and the procedure's answer must still reach the sender.
TEST_F(WindowSystemTest, DestroyInsideItsOwnProcedure) {
    const WindowId w = make_window();
    bool alive_after = true;
    script().hook = [&](const Received& r, std::intptr_t& result) {
        if (r.kind != msg::user) return false;
        destroy_window(r.window);
        // Still safe to ask about it and to message it after destroy returned.
        alive_after = is_window(r.window);
        send_message(r.window, msg::user + 1, 0, 0);
        invalidate(r.window, nullptr, true);
        result = 7;
        return true;
    };
    EXPECT_EQ(send_message(w, msg::user, 0, 0), 7);
    EXPECT_FALSE(alive_after);
    EXPECT_FALSE(is_window(w));
    // Once the window is gone the hook is not reached, so the answer is 0 instead of 7. A second
    // destroy fails and must not send another destroy message, as the count below shows.
    EXPECT_EQ(send_message(w, msg::user, 0, 0), 0);
    EXPECT_FALSE(destroy_window(w));
    int destroys = 0;
    for (const Received& r : script().received) destroys += r.kind == msg::destroy;
    EXPECT_EQ(destroys, 1);
}

TEST_F(WindowSystemTest, DestroyForgetsTheWindowsQueuedMessages) {
    const WindowId a = make_window();
    const WindowId b = make_window();
    // Clears the messages from creation and showing, so that the two posted below are the ones at
    // stake.
    pump();
    post_message(a, msg::user, 1, 0);
    post_message(b, msg::user, 2, 0);
    destroy_window(a);
    Message m;
    // The range from msg::user to msg::user filters out the rest, such as paints. The message for
    // b must come first, since the one for a went with its window.
    ASSERT_TRUE(peek_message(m, msg::user, msg::user, Peek::remove));
    EXPECT_EQ(m.window, b);
    EXPECT_FALSE(peek_message(m, msg::user, msg::user, Peek::remove));
}

TEST_F(WindowSystemTest, ShowingNormallyActivatesAndFocuses) {
    const WindowId w = create_window("Test", "", 0, {0, 0, 8, 8}, 0, 0);
    script().received.clear();
    // Returns whether the window was visible before, which it was not. The size comes first, then
    // the activation, then the focus, and the whole client is marked for painting.
    EXPECT_FALSE(show_window(w, Show::normal));
    EXPECT_EQ(take_kinds(), (std::vector<std::uint32_t>{msg::size, msg::activate, msg::set_focus}));
    EXPECT_TRUE(is_visible(w));
    EXPECT_EQ(active_window(), w);
    EXPECT_EQ(focus_window(), w);
    EXPECT_EQ(update_rect(w), (Rect{0, 0, 8, 8}));

    // A second window takes the activation and the focus from the first.
    const WindowId v = create_window("Test", "", 0, {0, 0, 8, 8}, 0, 0);
    script().received.clear();
    show_window(v, Show::normal);
    std::vector<std::pair<WindowId, std::uint32_t>> seen;
    for (const Received& r : script().received) seen.emplace_back(r.window, r.kind);
    // The first window gives up its focus and its activation before the second gains either, so at
    // no point do two windows count as active.
    EXPECT_EQ(seen, (std::vector<std::pair<WindowId, std::uint32_t>>{{v, msg::size},
                                                                     {w, msg::kill_focus},
                                                                     {w, msg::activate},
                                                                     {v, msg::activate},
                                                                     {v, msg::set_focus}}));
}

TEST_F(WindowSystemTest, MinimizeAndRestore) {
    const WindowId w = make_window(20, 10);
    pump();
    script().received.clear();
    show_window(w, Show::minimized);
    ASSERT_EQ(script().received.size(), 1u);
    EXPECT_EQ(script().received[0].kind, msg::size);
    EXPECT_EQ(script().received[0].wparam, size_type::minimized);
    EXPECT_EQ(script().received[0].lparam, 0);
    EXPECT_TRUE(is_minimized(w));
    // A minimized window has an empty client area, and its size message carries 0. The old size is
    // kept aside and comes back with the restore.
    EXPECT_EQ(client_rect(w), Rect{});
    // No paint while minimized, even with an update region.
    invalidate(w, nullptr, false);
    Message m;
    EXPECT_FALSE(peek_message(m, 0, 0, Peek::keep));
    // Clears the update region set just above, so the paint seen after the restore comes from the
    // restore itself.
    validate(w);

    script().received.clear();
    NativeEvent e;
    e.kind = NativeEvent::Kind::restore;
    e.window = w;
    backend.push(e);
    // Looking at the queue is what handles the pushed event: the size message has been sent by the
    // time this returns, and the message found is the paint that follows from it.
    ASSERT_TRUE(peek_message(m, 0, 0, Peek::keep));
    EXPECT_EQ(m.kind, msg::paint);
    EXPECT_EQ(script().received.at(0).kind, msg::size);
    EXPECT_EQ(script().received.at(0).wparam, size_type::restored);
    EXPECT_EQ(script().received.at(0).lparam, 20 | (10 << 16));
    // Starting to paint sends the erase message before it returns, so that one is last in the log.
    const PaintInfo info = begin_paint(w);
    EXPECT_EQ(info.update, (Rect{0, 0, 20, 10}));
    EXPECT_EQ(script().received.back().kind, msg::erase_background);
}

TEST_F(WindowSystemTest, FocusEventsActivateAndDeactivate) {
    const WindowId w = make_window();
    const WindowId v = make_window();
    pump();
    script().received.clear();
    NativeEvent e;
    // The second window was shown last and holds the focus, so it is the one to lose it.
    e.kind = NativeEvent::Kind::focus_out;
    e.window = v;
    backend.push(e);
    e.kind = NativeEvent::Kind::focus_in;
    e.window = w;
    backend.push(e);
    pump();
    std::vector<std::pair<WindowId, std::uint32_t>> seen;
    std::vector<std::uintptr_t> activate_wparams;
    for (const Received& r : script().received) {
        seen.emplace_back(r.window, r.kind);
        if (r.kind == msg::activate) activate_wparams.push_back(r.wparam);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<WindowId, std::uint32_t>>{
                        {v, msg::kill_focus}, {v, msg::activate}, {w, msg::activate}, {w, msg::set_focus}}));
    // The wparam tells the two activation messages apart: 0 for the window being left, 1 for the
    // one being entered.
    EXPECT_EQ(activate_wparams, (std::vector<std::uintptr_t>{0, 1}));
    EXPECT_EQ(focus_window(), w);
}

TEST_F(WindowSystemTest, MouseAndDoubleClicks) {
    WindowClass plain;
    plain.name = "Plain";
    plain.procedure = window_fixture::test_proc;
    ASSERT_TRUE(register_class(plain));
    // The fixture's class asks for double clicks and "Plain" does not, so the same native event
    // arrives as a double click in one window and as an ordinary press in the other.
    const WindowId with = make_window();
    const WindowId without = create_window("Plain", "", 0, {0, 0, 8, 8}, 0, 0);
    pump();
    script().received.clear();
    NativeEvent e;
    e.kind = NativeEvent::Kind::double_click;
    e.point = {3, 4};
    e.window = with;
    backend.push(e);
    e.window = without;
    backend.push(e);
    e.kind = NativeEvent::Kind::mouse_move;
    e.point = {5, 6};
    backend.push(e);
    e.kind = NativeEvent::Kind::button_up;
    backend.push(e);
    pump();
    const std::vector<std::uint32_t> kinds = take_kinds();
    EXPECT_EQ(kinds, (std::vector<std::uint32_t>{msg::l_button_dblclk, msg::l_button_down, msg::mouse_move,
                                                 msg::l_button_up}));
}

TEST_F(WindowSystemTest, MouseMessagesCarryPositionAndButtons) {
    const WindowId w = make_window();
    pump();
    script().received.clear();
    NativeEvent e;
    e.window = w;
    e.kind = NativeEvent::Kind::button_down;
    // Button 1 is the right one; the double click test above leaves the field at its default and
    // gets left-button messages.
    e.button = 1;
    e.point = {7, 9};
    backend.push(e);
    e.kind = NativeEvent::Kind::mouse_move;
    e.point = {8, 10};
    backend.push(e);
    pump();
    ASSERT_EQ(script().received.size(), 2u);
    EXPECT_EQ(script().received[0].kind, msg::r_button_down);
    // The position is packed like a size, x in the low 16 bits and y above: (7, 9) is 7 | (9 <<
    // 16).
    EXPECT_EQ(script().received[0].lparam, 7 | (9 << 16));
    // While the mouse moves, the wparam names the buttons held, and 2 is the right button pressed
    // just before.
    EXPECT_EQ(script().received[1].wparam, 2u);
    EXPECT_EQ(script().received[1].lparam, 8 | (10 << 16));
}

TEST_F(WindowSystemTest, ScrollAndMenuEventsArePosted) {
    const WindowId w = make_window();
    pump();
    script().received.clear();
    NativeEvent e;
    e.window = w;
    e.kind = NativeEvent::Kind::scroll;
    e.bar = ScrollBar::horizontal;
    e.code = scroll_code::thumb_position;
    e.position = 3;
    backend.push(e);
    e.kind = NativeEvent::Kind::menu_command;
    e.command = 103;
    backend.push(e);
    pump();
    ASSERT_EQ(script().received.size(), 2u);
    EXPECT_EQ(script().received[0].kind, msg::h_scroll);
    // The scroll code sits in the low 16 bits and the thumb position above them, so position 3
    // adds 3 << 16.
    EXPECT_EQ(script().received[0].wparam,
              static_cast<std::uintptr_t>(scroll_code::thumb_position | (3 << 16)));
    // A command from the window's menu takes the same way as the system's own, with its number 103
    // as the wparam.
    EXPECT_EQ(script().received[1].kind, msg::sys_command);
    EXPECT_EQ(script().received[1].wparam, 103u);
}

// The wheel arrives as the arrows' line messages: the desktop's lines per notch (3 when it
// says none), Shift for the horizontal bar, turns of less than a line added up, and nothing
// for a bar that is not showing.
TEST_F(WindowSystemTest, TheWheelScrollsAsTheArrowsDo) {
    constexpr std::uint32_t v = msg::v_scroll;
    constexpr std::uint32_t h = msg::h_scroll;
    constexpr int up = scroll_code::line_up;
    constexpr int down = scroll_code::line_down;
    struct Turn {
        ScrollBar bar;
        // One notch is 120, positive away from the user or to the left. A lines value of 0 stands
        // for no setting and counts as 3.
        int delta;
        bool shift;
        int lines;
    };
    struct Line {
        std::uint32_t kind;
        int code;
        bool operator==(const Line&) const = default;
    };
    const ScrollBar vertical = ScrollBar::vertical;
    const ScrollBar horizontal = ScrollBar::horizontal;
    const struct {
        const char* what;
        bool bars_shown;
        std::vector<Turn> turns;
        std::vector<Line> lines;
    } cases[] = {
        {"a notch towards the user", true, {{vertical, -120, false, 0}}, {{v, down}, {v, down}, {v, down}}},
        {"a notch away", true, {{vertical, 120, false, 0}}, {{v, up}, {v, up}, {v, up}}},
        {"one line a notch", true, {{vertical, -240, false, 1}}, {{v, down}, {v, down}}},
        {"with Shift", true, {{vertical, -120, true, 1}}, {{h, down}}},
        {"a tilt to the left", true, {{horizontal, 120, false, 1}}, {{h, up}}},
        {"two half notches", true, {{vertical, -60, false, 1}, {vertical, -60, false, 1}}, {{v, down}}},
        {"a third of a notch", true, {{vertical, 40, false, 0}}, {{v, up}}},
        {"half back and forth", true, {{vertical, -60, false, 1}, {vertical, 60, false, 1}}, {}},
        {"no bar showing", false, {{vertical, -120, false, 0}, {vertical, -120, true, 0}}, {}},
    };
    for (const auto& c : cases) {
        // A window of its own for each case keeps bars and part turns from carrying over into the
        // next one.
        const WindowId w = make_window(64, 32, style::h_scroll | style::v_scroll);
        if (c.bars_shown) {
            set_scroll_range(w, ScrollBar::vertical, 0, 5, true);
            set_scroll_range(w, ScrollBar::horizontal, 0, 5, true);
        }
        // Showing the bars changes the client size and sends messages; they are worked off and
        // dropped before the wheel turns.
        pump();
        script().received.clear();
        for (const Turn& t : c.turns) {
            NativeEvent e;
            e.window = w;
            e.kind = NativeEvent::Kind::wheel;
            e.bar = t.bar;
            e.delta = t.delta;
            e.shift = t.shift;
            e.lines = t.lines;
            backend.push(e);
        }
        pump();
        std::vector<Line> got;
        for (const Received& r : script().received) {
            if (r.kind != v && r.kind != h) continue;
            // The upper half would hold a thumb position, which a line step does not have.
            EXPECT_EQ(r.wparam >> 16, 0u) << c.what;
            EXPECT_EQ(r.lparam, 0) << c.what;  // the window's own bar, as an arrow of it
            got.push_back({r.kind, static_cast<int>(r.wparam & 0xFFFF)});
        }
        EXPECT_EQ(got, c.lines) << c.what;
        destroy_window(w);
    }
}

TEST_F(WindowSystemTest, CaretShowAndHideCount) {
    const WindowId w = make_window();
    // There is no caret yet, so there is nothing to show and the call fails.
    EXPECT_FALSE(show_caret(w));
    ASSERT_TRUE(create_caret(w, {2, 18}));
    // A new caret starts out hidden and needs one show to appear.
    EXPECT_FALSE(caret().visible());
    EXPECT_TRUE(show_caret(w));
    EXPECT_TRUE(caret().visible());
    EXPECT_TRUE(show_caret(w));  // not below zero
    EXPECT_EQ(caret().hide_count, 0);
    // Hides add up: two of them take the count to 2, the first show brings it to 1, still hidden,
    // and the second to 0.
    hide_caret(w);
    hide_caret(w);
    show_caret(w);
    EXPECT_FALSE(caret().visible());
    show_caret(w);
    EXPECT_TRUE(caret().visible());
    set_caret_position({16, 36});
    EXPECT_EQ(backend.caret_state().position, (Point{16, 36}));
    EXPECT_TRUE(backend.caret_state().visible());
    // A new caret replaces the old one, hidden.
    create_caret(w, {8, 2});
    EXPECT_FALSE(backend.caret_state().visible());
    EXPECT_EQ(backend.caret_state().size, (Size{8, 2}));
    // The caret goes with the window that owns it; an owner of 0 means there is none.
    destroy_window(w);
    EXPECT_EQ(backend.caret_state().owner, 0u);
}

TEST_F(WindowSystemTest, DefaultEraseFillsWithTheClassBackground) {
    WindowClass wc;
    wc.name = "Black";
    wc.procedure = window_fixture::test_proc;
    wc.background = rgb(0, 0, 255);
    ASSERT_TRUE(register_class(wc));
    const WindowId w = create_window("Black", "", 0, {0, 0, 4, 3}, 0, 0);
    show_window(w, Show::normal);
    // Paints the client black first, so that the class colour can be told apart from what was
    // there.
    window_painter(w).fill_rect({0, 0, 4, 3}, Brush{BrushKind::solid, 0, Hatch::horizontal});
    validate(w);
    const Rect part{1, 1, 3, 2};
    // Marks just (1, 1) and (2, 1). The erase that comes with the paint must keep to this part and
    // leave the black around it.
    invalidate(w, &part, true);
    pump();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(window_surface(w).pixel(x, y), part.contains({x, y}) ? rgb(0, 0, 255) : 0u)
                << x << "," << y;
        }
    }
    EXPECT_FALSE(has_update(w));
}

TEST_F(WindowSystemTest, ScrollWindowMovesPixelsAndInvalidatesTheStrip) {
    const WindowId w = make_window(4, 4);
    // Without this the update region would already cover the window and hide the strip that
    // scrolling adds.
    validate(w);
    Surface& s = window_surface(w);
    for (int y = 0; y < 4; ++y) {
        // Each pixel gets its own number, so a row that moved wrongly or was copied over itself
        // shows up.
        for (int x = 0; x < 4; ++x) s.set_pixel(x, y, static_cast<Rgb>(y * 4 + x));
    }
    // A step of -1 moves the content up: row 0 now holds what was in row 1. The bottom row has no
    // source, so it is the part marked for painting.
    scroll_window(w, 0, -1);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 4; ++x) EXPECT_EQ(s.pixel(x, y), static_cast<Rgb>((y + 1) * 4 + x));
    }
    EXPECT_EQ(update_rect(w), (Rect{0, 3, 4, 4}));
}

TEST_F(WindowSystemTest, WindowPainterIsClippedToTheClient) {
    const WindowId w = make_window(4, 4);
    Painter p = window_painter(w);
    EXPECT_EQ(p.state().clip, (Rect{0, 0, 4, 4}));
    // The painter works on the window's own surface and not on a copy, so what it draws is in the
    // window at once.
    EXPECT_EQ(&p.surface(), &window_surface(w));
}

TEST_F(WindowSystemTest, MenuIsShownToTheBackend) {
    const WindowId w = make_window();
    set_window_menu(
        w, {MenuItem{100, "", true, {}}, MenuItem{102, "Copy", false, {MenuItem{103, "Text", false, {}}}}});
    ASSERT_NE(backend.view(w)->menu, nullptr);
    ASSERT_EQ(backend.view(w)->menu->size(), 2u);
    EXPECT_EQ((*backend.view(w)->menu)[1].children[0].command, 103u);
    // The backend points at the very menu the window holds, so the two cannot drift apart.
    EXPECT_EQ(&window_menu(w), backend.view(w)->menu);
}

TEST_F(WindowSystemTest, MessageBoxConvertsItsTextsAndSendsHelp) {
    const WindowId w = make_window();
    pump();
    script().received.clear();
    // Scripts the user's part before the box opens: the flag has help asked for, which reaches the
    // owner as a message, and the box then returns ok.
    backend.box_answers.push_back({BoxAnswer::ok, true});
    EXPECT_EQ(message_box(w, "\x82\xa0", "ABC.EXE", BoxIcon::error, BoxButtons::ok_help), BoxAnswer::ok);
    ASSERT_EQ(backend.boxes().size(), 1u);
    EXPECT_EQ(backend.boxes()[0].text, "\xe3\x81\x82");  // あ
    EXPECT_EQ(backend.boxes()[0].caption, "ABC.EXE");
    EXPECT_EQ(backend.boxes()[0].owner, w);
    EXPECT_EQ(take_kinds(), std::vector<std::uint32_t>{msg::help});
}

// The runtime's text ends its lines with CR LF; this platform's clipboard ends them with LF.
// A CR or LF on its own stays.
TEST_F(WindowSystemTest, ClipboardTextEndsItsLinesWithLf) {
    // Removes a CR that stands directly before an LF. The pass does not look at its own result: in
    // "\r\r\n" the second CR goes, and the CR LF that remains is left as it is.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"x\r\n   ABC\r\n", "x\n   ABC\n"},
        {"\x82\xa2\r\n\r\n", "\xe3\x81\x84\n\n"},  // い and a blank line
        {"a\rb\nc\r", "a\rb\nc\r"},
        {"\r\r\n", "\r\n"},
        {"", ""},
    };
    for (const auto& [cp932, utf8] : cases) {
        set_clipboard_text(cp932);
        EXPECT_EQ(backend.clipboard_text(), utf8) << cp932;
    }
}

TEST_F(WindowSystemTest, ClipboardTextIsOfferedAsUtf8AndBeepReachesTheBackend) {
    set_clipboard_text("A\x82\xa2");
    EXPECT_EQ(backend.clipboard_text(), "A\xe3\x81\x84");  // Aい
    beep();
    EXPECT_EQ(backend.beeps(), 1);
}

TEST_F(WindowSystemTest, EnableAndStyle) {
    const WindowId w = make_window(8, 8, style::h_scroll);
    EXPECT_EQ(window_style(w), style::h_scroll | style::visible);
    // Returns whether the window was disabled before: false here, and true when it is enabled
    // again below.
    EXPECT_FALSE(enable_window(w, false));
    EXPECT_FALSE(is_enabled(w));
    EXPECT_NE(window_style(w) & style::disabled, 0u);
    // A disabled window takes no input.
    pump();
    script().received.clear();
    // The backend accepts the key, yet nothing may reach the procedure of a disabled window.
    ASSERT_TRUE(backend.press_key("x", 0, w));
    pump();
    EXPECT_TRUE(script().received.empty());
    EXPECT_TRUE(enable_window(w, true));
    set_window_value(w, 42);
    EXPECT_EQ(window_value(w), 42);
    set_window_title(w, "new");
    EXPECT_EQ(backend.view(w)->title, "new");
}

TEST_F(WindowSystemTest, DefaultProcedureAnswers) {
    const WindowId w = make_window();
    EXPECT_EQ(default_window_proc(w, msg::query_end_session, 0, 0), 1);
    // The code nine after F1 is F10. It is answered with 0 and leaves the window open, unlike
    // Alt+F4.
    EXPECT_EQ(default_window_proc(w, msg::sys_key_down, vk::f1 + 9, 0), 0);
    Message m;
    pump();
    EXPECT_FALSE(peek_message(m, 0, 0, Peek::keep));
    // Minimizing and restoring take effect within the call itself; no message has to be pumped in
    // between.
    default_window_proc(w, msg::sys_command, sys_cmd::minimize, 0);
    EXPECT_TRUE(is_minimized(w));
    default_window_proc(w, msg::sys_command, sys_cmd::restore, 0);
    EXPECT_FALSE(is_minimized(w));
}

}  // namespace

namespace {

// A type of its own, so that EXPECT_THROW cannot be satisfied by some other exception.
struct Thrown {};

// A procedure left by an exception (the program's end is one) still ends its call: the window
// destroyed after it is freed, as after a call that returned.
TEST_F(WindowSystemTest, AProcedureLeftByAnExceptionEndsItsCall) {
    const WindowId w = make_window();
    window_fixture::script().hook = [](const window_fixture::Received& r, std::intptr_t&) {
        if (r.kind == msg::user) throw Thrown{};
        return false;
    };
    EXPECT_THROW(send_message(w, msg::user, 0, 0), Thrown);
    window_fixture::script().hook = nullptr;
    ASSERT_TRUE(destroy_window(w));
    // Ids start at 1 because 0 means no window, so window w lives in slot w - 1. Checking the size
    // first keeps the index in range.
    ASSERT_GE(detail::g_state.slots.size(), w);
    // A slot is emptied once no call into its window is running. If the exception had left the
    // call counted, the window would still be held here.
    EXPECT_EQ(detail::g_state.slots[w - 1], nullptr);
}

}  // namespace

#include "platform/windows/event_buffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::NativeEvent;
using Kind = NativeEvent::Kind;

struct Collected final : platform::EventSink {
    std::vector<NativeEvent> events;
    void deliver(const NativeEvent& e) override { events.push_back(e); }
};

NativeEvent resize(platform::WindowId w, int width, int height) {
    NativeEvent e;
    e.kind = Kind::resize;
    e.window = w;
    e.size = {width, height};
    return e;
}

NativeEvent key(platform::WindowId w, int virtual_key) {
    NativeEvent e;
    e.kind = Kind::key_down;
    e.window = w;
    e.key = virtual_key;
    return e;
}

// A drag of the frame reports many sizes between two pumps; the window system answers only the
// last one of each window, so no answer to an older size drags the window back.
TEST(EventBuffer, AResizeReplacesTheWindowsResizeStillWaiting) {
    platform::EventBuffer buffer;
    buffer.push(resize(1, 500, 300));
    buffer.push(key(1, 0x34));
    buffer.push(resize(2, 100, 80));
    buffer.push(resize(1, 600, 400));
    Collected sink;
    buffer.deliver(sink);
    ASSERT_EQ(sink.events.size(), 3u);
    EXPECT_EQ(sink.events[0].kind, Kind::key_down);
    EXPECT_EQ(sink.events[1].window, 2u);
    EXPECT_EQ(sink.events[1].size, (platform::Size{100, 80}));
    EXPECT_EQ(sink.events[2].window, 1u);
    EXPECT_EQ(sink.events[2].size, (platform::Size{600, 400}));
    EXPECT_TRUE(buffer.empty());

    // Once delivered, a size is answered: the next one waits on its own.
    buffer.push(resize(1, 640, 432));
    buffer.deliver(sink);
    ASSERT_EQ(sink.events.size(), 4u);
    EXPECT_EQ(sink.events[3].size, (platform::Size{640, 432}));
}

}  // namespace

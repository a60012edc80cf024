// The Qt backend's wake-up timer: a bounded wait never ends early, and a wait without end has
// no timer at all (a wrapped sum once gave it 0 ms timers, a busy spin of a millisecond).
#include <gtest/gtest.h>

#include "platform/qt/wait_timer.h"

namespace {

using platform::qt::wake_after_ms;

TEST(WakeAfter, RoundsUpAndAWaitWithoutEndHasNoTimer) {
    const struct {
        std::uint64_t max_us;
        std::uint64_t waited_us;
        std::optional<int> ms;
    } cases[] = {
        {platform::Backend::wait_forever, 0, std::nullopt},
        {platform::Backend::wait_forever, 999, std::nullopt},
        {platform::Backend::wait_forever, 5'000'000, std::nullopt},
        {1000, 0, 1},
        {1500, 600, 1},
        {1500, 499, 2},
        {10'000, 10'000, 0},
        {10'000, 20'000, 0},
        {std::uint64_t{1} << 62, 0, 1 << 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.max_us << " after " << c.waited_us);
        EXPECT_EQ(wake_after_ms(c.max_us, c.waited_us), c.ms);
    }
}

}  // namespace

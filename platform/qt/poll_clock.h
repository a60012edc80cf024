// A cheap test of whether the Qt backend's poll interval has passed.
#pragma once

#include <cstdint>

namespace platform::qt {

// Tells cheaply whether a poll interval has passed since the last poll. On x86-64 it reads the
// time-stamp counter (about 10 ns) instead of the system clock, calibrated against the
// monotonic clock; elsewhere it reads the monotonic clock.
class PollClock {
public:
    explicit PollClock(std::uint64_t interval_us);
    // True when the interval has passed since the last true answer or restart().
    bool due() {
        const std::uint64_t t = ticks();
        if (t - m_last < m_interval_ticks) return false;
        m_last = t;
        return true;
    }
    void restart() { m_last = ticks(); }

private:
    static std::uint64_t ticks();
    std::uint64_t m_interval_ticks = 0;
    std::uint64_t m_last = 0;
};

}  // namespace platform::qt

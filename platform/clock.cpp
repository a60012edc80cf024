// The clock: the system's time and sleep, and the window system's, which its backend answers.
#include "platform/clock.h"

#include <cerrno>
#include <ctime>

#include "platform/backend.h"
#include "platform/window_system.h"

namespace platform {

// Answers time and sleep requests through the current backend, or straight from the system when
// there is none. Both clocks subtract what held_clock_us reports; the local one does so through
// shift_local_time, which turns the date into a day count, adds the microseconds and converts
// back. Statement counts go to the backend alone and are dropped without one.
LocalTime system_local_time() {
    timespec t{};
    clock_gettime(CLOCK_REALTIME, &t);
    tm parts{};
    localtime_r(&t.tv_sec, &parts);
    return {parts.tm_year + 1900,
            parts.tm_mon + 1,
            parts.tm_mday,
            parts.tm_hour,
            parts.tm_min,
            parts.tm_sec,
            static_cast<int>(t.tv_nsec / 1'000'000)};
}

std::uint64_t system_monotonic_us() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1'000'000ULL + static_cast<std::uint64_t>(t.tv_nsec) / 1000;
}

void system_sleep_ms(std::uint32_t ms) {
    timespec left{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1'000'000L};
    // nanosleep writes the unslept rest into `left`, so a wait cut short by a signal goes on for
    // the remainder instead of starting over; any other error ends it.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// Before a backend exists (a tool, a unit test) the clock is the system's.

LocalTime local_time() {
    if (Backend* b = current_backend()) return b->local_time();
    return system_local_time();
}

std::uint64_t monotonic_us() {
    if (Backend* b = current_backend()) return b->monotonic_us();
    return system_monotonic_us();
}

void sleep_ms(std::uint32_t ms) {
    if (Backend* b = current_backend()) return b->sleep_ms(ms);
    system_sleep_ms(ms);
}

void count_statements(std::uint32_t n) {
    if (Backend* b = current_backend()) b->count_statements(n);
}

}  // namespace platform

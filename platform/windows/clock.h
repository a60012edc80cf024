// Local time, monotonic time and sleeping, answered by the backend (virtual on the headless one).
#pragma once

#include <cstdint>

namespace platform {

struct LocalTime {
    int year = 0;
    int month = 0;  // 1..12
    int day = 0;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

// Local time of day, monotonic time and sleep, all from the backend so that the headless
// backend can make them virtual. The time a pause held the program is left out of both
// clocks: after the pause the program sees no time pass.
LocalTime local_time();
std::uint64_t monotonic_us();
// Whether monotonic_us() has reached `deadline_us`: for a caller that asks far more often than
// the answer changes (TIME$ asks whether its text is still right), where a backend whose clock
// is dear can answer from a flag it is told.
bool clock_reached(std::uint64_t deadline_us);
void sleep_ms(std::uint32_t ms);

// The system's own clock, for the real backend and for callers before any backend exists.
LocalTime system_local_time();
std::uint64_t system_monotonic_us();
void system_sleep_ms(std::uint32_t ms);

// A local time moved by `us` microseconds (back when negative), by the calendar, as a clock
// that ran that much longer or shorter would show it.
LocalTime shift_local_time(const LocalTime& t, std::int64_t us);

// Statements the program body has run since the last call (the headless clock advances by
// a quantum per statement; the real one ignores it).
void count_statements(std::uint32_t n);

}  // namespace platform

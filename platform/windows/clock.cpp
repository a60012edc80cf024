// The clock: the system's time and sleep, and the window system's, which its backend answers.
#include "platform/windows/clock.h"

#include <cerrno>
#include <ctime>

#include "platform/windows/backend.h"
#include "platform/windows/pause.h"
#include "platform/windows/window_system.h"

namespace platform {

// Answers the program's questions about time from the current backend, less the time that pauses
// have held the program; with no backend, the system's clock answers and nothing is taken off.
// Monotonic time needs only a subtraction. Local time goes through shift_local_time, which turns
// the date into microseconds since 1970, moves it and turns it back, so that a shift can cross
// midnight, a month's end or a leap day.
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
    // nanosleep writes the time still to sleep into left when a signal interrupts it, so the loop
    // sleeps only the remainder. Another failure ends the wait early.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

namespace {

constexpr std::int64_t us_per_day = 86'400'000'000LL;

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian calendar).
std::int64_t days_from_civil(std::int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2 ? 1 : 0;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // The day within that year: 1 March gives 0 and 1 January gives 1532 / 5 + 0 = 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void civil_from_days(std::int64_t z, LocalTime& t) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last day of an era, 146096, becomes
    // 145999 and gives year 399; without the last term it would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
}

}  // namespace

LocalTime shift_local_time(const LocalTime& t, std::int64_t us) {
    const std::int64_t of_day = ((std::int64_t{t.hour} * 60 + t.minute) * 60 + t.second) * 1'000'000 +
                                std::int64_t{t.millisecond} * 1000;
    const std::int64_t total = days_from_civil(t.year, t.month, t.day) * us_per_day + of_day + us;
    // Floor division, so that a time before 1970 still lands on its day.
    std::int64_t days = total / us_per_day;
    std::int64_t rest = total % us_per_day;
    // One millisecond before 1970 leaves days 0 and rest -1000; this makes them -1 and
    // 86,399,999,000, which is 23:59:59.999 on 31 December 1969.
    if (rest < 0) {
        rest += us_per_day;
        --days;
    }
    LocalTime out;
    civil_from_days(days, out);
    out.hour = static_cast<int>(rest / 3'600'000'000LL);
    out.minute = static_cast<int>(rest / 60'000'000LL % 60);
    out.second = static_cast<int>(rest / 1'000'000LL % 60);
    out.millisecond = static_cast<int>(rest / 1000 % 1000);
    return out;
}

// Before a backend exists (a tool, a unit test) the clock is the system's.

LocalTime local_time() {
    if (Backend* b = current_backend()) {
        const std::uint64_t held = held_clock_us(b->monotonic_us());
        const LocalTime t = b->local_time();
        return held == 0 ? t : shift_local_time(t, -static_cast<std::int64_t>(held));
    }
    return system_local_time();
}

std::uint64_t monotonic_us() {
    if (Backend* b = current_backend()) {
        const std::uint64_t now = b->monotonic_us();
        return now - held_clock_us(now);
    }
    return system_monotonic_us();
}

bool clock_reached(std::uint64_t deadline_us) {
    if (Backend* b = current_backend()) {
        // The program's clock is the backend's less the held time, which stays put while
        // nothing holds.
        if (clock_held_now()) return monotonic_us() >= deadline_us;
        // Moves the deadline instead of the clock: with 2 s held, a deadline of 5 s is reached
        // when the backend's own clock shows 7 s.
        return b->clock_reached(deadline_us + held_clock_us(0));
    }
    return system_monotonic_us() >= deadline_us;
}

void sleep_ms(std::uint32_t ms) {
    if (Backend* b = current_backend()) return b->sleep_ms(ms);
    system_sleep_ms(ms);
}

void count_statements(std::uint32_t n) {
    if (Backend* b = current_backend()) b->count_statements(n);
}

}  // namespace platform

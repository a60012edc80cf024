// The poll clock: the time-stamp counter calibrated against the monotonic clock, or that clock.
#include "platform/qt/poll_clock.h"

#include <time.h>

#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#define Z1O0_HAVE_TSC 1
#endif

namespace platform::qt {

namespace {

std::uint64_t monotonic_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::uint64_t>(t.tv_sec) * 1'000'000'000ULL + static_cast<std::uint64_t>(t.tv_nsec);
}

}  // namespace

std::uint64_t PollClock::ticks() {
#ifdef Z1O0_HAVE_TSC
    return __rdtsc();
#else
    return monotonic_ns();
#endif
}

PollClock::PollClock(std::uint64_t interval_us) {
#ifdef Z1O0_HAVE_TSC
    // Counts the counter's ticks over 2 ms of the monotonic clock.
    const std::uint64_t ns0 = monotonic_ns();
    const std::uint64_t t0 = ticks();
    std::uint64_t ns1 = ns0;
    while (ns1 - ns0 < 2'000'000) ns1 = monotonic_ns();
    const std::uint64_t t1 = ticks();
    const double ticks_per_us = static_cast<double>(t1 - t0) / (static_cast<double>(ns1 - ns0) / 1000.0);
    m_interval_ticks = static_cast<std::uint64_t>(ticks_per_us * static_cast<double>(interval_us));
#else
    m_interval_ticks = interval_us * 1000;
#endif
    m_last = ticks();
}

}  // namespace platform::qt

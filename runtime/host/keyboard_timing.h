// Keyboard and time statements: INKEY$, WAIT and TIME$.
#pragma once

#include <cstdint>

namespace platform {
class Backend;
}  // namespace platform

namespace rt::host {

// INKEY$(window): pushes a temporary of the next key code (4 becomes 127), or the empty
// string when no key waits. Polling an empty queue gives up the processor: after 1,000
// consecutive empty reads each one first waits up to 1 ms for input, and after a second of
// such waits up to 16 ms, unless the program drew since the last wait (it may be animating),
// and never past the moment the text of TIME$ last read runs out.
void inkey(std::uint32_t window);
// WAIT n: sleeps n × 10 ms in one sleep, without pumping messages (n outside 0..65535: error 5).
void wait(std::int32_t n);
// TIME$: pushes the local time of day as "HH:MM:SS".
void time_s();

// Consecutive empty INKEY$ reads after which each empty read waits for input, and the time of
// the clock after which each waits longer: a program left at its prompt wakes some 60 times a
// second. That time is counted from the first wait, not in waits: a backend's short wait may
// take longer than asked (a page's timers give 4 ms for 1).
constexpr std::uint32_t idle_reads_before_wait = 1000;
constexpr std::uint64_t idle_wait_us = 1000;
constexpr std::uint64_t short_idle_waits_us = 1'000'000;
constexpr std::uint64_t long_idle_wait_us = 16000;
struct IdleState {
    std::uint32_t empty_reads = 0;
    std::uint32_t waits = 0;
    std::uint64_t first_wait_us = 0;  // the clock at the first wait
    std::uint64_t drawn = 0;          // the surfaces' damage count at the last wait
};
// The run's idle count (HostRun).
IdleState& idle_state();

// The text of TIME$ and how long it stays right: the program's clock (which, like the local
// time, leaves out what a pause held) when the local time was read, and the time after that
// within which its second cannot have ended. The local time counts whole milliseconds, so the
// second may end up to 1 ms sooner than the millisecond says; one more millisecond is kept
// back for a clock that is slewed. A new backend or a new run reads the clock afresh.
struct TimeText {
    const platform::Backend* backend = nullptr;
    std::uint32_t run = 0;
    std::uint64_t read_at_us = 0;
    std::uint64_t lasts_us = 0;
    char text[8] = {};
};

}  // namespace rt::host

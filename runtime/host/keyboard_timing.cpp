// INKEY$, WAIT and TIME$, and the idle wait of a program that polls an empty key queue.
#include "host/keyboard_timing.h"

#include <algorithm>
#include <utility>

#include "lang.h"

#include "core/raise.h"
#include "host/host_run.h"
#include "host/keyboard_input.h"
#include "lang/string_ops.h"
#include "platform/draw/surface.h"
#include "platform/windows/clock.h"
#include "platform/windows/window_system.h"
#include "screen/screen_access.h"

namespace rt::host {

namespace {
inline IdleState& idle() {
    return detail::host_run.idle;
}

// The text of TIME$ kept from this run on this backend (another's is read afresh), and the
// moment it runs out.
bool kept_here(const TimeText& t) {
    return t.run == lang::strings_released() && t.backend == platform::current_backend();
}
std::uint64_t runs_out_us(const TimeText& t) {
    return t.read_at_us + t.lasts_us;
}
}  // namespace

IdleState& idle_state() {
    return idle();
}

namespace {

// How long an empty read waits for input. A program that draws between its reads keeps the
// short wait, so that an animation goes on at its pace. A long wait ends where the text of
// TIME$ runs out, so that a program polling the clock beside the keys sees its second change
// as soon as with short waits; a text read long ago bounds nothing.
std::uint64_t idle_wait_length() {
    const std::uint64_t drawn = platform::Surface::damage_count();
    const bool drew = std::exchange(idle().drawn, drawn) != drawn;
    const std::uint64_t now = platform::monotonic_us();
    if (idle().waits++ == 0) idle().first_wait_us = now;
    if (now - idle().first_wait_us < short_idle_waits_us || drew) return idle_wait_us;
    const TimeText& t = detail::host_run.time;
    if (!kept_here(t)) return long_idle_wait_us;
    const std::uint64_t ends = runs_out_us(t);
    if (ends + long_idle_wait_us <= now) return long_idle_wait_us;
    return ends <= now ? idle_wait_us : std::clamp(ends - now, idle_wait_us, long_idle_wait_us);
}

}  // namespace

void inkey(std::uint32_t window) {
    const auto target = screen::resolve_object(window, screen::accepts_window, core::Operation::inkey);
    if (!target) return;
    std::uint16_t code = take_code(target->window);
    if (code == 0) {
        // A program polling an empty queue should not burn a whole core: past a run of empty
        // reads, wait briefly for input, ending at once when any message arrives.
#ifndef Z1O0_NO_IDLE_RELIEF  // for measuring the processor use without it
        if (idle().empty_reads >= idle_reads_before_wait) {
            platform::wait_for_message(idle_wait_length());
        } else {
            ++idle().empty_reads;
        }
#endif
        lang::make_temporary(0, nullptr);
        return;
    }
    idle() = {};
    if (code == 4) code = 127;
    const char byte = static_cast<char>(code);
    lang::make_temporary(1, &byte);
}

void wait(std::int32_t n) {
    if (n < 0 || n > 65535) {
        core::raise_error(core::Error::illegal_function_call, core::site(core::Operation::wait, 1));
        return;
    }
    platform::sleep_ms(static_cast<std::uint32_t>(n) * 10u);
}

namespace {

void read_time_text(TimeText& c, std::uint64_t now_us) {
    // "%02u:%02u:%02u", written by hand.
    const platform::LocalTime t = platform::local_time();
    const unsigned parts[3] = {static_cast<unsigned>(t.hour) % 100u, static_cast<unsigned>(t.minute) % 100u,
                               static_cast<unsigned>(t.second) % 100u};
    for (int i = 0; i < 3; ++i) {
        c.text[3 * i] = static_cast<char>('0' + parts[i] / 10);
        c.text[3 * i + 1] = static_cast<char>('0' + parts[i] % 10);
        if (i < 2) c.text[3 * i + 2] = ':';
    }
    c.backend = platform::current_backend();
    c.run = lang::strings_released();
    c.read_at_us = now_us;
    const int ms = t.millisecond;
    c.lasts_us = ms >= 0 && ms <= 997 ? static_cast<std::uint64_t>(998 - ms) * 1000u : 0;
}

}  // namespace

void time_s() {
    // The game reads the clock in its busiest loops, and the text changes once a second: the
    // text is read again when its time is up (the clock asked only whether it reached that).
    TimeText& c = detail::host_run.time;
    if (!kept_here(c) || platform::clock_reached(runs_out_us(c))) read_time_text(c, platform::monotonic_us());
    lang::make_temporary(8, c.text);
}

}  // namespace rt::host

namespace rt {

void inkey_s(std::uint32_t window) {
    host::inkey(window);
}
void wait(double n) {
    host::wait(rt::to_int32(n));
}
void time_s() {
    host::time_s();
}

}  // namespace rt

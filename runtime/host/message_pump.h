// The one message loop of the runtime: take, translate and dispatch, with a step per message.
#pragma once

#include <cstdint>

#include "platform/windows/window_system.h"

namespace rt::host {

// The message kinds a pump takes: every kind when both are 0, else first to last.
struct MessageRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

// How a pump waits for its messages.
enum class PumpWait : std::uint8_t {
    queued,    // takes only what is queued: a peek before each take, back when the queue is empty
    blocking,  // waits in the take for each next message, back only when a step stops it
};

// What a step tells the pump after it has handled a message.
enum class PumpStep : std::uint8_t { go_on, stop };

// How a pump came back.
enum class PumpEnd : std::uint8_t {
    empty,    // the queue held nothing more (queued only)
    stopped,  // a step said stop
    quit,     // the take found the quit message; nothing was handed to the step
};

// The step of a pump that handles nothing itself: TranslateMessage, then the dispatch to the
// message's window. Only form windows ("Z1O0WC…") would translate accelerators first, and this
// program has none.
inline PumpStep dispatch_step(const platform::Message& m) {
    platform::translate_message(m);
    platform::dispatch_message(m);
    return PumpStep::go_on;
}

// The one message loop of the runtime, run by the statement prologue, the end sequence's drain
// and the wait for a key. Takes the messages of `range` from the thread's queue, in order, and
// hands each to `step` (called as step(const platform::Message&) -> PumpStep) until the queue
// is empty (queued), a step says stop, or the quit message is taken. A step may also leave for
// the end path; the pump holds nothing that needs undoing. A template, so that the prologue's
// pump, which runs every eleventh statement, stays one peek when nothing waits.
template <typename Step>
PumpEnd pump_queue(MessageRange range, PumpWait wait, Step&& step) {
    platform::Message m;
    for (;;) {
        if (wait == PumpWait::queued &&
            !platform::peek_message(m, range.first, range.last, platform::Peek::keep))
            return PumpEnd::empty;
        if (!platform::get_message(m, range.first, range.last)) return PumpEnd::quit;
        if (step(m) == PumpStep::stop) return PumpEnd::stopped;
    }
}

}  // namespace rt::host

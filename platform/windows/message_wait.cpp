// Waiting for input without taking it: for a program that polls and has nothing to do.

#include "platform/windows/backend.h"
#include "platform/windows/pause.h"
#include "platform/windows/window_registry.h"
#include "platform/windows/window_system.h"

namespace platform {

bool wait_for_message(std::uint64_t max_us) {
    auto& state = detail::g_state;
    if (!state.queue.empty() || state.quit_posted) return true;
    present_all();
    state.backend->wait_events(state.sink, max_us);
    detail::hold_while_paused();
    return !state.queue.empty() || state.quit_posted;
}

}  // namespace platform

// How long the Qt backend's wake-up timer runs for a bounded wait.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/windows/backend.h"

namespace platform::qt {

// The milliseconds (rounded up, so the wait never ends early) left of a wait of max_us after
// waited_us; none for a wait without end, which needs no timer. Never 0 while time is left.
inline std::optional<int> wake_after_ms(std::uint64_t max_us, std::uint64_t waited_us) {
    if (max_us == Backend::wait_forever) return std::nullopt;
    const std::uint64_t left_us = max_us > waited_us ? max_us - waited_us : 0;
    const std::uint64_t ms = left_us / 1000 + (left_us % 1000 != 0 ? 1 : 0);
    return static_cast<int>(std::min<std::uint64_t>(ms, std::uint64_t{1} << 30));
}

}  // namespace platform::qt

// The screen layer's part of the run context: the targets of PRINT and PRINT USING.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "screen/screen_access.h"

namespace rt::screen {

// The PRINT USING statement in progress: its copy of the format and where the next item
// starts in it, and the target it names.
struct UsingStatement {
    std::unique_ptr<std::uint8_t[]> copy;  // the format and a NUL, with 16 bytes to spare
    std::size_t length = 0;                // up to the first NUL, which ends the format
    std::optional<std::size_t> cursor;     // where the next item starts; none means the start
    Target target;
};

// Everything of a run that the screen layer keeps; its reset, run by the core's
// reset_run_context, forgets both targets and frees a format copy left by an unfinished
// PRINT USING.
struct ScreenRun {
    Target print_target;  // named by the last PRINT start
    UsingStatement print_using;
};

namespace detail {
extern ScreenRun screen_run;
}  // namespace detail

}  // namespace rt::screen

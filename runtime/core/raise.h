// Raising a runtime error with its number and site code, to the handler the host installs.
#pragma once

#include <cstdint>

#include "core/errors.h"

namespace rt::core {

// What happens to a raised error once the registers hold it: the host reports it. The handler
// may return; the raise then ends the program.
using RaiseHandler = void (*)(std::uint16_t number, std::uint32_t site);
void set_raise_handler(RaiseHandler handler);
// What a raise undoes first, before the handler: the language layer's temporaries.
void set_raise_cleanup(void (*cleanup)());

// Raises runtime error `error` at `site` (see site() in core/errors.h): fills the error
// registers, hands the error to the installed handler and leaves for the end path. It returns
// only when raising is off (while an error is being processed and once the end sequence has
// begun) or the error is none; the caller then abandons its operation, so every raise is
// followed by a return.
void raise_error(Error error, std::uint32_t site);

// Switches raising off for good (the end sequence does this).
void switch_raising_off();

}  // namespace rt::core

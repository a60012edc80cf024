// The raise: the error registers, the installed handler, the end of the program.
#include "core/raise.h"

#include <cfenv>

#include "core/end_path.h"
#include "core/run_context.h"

namespace rt::core {

void set_raise_handler(RaiseHandler handler) {
    context().raise_handler = handler;
}

void set_raise_cleanup(void (*cleanup)()) {
    context().raise_cleanup = cleanup;
}

void switch_raising_off() {
    context().errors.raising_off = true;
}

void raise_error(Error error, std::uint32_t at) {
    RunContext& c = context();
    c.errors.site = at;
    std::fesetenv(FE_DFL_ENV);
    if (c.errors.raising_off || error == Error::none) return;

    const auto number = static_cast<std::uint16_t>(error);
    c.errors.number = number;
    c.errors.line = c.current_line;
    c.errors.module = c.current_module;
    c.errors.raising_off = true;
    // The program installs no error handler of its own, so every error ends the run.
    if (c.raise_cleanup != nullptr) c.raise_cleanup();
    if (c.raise_handler != nullptr) c.raise_handler(number, at);
    c.ended = true;
    go_to_end_path();
}

}  // namespace rt::core

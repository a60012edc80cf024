// The screen layer's part of the run context and its reset.
#include "screen/screen_run.h"

#include "core/run_context.h"

namespace rt::screen {

constinit ScreenRun detail::screen_run;

namespace {

void reset_screen_run() {
    ScreenRun& r = detail::screen_run;
    r.print_target = Target{};
    r.print_using = UsingStatement{};
}

// Handed over once, before main: this file is linked in with the part itself.
const bool registered = (core::add_run_part(core::RunLayer::screen, &reset_screen_run), true);

}  // namespace

}  // namespace rt::screen

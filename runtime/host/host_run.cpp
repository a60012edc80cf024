// The host's part of the run context and its reset.
#include "host/host_run.h"

#include "core/run_context.h"
#include "host/startup.h"

namespace rt::host {

constinit HostRun detail::host_run;

namespace {

void reset_host_run() {
    release_startup();
    detail::host_run = HostRun{};
}

// Handed over once, before main: this file is linked in with the part itself.
const bool registered = (core::add_run_part(core::RunLayer::host, &reset_host_run), true);

}  // namespace

}  // namespace rt::host

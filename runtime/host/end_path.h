// The end path's exception: the one way control leaves the program body early.
#pragma once

#include <cstdint>

namespace rt::host {

// The one internal type that carries control from anywhere in the program body to the end
// path at the run context; it is the only exception the runtime throws. Destructors between
// the throw and the run context run on the way.
struct ProgramEnd {};

// Leaves the program body for the end path; never returns.
[[noreturn]] void go_to_end_path();

}  // namespace rt::host

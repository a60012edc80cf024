// The end path's exception: the one way control leaves the program body early.
#pragma once

namespace rt::core {

// The one internal type that carries control from anywhere in the program body to the end
// path at the run's start; it is the only exception the runtime throws. Destructors between
// the throw and the start of the run run on the way.
struct ProgramEnd {};

// Leaves the program body for the end path; never returns.
[[noreturn]] void go_to_end_path();

}  // namespace rt::core

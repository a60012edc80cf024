// The game's speed calibration pass, measured inside a running program on the headless backend,
// whose clock is virtual: the runtime's own work of the pass, without the cost of reading the
// system clock (qt_calibration_bench measures the same pass on the real clock).
#include "calibration_pass.h"
#include "in_program.h"
#include "platform/headless/headless_backend.h"

int main(int argc, char** argv) {
    // On the real clock a pass takes a tiny part of a second, so the seconds digit changes once
    // in millions of passes; a virtual clock that statements do not move gives that case (at
    // 100 us a statement the digit would change every other pass).
    platform::headless::Options options;
    options.quantum_us = 0;
    return bench_support::run_in_program(argc, argv, options);
}

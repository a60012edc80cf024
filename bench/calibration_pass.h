#pragma once

// The game's speed calibration pass as benchmarks of a running program: read the last digit of
// TIME$, compare it with the previous one, assign and count. Included by the program of each
// clock it is measured on (calibration_bench: the headless backend's virtual clock;
// qt_calibration_bench: the real window's, which reads the system clock), whose main runs them
// through bench_support::run_in_program.

#include <benchmark/benchmark.h>

#include "calibration_loop.h"
#include "host.h"
#include "lang.h"

namespace bench_support {

// Lets go of a variable's string before the variable itself goes away, so that no block of the
// heap names it as its owner.
inline void drop(rt::StringDescriptor& variable) {
    rt::push_empty();
    rt::str_assign(variable);
}

// One pass of the loop, statement for statement as the game runs it (lines 12 to 15).
inline void BM_CalibrationPass(benchmark::State& state) {
    CalibrationVariables v;
    for (auto _ : state) benchmark::DoNotOptimize(calibration_pass(v));
    benchmark::DoNotOptimize(v.passes);
}
BENCHMARK(BM_CalibrationPass);

// TIME$ alone, its text dropped again.
inline void BM_TimeString(benchmark::State& state) {
    rt::StringDescriptor text{};
    for (auto _ : state) {
        rt::time_s();
        rt::str_assign(text);
    }
    drop(text);
}
BENCHMARK(BM_TimeString);

}  // namespace bench_support

// The game's delay loop inside a running program on the headless backend: the empty FOR/NEXT
// pass that paces all animation, each statement with its prologue (a pump every eleventh).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <limits>

#include "game/flow.h"
#include "game/game_state.h"
#include "in_program.h"

namespace {

constexpr float k_unit = 1000;

// delay(1): FOR k = 1 TO delay_unit: NEXT k, delay_unit + 1 statements an iteration.
void BM_DelayPass(benchmark::State& state) {
    ptpn98::state().delay_unit = k_unit;
    for (auto _ : state) ptpn98::delay_pass();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(k_unit + 1));
}
BENCHMARK(BM_DelayPass);

// delay(25), the pause after a ball's first row: 25 passes and the outer FOR and NEXTs.
void BM_DelayTwentyFive(benchmark::State& state) {
    ptpn98::state().delay_unit = k_unit;
    for (auto _ : state) ptpn98::delay(25);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(1 + 25 * (k_unit + 2)));
}
BENCHMARK(BM_DelayTwentyFive);

}  // namespace

// The virtual clock takes 100 us a statement; billions of statements would pass the default
// day after which the headless backend closes the window.
int main(int argc, char** argv) {
    bench_support::g_argc = argc;
    bench_support::g_argv = argv;
    platform::headless::Options options;
    options.time_limit_us = std::numeric_limits<std::uint64_t>::max();
    platform::headless::HeadlessBackend backend(options);
    platform::init_window_system(backend);
    const int code =
        rt::host::start_program(&bench_support::run_registered_benchmarks, platform::Show::normal);
    platform::shutdown_window_system();
    return code;
}

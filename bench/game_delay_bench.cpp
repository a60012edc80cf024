// The game's delay loop inside a running program on the headless backend: the empty FOR/NEXT
// pass that paces all animation, each statement with its prologue (a pump every eleventh).
#include <benchmark/benchmark.h>

#include <cstdint>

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

int main(int argc, char** argv) {
    return bench_support::run_in_program(argc, argv);
}

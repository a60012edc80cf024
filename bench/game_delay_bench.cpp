// The empty FOR/NEXT loop inside a running program on the headless backend, each statement with
// its prologue (a pump every eleventh), two ways: written out, each NEXT a statement as a
// compiled program runs any FOR/NEXT; and the game's delay pass, which paces all animation and
// runs the NEXTs of its empty loop in one call (rt::empty_for_next, a special path that keeps
// the pump countdown in a register).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "game/flow.h"
#include "game/game_state.h"
#include "host.h"
#include "in_program.h"
#include "lang.h"

namespace {

constexpr float k_unit = 1000;

// FOR k = 1 TO unit: NEXT k written out: the FOR's prologue and limit, then each NEXT a
// statement with its prologue and BASIC's NEXT (the add and the range check), unit + 1
// statements an iteration.
void BM_ForNextWrittenOut(benchmark::State& state) {
    ptpn98::state().delay_unit = k_unit;
    for (auto _ : state) {
        rt::statement();
        float k = 1;
        for (const float last = ptpn98::state().delay_unit; k <= last;) {
            rt::statement();
            k = rt::next(k);
        }
        benchmark::DoNotOptimize(k);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(k_unit + 1));
}
BENCHMARK(BM_ForNextWrittenOut);

// delay(1): FOR k = 1 TO delay_unit: NEXT k through the one call, delay_unit + 1 statements an
// iteration.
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

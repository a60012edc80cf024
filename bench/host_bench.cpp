// The run loop and the repaint, measured inside a running program on the headless backend.
#include <benchmark/benchmark.h>

#include "in_program.h"

#include "core/run_context.h"
#include "embed.h"
#include "host.h"
#include "host/prologue.h"
#include "host/window_record.h"
#include "platform/headless/headless_backend.h"
#include "platform/windows/window_system.h"
#include "screen/screen_access.h"
#include "screen/text_grid.h"

namespace {

void BM_StatementPrologueWithoutPump(benchmark::State& state) {
    for (auto _ : state) {
        rt::host_detail::set_pump_countdown(1000000);
        for (int i = 0; i < 1000; ++i) rt::statement();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_StatementPrologueWithoutPump);

void BM_PumpFindingNoMessage(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(rt::host::pump_messages());
}
BENCHMARK(BM_PumpFindingNoMessage);

void BM_StatementWithPumpEveryEleventh(benchmark::State& state) {
    for (auto _ : state) rt::statement();
}
BENCHMARK(BM_StatementWithPumpEveryEleventh);

void BM_FullRepaintDoubleByteGrid(benchmark::State& state) {
    const platform::WindowId w = rt::core::context().main_window;
    rt::host::WindowRecord* record = w != 0 ? rt::host::window_record(w) : nullptr;
    if (record == nullptr) {
        // The window closed under an earlier benchmark; the run fails at its end.
        state.SkipWithError("the main window is gone");
        return;
    }
    rt::screen::TextGrid& grid = *record->text_grid;
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c + 1 < 80; c += 2) {
            // "あ" to "ん", two cells each, in changing colours so that runs are short as well as long.
            const auto trail = static_cast<std::uint8_t>(0xA0 + (r + c) % 80);
            const int colour = r % 2 == 0 ? 7 : c / 8 % 16;
            grid.put(c, r, 0x82, colour, 4, rt::screen::ByteClass::lead);
            grid.put(c + 1, r, trail, colour, 4, rt::screen::ByteClass::trail);
        }
    for (auto _ : state) rt::screen::repaint(w);
}
BENCHMARK(BM_FullRepaintDoubleByteGrid)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::run_in_program(argc, argv);
}

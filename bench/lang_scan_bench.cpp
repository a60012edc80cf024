// VAL, READ and the number scanner behind them. Goals: VAL of a two-digit string and READ of
// one number, each at most 100 ns.
#include <benchmark/benchmark.h>

#include "core/raise.h"
#include "data.h"
#include "fixtures/game_data.h"
#include "lang.h"
#include "lang/number_scanner.h"
#include "lang/string_ops.h"

namespace {

// VAL(seconds$), the string pushed by reference as the program pushes a variable.
void BM_ValTwoDigitVariable(benchmark::State& state) {
    rt::StringDescriptor seconds{};
    rt::lang::make_temporary(2, "37");
    rt::str_assign(seconds);
    for (auto _ : state) {
        rt::push_var(seconds);
        benchmark::DoNotOptimize(rt::val());
    }
    rt::lang::release_strings();
}
BENCHMARK(BM_ValTwoDigitVariable);

// VAL of a fresh temporary, as VAL(RIGHT$(TIME$, 2)) gets it: the making of the temporary
// (a bump in the string heap, with a compaction now and then) is included.
void BM_ValTwoDigitTemporary(benchmark::State& state) {
    for (auto _ : state) {
        rt::lang::make_temporary(2, "37");
        benchmark::DoNotOptimize(rt::val());
    }
    rt::lang::release_strings();
}
BENCHMARK(BM_ValTwoDigitTemporary);

// READ of one number into a single: a maze's 45 READs after its RESTORE, per READ.
void BM_ReadOneNumber(benchmark::State& state) {
    rt::data_store_init(test_fixtures::k_game_data);
    float v = 0;
    for (auto _ : state) {
        rt::restore(257);
        for (int i = 0; i < 45; ++i) {
            rt::read(v);
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * 45);
    rt::data_store_init({});
}
BENCHMARK(BM_ReadOneNumber);

void BM_ScanFourDigits(benchmark::State& state) {
    const char* text = "1471, 1726";
    for (auto _ : state) {
        const char* cursor = text;
        rt::lang::NumberPlace place{};
        benchmark::DoNotOptimize(rt::lang::scan_as_type(cursor, place, rt::lang::ScanMode::double_precision));
        benchmark::DoNotOptimize(place);
    }
}
BENCHMARK(BM_ScanFourDigits);

void BM_ScanScaledDecimal(benchmark::State& state) {
    const char* text = "-1234.5678E-17";
    for (auto _ : state) benchmark::DoNotOptimize(rt::lang::scan_number(text));
}
BENCHMARK(BM_ScanScaledDecimal);

}  // namespace

BENCHMARK_MAIN();

// RND and SYMBOL, measured inside a running program on the headless backend.
#include <benchmark/benchmark.h>

#include "in_program.h"

#include <cstring>

#include "embed.h"
#include "lang.h"
#include "lang/random.h"
#include "lang/string_ops.h"
#include "platform/headless/headless_backend.h"
#include "platform/windows/window_system.h"
#include "screen.h"

namespace {

void BM_Rnd(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(rt::lang::rnd(1.0f));
}
BENCHMARK(BM_Rnd);

void BM_RndStatement(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(rt::rnd(1.0));
}
BENCHMARK(BM_RndStatement);

// The title line "ぽ た ぺ ぬ ま ほ い せ" at 3 by 3 in colour 5, as the game draws it.
void BM_SymbolTitleThreeByThree(benchmark::State& state) {
    static const char title[] = "\x82\xdb \x82\xbd \x82\xd8 \x82\xca \x82\xdc \x82\xd9 \x82\xa2 \x82\xb9";
    for (auto _ : state) {
        rt::lang::make_temporary(static_cast<std::uint32_t>(std::strlen(title)), title);
        rt::symbol(0, 0, 50.0f, 120.0f, 3, 3, 5, 0.0f, 65535, 1);
    }
}
BENCHMARK(BM_SymbolTitleThreeByThree)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::run_in_program(argc, argv);
}

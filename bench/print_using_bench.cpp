// The PRINT USING formatter alone: the game's "##" of the seconds left, once per item.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "lang/print_using_format.h"

namespace {

const std::uint8_t k_two_digits[] = {'#', '#'};
const std::uint8_t k_exponent[] = {'+', '#', '.', '#', '#', '^', '^', '^', '^'};

void format_number(benchmark::State& state, std::span<const std::uint8_t> format, float first) {
    std::uint8_t out[rt::lang::using_output_bound(16)];
    float value = first;
    for (auto _ : state) {
        rt::lang::UsingLine line{40, 0};
        benchmark::DoNotOptimize(value);
        const rt::lang::UsingResult r = rt::lang::format_using_number(format, 0, value, line, out);
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(out);
        value = value < 1 ? 30 : value - 1;
    }
}

// Goal: at most 100 ns per item.
void print_using_two_digits(benchmark::State& state) {
    format_number(state, k_two_digits, 30);
}
BENCHMARK(print_using_two_digits);

void print_using_exponent(benchmark::State& state) {
    format_number(state, k_exponent, 1234.5f);
}
BENCHMARK(print_using_exponent);

}  // namespace

BENCHMARK_MAIN();

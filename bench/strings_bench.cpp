// Costs of the string runtime: a temporary made and adopted by a variable, comparisons, the
// string functions, and heap compaction with many live strings.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lang.h"
#include "lang/lang_run.h"
#include "lang/string_heap.h"
#include "lang/string_ops.h"

namespace {

using rt::lang::StringDescriptor;

constexpr StringDescriptor k_six = rt::string_constant("6");

// A$ = <8-byte temporary>, the shape of A$ = TIME$.
void make_temporary_and_assign(benchmark::State& state) {
    rt::lang::release_strings();
    StringDescriptor a{};
    const char bytes[] = "12:34:56";
    for (auto _ : state) {
        rt::lang::make_temporary(8, bytes);
        rt::str_assign(a);
        benchmark::DoNotOptimize(a.data);
    }
    rt::lang::release_strings();
}
BENCHMARK(make_temporary_and_assign);

// cur_digit = RIGHT$(TIME$, 1) : IF cur_digit <> prev_digit
void right_assign_compare(benchmark::State& state) {
    rt::lang::release_strings();
    StringDescriptor cur{};
    StringDescriptor prev{};
    const char bytes[] = "12:34:56";
    for (auto _ : state) {
        rt::lang::make_temporary(8, bytes);
        rt::right_s(1);
        rt::str_assign(cur);
        rt::push_var(cur);
        rt::push_var(prev);
        benchmark::DoNotOptimize(rt::str_ne());
        rt::str_assign_var(prev, cur);
    }
    rt::lang::release_strings();
}
BENCHMARK(right_assign_compare);

// IF key = "6"
void compare_with_constant(benchmark::State& state) {
    rt::lang::release_strings();
    StringDescriptor key{};
    rt::chr_s(28);
    rt::str_assign(key);
    for (auto _ : state) {
        rt::push_var(key);
        rt::push_const(k_six);
        benchmark::DoNotOptimize(rt::str_eq());
    }
    rt::lang::release_strings();
}
BENCHMARK(compare_with_constant);

void space_string(benchmark::State& state) {
    rt::lang::release_strings();
    StringDescriptor a{};
    for (auto _ : state) {
        rt::space_s(15);
        rt::str_assign(a);
    }
    rt::lang::release_strings();
}
BENCHMARK(space_string);

// One compaction that slides every one of N live strings down over one garbage block at the
// start of the heap (the first string, released and made again at the end).
void compaction_of_live_strings(benchmark::State& state) {
    rt::lang::release_strings();
    const auto n = static_cast<std::size_t>(state.range(0));
    std::vector<StringDescriptor> vars(n);
    const std::string text = "a string of some 24 b.";
    for (auto& v : vars) {
        rt::lang::make_temporary(static_cast<std::uint32_t>(text.size()), text.data());
        rt::str_assign(v);
    }
    rt::lang::StringHeap& heap = rt::lang::string_heap();
    std::size_t first = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rt::lang::release(vars[first]);
        vars[first] = StringDescriptor{};
        state.ResumeTiming();
        benchmark::DoNotOptimize(heap.compact());
        state.PauseTiming();
        rt::lang::make_temporary(static_cast<std::uint32_t>(text.size()), text.data());
        rt::str_assign(vars[first]);
        first = (first + 1) % n;
        state.ResumeTiming();
    }
    state.counters["strings"] = static_cast<double>(n);
    state.counters["heap_units"] = heap.units();
    rt::lang::release_strings();
}
BENCHMARK(compaction_of_live_strings)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void checked_store(benchmark::State& state) {
    double x = 1.5;
    float v = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        v = rt::store(x * 3.0 + 1.0);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(checked_store);

void round_to_int16(benchmark::State& state) {
    double x = 1234.5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(rt::to_int16(x));
    }
}
BENCHMARK(round_to_int16);

}  // namespace

BENCHMARK_MAIN();

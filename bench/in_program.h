#pragma once

// Runs the registered benchmarks as the program body of a running program on the headless
// backend, so that statements find their main window, key queue and string heap.

#include <benchmark/benchmark.h>

#include <limits>

#include "embed.h"
#include "platform/headless/headless_backend.h"
#include "platform/window_system.h"

namespace bench_support {

inline int g_argc = 0;
inline char** g_argv = nullptr;

inline void run_registered_benchmarks() {
    benchmark::Initialize(&g_argc, g_argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

inline int run_in_program(int argc, char** argv) {
    g_argc = argc;
    g_argv = argv;
    // The virtual clock takes 100 us a statement; billions of statements would pass the default
    // day after which the headless backend closes the window and the run ends unseen.
    platform::headless::Options options;
    options.time_limit_us = std::numeric_limits<std::uint64_t>::max();
    platform::headless::HeadlessBackend backend(options);
    platform::init_window_system(backend);
    const int code = rt::embed::run_program(&run_registered_benchmarks, platform::Show::normal);
    platform::shutdown_window_system();
    return code;
}

}  // namespace bench_support

#pragma once

// Runs the registered benchmarks as the program body of a running program, so that statements
// find their main window, key queue and string heap: on the headless backend, or on a backend
// the caller made (the real window's, for a benchmark of the real clock).
//
// A program can end under the benchmarks (its window closed at the headless time limit, an
// error that ends the run): the runtime then unwinds out of the benchmark library and the
// figures not yet printed are lost, or the benchmarks go on measuring a closed program. Such a
// run exits non-zero with a message on stderr, so that `make bench` and the side-by-side script
// never take a short report for a whole one.
//
// --headless_time_limit_us=N (taken out before the benchmark library reads the arguments) sets
// the virtual time after which the headless backend closes the window; without it there is no
// limit. It exists to show that an early end fails loudly.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

#include "embed.h"
#include "platform/headless/headless_backend.h"
#include "platform/windows/backend.h"
#include "platform/windows/window_system.h"

namespace bench_support {

inline int g_argc = 0;
inline char** g_argv = nullptr;
inline bool g_benchmarks_finished = false;

// A pump inside a benchmark that takes the close (rather than a statement, which ends the run)
// lets the benchmarks go on against a closed program, so a run also counts as cut short when its
// main window is gone at the end.
inline bool main_window_open() {
    const platform::WindowId w = rt::embed::main_window();
    return w != 0 && platform::is_window(w);
}

inline void run_registered_benchmarks() {
    benchmark::Initialize(&g_argc, g_argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_benchmarks_finished = main_window_open();
}

// Takes --headless_time_limit_us=N out of the arguments; false when its value is no number.
inline bool take_time_limit(int& argc, char** argv, std::uint64_t& limit_us) {
    constexpr std::string_view flag = "--headless_time_limit_us=";
    int kept = 1;
    bool ok = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.substr(0, flag.size()) != flag) {
            argv[kept++] = argv[i];
            continue;
        }
        const std::string_view value = arg.substr(flag.size());
        const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), limit_us);
        if (error != std::errc() || end != value.data() + value.size() || value.empty()) ok = false;
    }
    argc = kept;
    argv[argc] = nullptr;
    return ok;
}

// On a backend the caller made; the window system is set up on it and shut down again here.
inline int run_in_program(int argc, char** argv, platform::Backend& backend) {
    g_argc = argc;
    g_argv = argv;
    g_benchmarks_finished = false;
    platform::init_window_system(backend);
    const int code = rt::embed::run_program(&run_registered_benchmarks, platform::Show::normal);
    platform::shutdown_window_system();
    if (!g_benchmarks_finished) {
        std::fflush(stdout);
        std::fprintf(stderr,
                     "%s: the program ended or its window closed (exit code %d) before every "
                     "benchmark reported its figure; the figures from the one running then on "
                     "are missing or false\n",
                     argv[0], code);
        return code != 0 ? code : 1;
    }
    return code;
}

// On the headless backend. Its options are the caller's (a benchmark may want a clock that
// statements do not move), except that the time limit is lifted unless
// --headless_time_limit_us gives one.
inline int run_in_program(int argc, char** argv, platform::headless::Options options) {
    // The virtual clock takes 100 us a statement; billions of statements would pass the default
    // day after which the headless backend closes the window and the run ends.
    options.time_limit_us = std::numeric_limits<std::uint64_t>::max();
    if (!take_time_limit(argc, argv, options.time_limit_us)) {
        std::fprintf(stderr, "%s: --headless_time_limit_us needs a number of microseconds\n", argv[0]);
        return 2;
    }
    platform::headless::HeadlessBackend backend(options);
    return run_in_program(argc, argv, backend);
}

inline int run_in_program(int argc, char** argv) {
    return run_in_program(argc, argv, platform::headless::Options{});
}

}  // namespace bench_support

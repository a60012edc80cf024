// The pump's common case: the statement prologue peeks an empty queue.

#include <benchmark/benchmark.h>

#include "platform/headless/headless_backend.h"
#include "platform/windows/window_system.h"

namespace {

// Handles no message itself, paint included; the benchmark below only peeks and never dispatches.
std::intptr_t quiet_proc(platform::WindowId w, std::uint32_t kind, std::uintptr_t wparam,
                         std::intptr_t lparam) {
    return platform::default_window_proc(w, kind, wparam, lparam);
}

void BM_PeekEmptyQueue(benchmark::State& state) {
    // The library may call this function several times while it settles the iteration count, so
    // each call builds its own backend and window system, outside the timed loop.
    platform::headless::HeadlessBackend backend;
    platform::init_window_system(backend);
    platform::WindowClass wc;
    wc.name = "Bench";
    wc.procedure = quiet_proc;
    platform::register_class(wc);
    const platform::WindowId w = platform::create_window("Bench", "", 0, {0, 0, 640, 432}, 0, 0);
    platform::show_window(w, platform::Show::normal);
    // Clears the pending repaint, which would otherwise give the peek a paint message to find.
    platform::validate(w);
    platform::Message m;
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::peek_message(m, 0, 0, platform::Peek::keep));
    }
    // Must come before the backend, a local, is destroyed on return.
    platform::shutdown_window_system();
}
BENCHMARK(BM_PeekEmptyQueue);

}  // namespace

BENCHMARK_MAIN();

// The pump's common case on the real window: the statement prologue peeks an empty queue while
// a window is shown. The backend asks Qt at most once a millisecond, so the cost per peek is the
// window system's own plus a share of one idle processEvents() per millisecond. Needs a display
// (DISPLAY, e.g. a private Xvfb) or QT_QPA_PLATFORM=offscreen.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

#include "platform/qt/qt_backend.h"
#include "platform/windows/window_system.h"

namespace {

std::intptr_t quiet_proc(platform::WindowId w, std::uint32_t kind, std::uintptr_t wparam,
                         std::intptr_t lparam) {
    if (kind == platform::msg::paint) {
        platform::begin_paint(w);
        platform::end_paint(w);
        return 0;
    }
    return platform::default_window_proc(w, kind, wparam, lparam);
}

void BM_QtPeekEmptyQueue(benchmark::State& state) {
    platform::Message m;
    // Let the first paint and the window manager's traffic pass.
    for (int i = 0; i < 1000; ++i) {
        while (platform::peek_message(m, 0, 0, platform::Peek::remove)) platform::dispatch_message(m);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::peek_message(m, 0, 0, platform::Peek::keep));
    }
    state.SetLabel(QGuiApplication::platformName().toStdString());
}
BENCHMARK(BM_QtPeekEmptyQueue)->MinTime(1.0);

// For comparison: what each peek would cost if it asked Qt every time.
void BM_QtIdleProcessEvents(benchmark::State& state) {
    for (auto _ : state) QCoreApplication::processEvents();
    state.SetLabel(QGuiApplication::platformName().toStdString());
}
BENCHMARK(BM_QtIdleProcessEvents)->MinTime(0.5);

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<platform::Backend> backend = platform::qt::make_backend(argc, argv);
    if (!backend) return 1;
    platform::init_window_system(*backend);
    platform::WindowClass wc;
    wc.name = "Bench";
    wc.procedure = quiet_proc;
    platform::register_class(wc);
    const platform::WindowId w = platform::create_window(
        "Bench", "qt_pump_bench", platform::style::overlapped_window, {0, 0, 640, 432}, 0, 0);
    platform::show_window(w, platform::Show::normal);

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    platform::shutdown_window_system();
    return 0;
}

#include <benchmark/benchmark.h>

#include "platform/draw/painter.h"

namespace {

using platform::Brush;
using platform::BrushKind;
using platform::Painter;
using platform::PenStyle;
using platform::Rect;
using platform::Surface;

constexpr int surface_width = 640;
constexpr int surface_height = 432;

// The runtime's filled box: a 16 by 18 maze cell, pen and brush of one colour.
void BM_FilledBox(benchmark::State& state) {
    Surface surface(surface_width, surface_height);
    Painter painter(surface);
    painter.state().pen = {0x0000FF, PenStyle::solid, 0};
    painter.state().brush = {BrushKind::solid, 0x0000FF};
    for (auto _ : state) {
        painter.draw_rectangle({184, 198, 200, 216});
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FilledBox);

// The same box with an outline of another colour: three runs on every inner row.
void BM_OutlinedBox(benchmark::State& state) {
    Surface surface(surface_width, surface_height);
    Painter painter(surface);
    painter.state().pen = {0xFFFFFF, PenStyle::solid, 0};
    painter.state().brush = {BrushKind::solid, 0x0000FF};
    for (auto _ : state) {
        painter.draw_rectangle({184, 198, 200, 216});
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_OutlinedBox);

// The direct fill of a filled box without a painter: one maze cell, then the game's clearing
// of the maze area (LINE (1, 1)-(400, 432), 0, BF) on the window and the backing bitmap.
void BM_FillSolidBoxCell(benchmark::State& state) {
    Surface surface(surface_width, surface_height);
    for (auto _ : state) {
        platform::fill_solid_box(surface, {184, 198, 200, 216}, surface.bounds(), 0x0000FF);
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillSolidBoxCell);

void BM_FillSolidBoxMazeArea(benchmark::State& state) {
    Surface window(surface_width, surface_height);
    Surface bitmap(surface_width, surface_height);
    for (auto _ : state) {
        platform::fill_solid_box(window, {1, 1, 401, 433}, window.bounds(), 0);
        platform::fill_solid_box(bitmap, {1, 1, 401, 433}, bitmap.bounds(), 0);
        benchmark::DoNotOptimize(window.data());
        benchmark::DoNotOptimize(bitmap.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillSolidBoxMazeArea);

void BM_FillRectWhole(benchmark::State& state) {
    Surface surface(surface_width, surface_height);
    Painter painter(surface);
    const Brush brush{BrushKind::solid, 0x102030};
    for (auto _ : state) {
        painter.fill_rect(surface.bounds(), brush);
        benchmark::DoNotOptimize(surface.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FillRectWhole);

// The repaint's copy of the whole backing bitmap to the window.
void BM_CopyWhole(benchmark::State& state) {
    const Surface source(surface_width, surface_height, 0x405060);
    Surface target(surface_width, surface_height);
    Painter painter(target);
    for (auto _ : state) {
        painter.copy_from(source, target.bounds(), {0, 0});
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CopyWhole);

}  // namespace

BENCHMARK_MAIN();

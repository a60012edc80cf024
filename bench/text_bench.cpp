// Text drawing with the system font: one row of 40 double-byte characters, and the full
// 80 by 24 grid of them that a repaint draws (960 glyphs), opaque and transparent.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/draw/painter.h"
#include "platform/draw/surface.h"
#include "platform/fonts/font.h"

namespace {

using platform::BackMode;
using platform::Painter;
using platform::Surface;

// 40 different double-byte characters: kana and kanji from the first rows of JIS X 0208.
std::string double_byte_row(int seed) {
    std::string s;
    for (int i = 0; i < 40; ++i) {
        const int n = seed * 40 + i;
        s += static_cast<char>(0x82 + n % 8);
        s += static_cast<char>(0x9F + n % 80);
    }
    return s;
}

Painter make_painter(Surface& surface, BackMode mode) {
    Painter p(surface);
    p.state().text_colour = 0xFFFFFF;
    p.state().back_colour = 0x000080;
    p.state().back_mode = mode;
    return p;
}

void warm(Painter& p, const std::string& row) {
    p.draw_text({0, 0}, row);
}

void BM_text_row_of_40_double_byte(benchmark::State& state) {
    Surface surface(640, 432);
    Painter p = make_painter(surface, BackMode::opaque);
    const std::string row = double_byte_row(0);
    warm(p, row);
    for (auto _ : state) {
        p.draw_text({0, 18}, row);
        benchmark::DoNotOptimize(surface.data());
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_text_row_of_40_double_byte);

void screen(benchmark::State& state, BackMode mode) {
    Surface surface(640, 432);
    Painter p = make_painter(surface, mode);
    std::string rows[24];
    for (int r = 0; r < 24; ++r) {
        rows[r] = double_byte_row(r);
        warm(p, rows[r]);
    }
    for (auto _ : state) {
        for (int r = 0; r < 24; ++r) p.draw_text({0, r * 18}, rows[r]);
        benchmark::DoNotOptimize(surface.data());
        surface.take_damage();
    }
    state.SetItemsProcessed(state.iterations() * 960);
}

void BM_text_screen_opaque(benchmark::State& state) {
    screen(state, BackMode::opaque);
}
void BM_text_screen_transparent(benchmark::State& state) {
    screen(state, BackMode::transparent);
}
BENCHMARK(BM_text_screen_opaque);
BENCHMARK(BM_text_screen_transparent);

// What a repaint does: the graphics layer copied to the window, then the whole text layer.
void BM_repaint_copy_and_text(benchmark::State& state) {
    Surface layer(640, 432, 0x008000);
    Surface window(640, 432);
    Painter p = make_painter(window, BackMode::transparent);
    std::string rows[24];
    for (int r = 0; r < 24; ++r) {
        rows[r] = double_byte_row(r);
        warm(p, rows[r]);
    }
    for (auto _ : state) {
        p.copy_from(layer, layer.bounds(), {0, 0});
        for (int r = 0; r < 24; ++r) p.draw_text({0, r * 18}, rows[r]);
        benchmark::DoNotOptimize(window.data());
        window.take_damage();
    }
}
BENCHMARK(BM_repaint_copy_and_text);

}  // namespace

BENCHMARK_MAIN();

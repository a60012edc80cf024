// The screen statements, measured inside a running program on the headless backend: text at
// the cursor into the window and the grid, and the maze cell box on both surfaces; LOCATE with
// PRINT and the cell box both as bare calls and as statements with their prologue.
#include <benchmark/benchmark.h>

#include "in_program.h"

#include "core/run_context.h"
#include "embed.h"
#include "host.h"
#include "host/window_record.h"
#include "lang.h"
#include "platform/headless/headless_backend.h"
#include "platform/windows/window_system.h"
#include "screen.h"
#include "screen/console.h"
#include "screen/screen_access.h"
#include "screen/screen_state.h"

namespace {

rt::screen::Target main_target() {
    const platform::WindowId w = rt::core::context().main_window;
    return {w, rt::host::window_record(w), rt::screen::kind_main_window};
}

// One character written again and again at the same cell, so that nothing scrolls.
void write_at_cursor(benchmark::State& state, std::string_view character) {
    const rt::screen::Target t = main_target();
    rt::screen::ScreenState& s = *t.record->screen;
    s.cursor_row = 10;
    for (auto _ : state) {
        s.cursor_col = 20;
        benchmark::DoNotOptimize(rt::screen::console_write(t, character));
    }
}

void BM_ConsoleWriteSingleByte(benchmark::State& state) {
    write_at_cursor(state, "A");
}
BENCHMARK(BM_ConsoleWriteSingleByte);

void BM_ConsoleWriteDoubleByte(benchmark::State& state) {
    write_at_cursor(state, "\x81\x9C");
}
BENCHMARK(BM_ConsoleWriteDoubleByte);

// LOCATE 20, 10 and PRINT "X"; as a compiled program makes the calls.
void locate_20_10() {
    rt::locate(0, 20, 10, 0, rt::locate_column | rt::locate_row);
}

void print_x() {
    static constexpr rt::StringDescriptor k_x = rt::string_constant("X");
    rt::print_start(0);
    rt::push_const(k_x);
    rt::print_item(rt::separator_semicolon);
    rt::print_end();
}

// LINE (184, 198)-STEP(15, 17), 4, BF: one maze cell.
void line_cell_box() {
    rt::line_draw(0, 0, 184, 198, 1, 15, 17, 65535, 4, rt::shape_filled_box, 0, 0,
                  rt::line_first | rt::line_second | rt::line_colour);
}

// The statements' own calls, without their prologue.
void BM_LocatePrintOneCharacter(benchmark::State& state) {
    for (auto _ : state) {
        locate_20_10();
        print_x();
    }
}
BENCHMARK(BM_LocatePrintOneCharacter);

void BM_LineFilledBox16x18(benchmark::State& state) {
    for (auto _ : state) line_cell_box();
}
BENCHMARK(BM_LineFilledBox16x18);

// The same as lines of the program body: the line register, then each statement with its
// prologue, which pumps every eleventh statement and so presents what was drawn, as an
// interpreter's loop runs them.
void BM_LocatePrintStatements(benchmark::State& state) {
    for (auto _ : state) {
        rt::line(20);
        rt::statement();
        locate_20_10();
        rt::statement();
        print_x();
    }
}
BENCHMARK(BM_LocatePrintStatements);

void BM_LineFilledBoxStatement(benchmark::State& state) {
    for (auto _ : state) {
        rt::line(20);
        rt::statement();
        line_cell_box();
    }
}
BENCHMARK(BM_LineFilledBoxStatement);

// LINE (1, 1)-(400, 432), 0, BF: the game clears the maze area so before every turned maze.
void BM_LineFilledMazeArea(benchmark::State& state) {
    for (auto _ : state) {
        rt::line_draw(0, 0, 1, 1, 0, 400, 432, 65535, 0, rt::shape_filled_box, 0, 0,
                      rt::line_first | rt::line_second | rt::line_colour);
    }
}
BENCHMARK(BM_LineFilledMazeArea);

}  // namespace

#ifndef Z1O0_SCREEN_BENCH_BACKEND_MAIN
int main(int argc, char** argv) {
    return bench_support::run_in_program(argc, argv);
}
#endif

// The four loops of the side-by-side comparison, timed by the program itself, so that the same
// source runs natively in the real window and as the page's WebAssembly in a browser tab
// (index.html?program=loops): the written-out FOR/NEXT iteration, the game's calibration pass,
// LOCATE + PRINT of one character and the filled cell box, each statement with its prologue,
// inside a running program on each side's own display (both read the real clock and pump as
// the game does).
//
// Prints "loop NAME NS" for each loop and round (five rounds): the time of one pass in
// nanoseconds, over as many passes as take about 50 ms, then ends the program.
// bench/web/run.sh runs both builds, interleaved.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "calibration_loop.h"
#include "entry.h"
#include "host.h"
#include "lang.h"
#include "screen.h"

namespace {

constexpr int g_rounds = 5;
volatile float g_sink = 0;

// FOR k = 1 TO 1000: NEXT k written out, one pass a NEXT.
std::uint64_t for_next(std::uint64_t passes) {
    std::uint64_t done = 0;
    while (done < passes) {
        rt::statement();
        float k = 1;
        for (const float last = 1000; k <= last; ++done) {
            rt::statement();
            k = rt::next(k);
        }
        g_sink = k;
    }
    return done;
}

// The game's calibration pass, lines 12 to 15.
std::uint64_t calibration(std::uint64_t passes) {
    bench_support::CalibrationVariables v;
    for (std::uint64_t i = 0; i < passes; ++i) g_sink = bench_support::calibration_pass(v);
    g_sink = v.passes;
    return passes;
}

// LOCATE 20, 10: PRINT "X";
std::uint64_t locate_print(std::uint64_t passes) {
    static constexpr rt::StringDescriptor k_x = rt::string_constant("X");
    for (std::uint64_t i = 0; i < passes; ++i) {
        rt::line(20);
        rt::statement();
        rt::locate(0, 20, 10, 0, rt::locate_column | rt::locate_row);
        rt::statement();
        rt::print_start(0);
        rt::push_const(k_x);
        rt::print_item(rt::separator_semicolon);
        rt::print_end();
    }
    return passes;
}

// LINE (184, 198)-STEP(15, 17), 4, BF
std::uint64_t cell_box(std::uint64_t passes) {
    for (std::uint64_t i = 0; i < passes; ++i) {
        rt::line(20);
        rt::statement();
        rt::line_draw(0, 0, 184, 198, 1, 15, 17, 65535, 4, rt::shape_filled_box, 0, 0,
                      rt::line_first | rt::line_second | rt::line_colour);
    }
    return passes;
}

double seconds_of(std::uint64_t (*loop)(std::uint64_t), std::uint64_t passes, std::uint64_t& done) {
    const auto start = std::chrono::steady_clock::now();
    done = loop(passes);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void measure(const char* name, std::uint64_t (*loop)(std::uint64_t)) {
    // As many passes as take about 50 ms, found by doubling.
    std::uint64_t passes = 1000, done = 0;
    while (seconds_of(loop, passes, done) < 0.05 && passes < (1ULL << 40)) passes *= 2;
    for (int round = 0; round < g_rounds; ++round) {
        const double s = seconds_of(loop, passes, done);
        std::printf("loop %s %.2f\n", name, s * 1e9 / static_cast<double>(done));
        std::fflush(stdout);
    }
}

void body() {
    measure("for_next", for_next);
    measure("calibration", calibration);
    measure("locate_print", locate_print);
    measure("cell_box", cell_box);
    rt::end(0);
}

}  // namespace

int main(int argc, char** argv) {
    return rt::run_in_window(argc, argv, &body);
}

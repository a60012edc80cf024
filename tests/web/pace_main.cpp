// The game's pace in the page, as bench/qt_game_pace.cpp measures it in the real window: the
// measured delay unit, the length of round 1's spiral reveal and of its first fall, and the
// time the first move prompt waits before it times out. Prints one line per figure on the
// page's console and ends the program at the first miss. Built as the page ptpn98-pace
// (index.html?program=pace).
#include <cstdio>

#include "entry.h"
#include "game/game_state.h"
#include "game/program.h"
#include "host.h"
#include "platform/windows/clock.h"

namespace {

double now_s() {
    return static_cast<double>(platform::system_monotonic_us()) / 1e6;
}

struct Pace {
    double start = 0, round_start = 0, fall = 0, prompt = 0;
    bool fell = false;
} g_pace;

void observe(ptpn98::Phase p) {
    using ptpn98::Phase;
    const double t = now_s();
    switch (p) {
        case Phase::round_start:
            if (g_pace.round_start == 0) g_pace.round_start = t;
            break;
        case Phase::fall:
            if (!g_pace.fell) {
                g_pace.fell = true;
                g_pace.fall = t;
            }
            break;
        case Phase::await_move:
            if (g_pace.prompt == 0) {
                g_pace.prompt = t;
                std::printf("pace delay_unit %.0f\n", static_cast<double>(ptpn98::state().delay_unit));
                std::printf("pace title_and_calibration_s %.2f\n", g_pace.round_start - g_pace.start);
                std::printf("pace round_start_to_first_fall_s %.2f\n", g_pace.fall - g_pace.round_start);
                std::printf("pace first_fall_s %.2f\n", t - g_pace.fall);
                std::fflush(stdout);
            }
            break;
        case Phase::miss:
            if (g_pace.prompt != 0) {
                std::printf("pace move_prompt_s %.2f\n", t - g_pace.prompt);
                std::fflush(stdout);
                rt::end(0);
            }
            break;
        default:
            break;
    }
}

}  // namespace

int main(int argc, char** argv) {
    ptpn98::set_phase_observer(&observe);
    g_pace.start = now_s();
    return rt::run_in_window(argc, argv, &ptpn98::program);
}

// The game's pace in the real window: the measured delay unit, the length of round 1's spiral
// reveal and of its first fall, and the processor use at the first move prompt (left to time
// out). Run it on a display (bench/window_pace.sh starts an Xvfb); prints one line per figure
// and ends the program at the first miss.
#include <sys/resource.h>

#include <cstdio>

#include "embed.h"
#include "game/game_state.h"
#include "game/program.h"
#include "host.h"
#include "platform/qt/qt_backend.h"
#include "platform/windows/clock.h"
#include "platform/windows/window_system.h"

namespace {

double now_s() {
    return static_cast<double>(platform::system_monotonic_us()) / 1e6;
}

double cpu_s() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Pace {
    double start = 0, round_start = 0, fall = 0, prompt = 0, prompt_cpu = 0;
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
                g_pace.prompt_cpu = cpu_s();
                std::printf("delay_unit %.0f\n", static_cast<double>(ptpn98::state().delay_unit));
                std::printf("title_and_calibration_s %.2f\n", g_pace.round_start - g_pace.start);
                std::printf("round_start_to_first_fall_s %.2f (spiral reveal included)\n",
                            g_pace.fall - g_pace.round_start);
                std::printf("first_fall_s %.2f\n", t - g_pace.fall);
            }
            break;
        case Phase::miss:
            if (g_pace.prompt != 0) {
                const double wall = t - g_pace.prompt;
                std::printf("move_prompt_s %.2f cpu_percent %.1f\n", wall,
                            100.0 * (cpu_s() - g_pace.prompt_cpu) / wall);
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
    auto backend = platform::qt::make_backend(argc, argv);
    if (!backend) return 1;
    platform::init_window_system(*backend);
    ptpn98::set_phase_observer(&observe);
    g_pace.start = now_s();
    const int code = rt::embed::run_program(&ptpn98::program, platform::Show::normal);
    platform::shutdown_window_system();
    return code;
}

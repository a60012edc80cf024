// The game's program body in the real window, telling on standard output which state of the
// game it enters, so that a real-window test can follow it and type into it.
#include <cstdio>

#include "entry.h"
#include "game/game_state.h"
#include "game/program.h"

namespace {

const char* name_of(ptpn98::Phase p) {
    using ptpn98::Phase;
    switch (p) {
        case Phase::start_up:
            return "start_up";
        case Phase::game_start:
            return "game_start";
        case Phase::round_start:
            return "round_start";
        case Phase::fall:
            return "fall";
        case Phase::await_move:
            return "await_move";
        case Phase::rotate:
            return "rotate";
        case Phase::miss:
            return "miss";
        case Phase::clear:
            return "clear";
        case Phase::game_over:
            return "game_over";
        case Phase::congratulation:
            return "congratulation";
        case Phase::ended:
            return "ended";
    }
    return "?";
}

ptpn98::Phase g_last = ptpn98::Phase::ended;

void observe(ptpn98::Phase p) {
    if (p == g_last) return;
    g_last = p;
    std::printf("phase %s\n", name_of(p));
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    ptpn98::set_phase_observer(&observe);
    return rt::run_in_window(argc, argv, &ptpn98::program);
}

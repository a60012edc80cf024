// The one game state, the phase the program is in, and the observer told of phase changes.
#include "game/game_state.h"

#include <utility>

#include "game/flow.h"

namespace ptpn98 {

namespace {
GameState g_state;
Phase g_phase = Phase::start_up;
PhaseObserver g_observer;
}  // namespace

GameState& state() {
    return g_state;
}
Phase phase() {
    return g_phase;
}

void set_phase_observer(PhaseObserver observer) {
    g_observer = std::move(observer);
}

void enter_phase(Phase p) {
    g_phase = p;
    if (g_observer) g_observer(p);
}

void set_move_prompt(MovePrompt prompt) {
    g_state.move_prompt_up = prompt == MovePrompt::up;
    if (g_observer) g_observer(g_phase);
}

}  // namespace ptpn98

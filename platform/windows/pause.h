// Holding the program: the player's pause, and the holds of the runtime's own menus, dialogs
// and of a window the player cannot see. The program's clock is held with it.
#pragma once

#include <cstdint>

namespace platform {

// Why the program is held. Several holds may be in force at once; the program goes on when
// none is. Only the player's pause is shown over the picture (一時停止 / PAUSE).
enum class Hold : std::uint8_t {
    pause = 1,   // the player's pause: Pause, Alt+P, the menu's 一時停止, an automatic pause
    menu = 2,    // the window menu is open
    dialog = 4,  // a dialog of the runtime's own is open (the keys dialog)
    hidden = 8,  // the player cannot see the window (the headless runner's hide)
};

// True from a hold request until the last hold ends: the window system holds the program at
// the first pump or wait after the request. Keys and mouse buttons of that time are
// dropped; the window keeps repainting, its menu commands (the copy commands) run, and a close
// ends every hold so that the program takes the close as always.
bool paused();
// True while the player's pause is asked for (the overlay shows).
bool player_paused();

// How long the clock has been held in all, by the backend's monotonic clock at `now_us`
// (a hold in progress counts up to now). The clock the program reads leaves it out.
std::uint64_t held_clock_us(std::uint64_t now_us);
// True while a hold counts on the clock (then held_clock_us grows with `now_us`).
bool clock_held_now();

namespace detail {

// Forgets every hold and the held time (a new window system).
void reset_pause();
// A hold begins (on) or ends.
void request_hold(Hold hold, bool on);
// The player's pause or resume.
inline void request_pause(bool on) {
    request_hold(Hold::pause, on);
}
// Called by the queue functions right after the backend delivered its events: while a hold
// is requested, waits here for events until every hold has ended, a close or the quit.
void hold_while_paused();

}  // namespace detail

}  // namespace platform

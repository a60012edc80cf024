// The player's pause: the program held between its statements, and its clock held with it.
#pragma once

#include <cstdint>

namespace platform {

// True from a pause request until the program goes on: the window system holds the program
// at the first pump or wait after the request. Keys and mouse buttons of that time are
// dropped; the window keeps repainting, its menu commands (the copy commands) run, and a close
// ends the pause so that the program takes the close as always.
bool paused();

// How long the clock has been held in all, by the backend's monotonic clock at `now_us`
// (a hold in progress counts up to now). The clock the program reads leaves it out.
std::uint64_t held_clock_us(std::uint64_t now_us);

namespace detail {

// Forgets every pause and the held time (a new window system).
void reset_pause();
// A pause or resume the player asked for.
void request_pause(bool on);
// Called by the queue functions right after the backend delivered its events: while a pause
// is requested, waits here for events until the resume, a close or the quit.
void hold_while_paused();

}  // namespace detail

}  // namespace platform

// What the running program tells the window system of its keys.
#pragma once

namespace rt::host {

// Tells the window system the keys the program handed over (rt::set_program_keys) and which
// of the player's keys the program asks for (a function key with a trap handler on it).
void tell_program_keys();

}  // namespace rt::host

// The keyboard part of the window procedure.
#pragma once

#include <cstdint>

#include "platform/windows/window_system.h"

namespace rt::host {

struct KeyQueue;

// Turns a key message of a runtime window into key-queue codes, shift state and traps.
// Returns true when the message was one of the keyboard messages handled here; `result`
// then holds the answer (sys_key_down other than F10 goes to the default procedure).
bool handle_key_message(platform::WindowId w, std::uint32_t kind, std::uintptr_t wparam, std::intptr_t lparam,
                        std::intptr_t& result);

// Takes the oldest code of the window's queue: 0 when empty. A Ctrl+C code interrupts the
// program when the break trap is on; with the trap off or held it is dropped. A window that
// is gone ends the program.
std::uint16_t take_code(platform::WindowId w);

}  // namespace rt::host

// The runtime's process-wide registers: program name, main window, exit code, settings.
#pragma once

#include <cstdint>
#include <string>

#include "host.h"
#include "platform/window_system.h"

namespace rt::host {

using rt::ModuleRecord;

// The process-wide registers of the runtime.
struct RuntimeRegisters {
    std::string program_name;  // at most 259 bytes
    std::uintptr_t instance = 0;
    platform::WindowId main_window = 0;
    platform::WindowId active_window = 0;
    platform::WindowId last_active_window = 0;
    std::uint16_t exit_code = 0;
    bool ended = false;
    std::uintptr_t keyboard_hook = 0;
};
RuntimeRegisters& registers();

// The fixed settings the program was built with, copied into the option table at start-up.
enum class Setting : int {
    pump_interval = 0,
    start_hidden = 1,
    vertical_axis_up = 2,
    no_backing_bitmap = 3,
};
std::uint16_t setting(Setting s);
void load_settings();

// Caption of the runtime's message boxes: the program name followed by ".EXE".
std::string message_caption();

}  // namespace rt::host

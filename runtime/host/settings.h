// The settings the program was built with, and the caption of the runtime's boxes.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace rt::host {

// The fixed settings the program was built with, copied into the option table at start-up.
enum class Setting : int {
    pump_interval = 0,
    start_hidden = 1,
    vertical_axis_up = 2,
    no_backing_bitmap = 3,
};
constexpr std::size_t setting_count = 4;
// The settings record built into the program: pump every 10 statements, main window shown,
// vertical axis downward, backing bitmap used.
constexpr std::array<std::uint16_t, setting_count> built_in_settings = {10, 0, 0, 0};
// The run's option table (HostRun), for reading and, in a test, for changing.
std::array<std::uint16_t, setting_count>& options();
std::uint16_t setting(Setting s);
void load_settings();

// Caption of the runtime's message boxes: the program name followed by ".EXE".
std::string message_caption();

}  // namespace rt::host

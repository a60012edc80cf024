// The built-in settings and the caption of the runtime's boxes.
#include "host/settings.h"

#include <array>

#include "core/run_context.h"

namespace rt::host {

namespace {

// The settings record built into the program: pump every 10 statements, main window shown,
// vertical axis downward, backing bitmap used.
constexpr std::array<std::uint16_t, 4> built_in_settings = {10, 0, 0, 0};
std::array<std::uint16_t, 4> g_options = built_in_settings;

}  // namespace

void load_settings() {
    g_options = built_in_settings;
}

std::uint16_t setting(Setting s) {
    return g_options[static_cast<std::size_t>(s)];
}

std::string message_caption() {
    return core::context().program_name + ".EXE";
}

}  // namespace rt::host

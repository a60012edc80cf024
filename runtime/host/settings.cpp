// The built-in settings and the caption of the runtime's boxes.
#include "host/settings.h"

#include "core/run_context.h"
#include "host/host_run.h"

namespace rt::host {

std::array<std::uint16_t, setting_count>& options() {
    return detail::host_run.options;
}

void load_settings() {
    options() = built_in_settings;
}

std::uint16_t setting(Setting s) {
    return options()[static_cast<std::size_t>(s)];
}

std::string message_caption() {
    return core::context().program_name + ".EXE";
}

}  // namespace rt::host

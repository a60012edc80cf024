// The running program's keys, kept for the display's keys dialog.
#include "platform/program_keys.h"

#include "platform/backend.h"
#include "platform/window_registry.h"

namespace platform {

void set_program_keys(std::vector<KeyHelp> keys) {
    detail::g_state.program_keys = std::move(keys);
    if (Backend* b = current_backend()) b->program_keys_changed(detail::g_state.program_keys);
}

const std::vector<KeyHelp>& program_keys() {
    return detail::g_state.program_keys;
}

}  // namespace platform

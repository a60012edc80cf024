// The running program's keys, passed on to the display for its keys dialog.
#include "platform/program_keys.h"

#include "platform/backend.h"
#include "platform/window_system.h"

namespace platform {

void set_program_keys(const std::vector<KeyHelp>& keys) {
    if (Backend* b = current_backend()) b->program_keys_changed(keys);
}

}  // namespace platform

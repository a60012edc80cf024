// The running program's keys, passed on to the display for its keys dialog.
#include "platform/windows/key_help.h"

#include "platform/windows/backend.h"
#include "platform/windows/window_system.h"

namespace platform {

void set_program_keys(const std::vector<KeyHelp>& keys) {
    if (Backend* b = current_backend()) b->program_keys_changed(keys);
}

}  // namespace platform

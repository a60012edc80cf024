// The player's display settings that the registry remembers: the window scale, the automatic
// pause.
#pragma once

#include <optional>

namespace platform {

struct DisplaySettings {
    std::optional<int> scale;  // 1 to 4, once the player has chosen one
    bool auto_pause = false;   // pause while the window is minimised or loses the focus
};

// The settings in the registry's key Software\KELDAMO\ZORIX97\RUNTIME\DISPLAY (values SCALE and
// AUTOPAUSE); a missing or damaged value reads as the default.
DisplaySettings load_display_settings();
// Remembers one setting; false when the registry file cannot be written.
bool save_display_scale(int scale);
bool save_auto_pause(bool on);

}  // namespace platform

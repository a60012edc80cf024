// Which keys are the player's own commands.
#include "platform/player_keys.h"

#include "platform/messages.h"

namespace platform {

// Pause, F11 and F12 match whatever modifiers are held; only Enter and the digits test them.
PlayerKey player_key(int virtual_key, bool alt, bool ctrl) {
    if (virtual_key == vk::pause) return PlayerKey::pause;
    if (virtual_key == vk::f1 + 11) return PlayerKey::screenshot;
    if (virtual_key == vk::f1 + 10 || (virtual_key == vk::return_ && alt)) return PlayerKey::fullscreen;
    if (ctrl && !alt && virtual_key >= '1' && virtual_key <= '4') {
        // Relies on scale_1 to scale_4 being consecutive enumerators: '3' - '1' is 2, which gives
        // scale_3.
        return static_cast<PlayerKey>(static_cast<int>(PlayerKey::scale_1) + (virtual_key - '1'));
    }
    return PlayerKey::none;
}

}  // namespace platform

// Which keys are the player's own commands.
#include "platform/windows/player_keys.h"

#include "platform/windows/messages.h"
#include "platform/windows/window_registry.h"

namespace platform {

PlayerKey player_key(int virtual_key, bool alt, bool ctrl, bool shift) {
    // Ctrl+Alt+P is left to the program, while the Pause key counts with any modifiers.
    if (virtual_key == vk::pause || (alt && !ctrl && virtual_key == 'P')) return PlayerKey::pause;
    if (virtual_key == vk::apps || (shift && !alt && !ctrl && virtual_key == vk::f1 + 9))
        return PlayerKey::menu;
    if (virtual_key == vk::f1 + 11) return PlayerKey::screenshot;
    if (virtual_key == vk::f1 + 10 || (virtual_key == vk::return_ && alt)) return PlayerKey::fullscreen;
    if (ctrl && !alt && virtual_key >= '1' && virtual_key <= '4') {
        // Ctrl+3 gives '3' - '1' = 2, so scale_1 + 2 = scale_3; the four scales must stay
        // consecutive in the enum.
        return static_cast<PlayerKey>(static_cast<int>(PlayerKey::scale_1) + (virtual_key - '1'));
    }
    return PlayerKey::none;
}

// A null claim means the program asks for no keys.
void set_key_claim(KeyClaim claim) {
    detail::g_state.key_claim = claim;
}

bool program_asks_for_key(int virtual_key) {
    const KeyClaim claim = detail::g_state.key_claim;
    return claim != nullptr && claim(virtual_key);
}

PlayerKey player_key_left(int virtual_key, bool alt, bool ctrl, bool shift) {
    const PlayerKey k = player_key(virtual_key, alt, ctrl, shift);
    const KeyClaim claim = detail::g_state.key_claim;
    if (k == PlayerKey::none || claim == nullptr) return k;
    // Only the keys that reach the key table as function keys can be asked for.
    const bool function_key = virtual_key >= vk::f1 && virtual_key <= vk::f1 + 11;
    // The claim sees only the key, not its modifiers: a program asking for F10 gets Shift+F10 too.
    // A claim on P cannot take Alt+P from the player, as P is outside the function keys.
    return function_key && claim(virtual_key) ? PlayerKey::none : k;
}

}  // namespace platform

// The program's keys for the player's keys dialog, and the player's keys a program asks for.
#include "host/program_keys.h"

#include <vector>

#include "core/run_context.h"
#include "host.h"
#include "platform/windows/key_help.h"
#include "platform/windows/messages.h"
#include "platform/windows/player_keys.h"

namespace rt {

namespace {

// What the program hands over before it starts, describing itself rather than a run: the
// process's, kept for every run and by every reset.
std::vector<platform::KeyHelp>& handed_keys() {
    static std::vector<platform::KeyHelp> keys;
    return keys;
}

// F1 to F12 feed traps 2 to 13: a function key with a handler on its trap, switched on, is
// the program's.
bool program_asks_for(int virtual_key) {
    const int number = 2 + (virtual_key - platform::vk::f1);
    if (number < 2 || number > 13) return false;
    const core::Trap& t = core::trap(number);
    return t.handler != nullptr && (t.flags & core::trap_on) != 0;
}

}  // namespace

void set_program_keys(const ProgramKey* keys, std::size_t count) {
    std::vector<platform::KeyHelp>& kept = handed_keys();
    kept.clear();
    for (std::size_t i = 0; i < count; ++i) {
        kept.push_back({keys[i].keys != nullptr ? keys[i].keys : "",
                        keys[i].japanese != nullptr ? keys[i].japanese : "",
                        keys[i].english != nullptr ? keys[i].english : ""});
    }
}

namespace host {

void tell_program_keys() {
    platform::set_key_claim(&program_asks_for);
    platform::set_program_keys(handed_keys());
}

}  // namespace host

}  // namespace rt

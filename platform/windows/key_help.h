// The keys a program tells the player about, shown in the display's keys dialog beside the
// window's own keys; the display keeps them.
#pragma once

#include <string>
#include <vector>

namespace platform {

// One line of the keys dialog: the keys as the player types them ("4, 1, 7, ←") and what they
// do, in Japanese and in English (UTF-8).
struct KeyHelp {
    std::string keys;
    std::string japanese;
    std::string english;
};

// Tells the display the running program's keys, before the program's first statement.
void set_program_keys(const std::vector<KeyHelp>& keys);

}  // namespace platform

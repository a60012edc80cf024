// The keys a program tells the player about, shown in the display's keys dialog beside the
// window's own keys.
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

// The running program's keys, handed over before its first statement; the display is told.
void set_program_keys(std::vector<KeyHelp> keys);
const std::vector<KeyHelp>& program_keys();

}  // namespace platform

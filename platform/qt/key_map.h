// The map from a Qt key press to the window system's virtual key.
#pragma once

#include <cstdint>
#include <string>

namespace platform::qt {

// A key press as Qt reports it.
struct QtKey {
    int key = 0;          // Qt::Key
    bool keypad = false;  // Qt::KeypadModifier
    bool ctrl = false;
    bool alt = false;
    std::uint32_t scan_code = 0;  // the X key code, 0 when unknown
    std::string text_utf8;        // what the key types
};

struct MappedKey {
    int virtual_key = 0;     // 0: a key without a virtual key
    std::string text_cp932;  // the characters it types, at most 4 bytes
};

// The virtual key of a Qt key and the CP932 characters it types. Navigation and function keys
// type nothing; Ctrl with a letter types its control character (Ctrl+C is 3).
MappedKey map_key(const QtKey& k);

}  // namespace platform::qt

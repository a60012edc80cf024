// Putting codes and function-key strings into a window's key queue, and taking them.
#include "host/key_queue.h"

#include "platform/windows/window_system.h"

namespace rt::host {

char function_key_strings[12][16] = {};

void put_code(KeyQueue& q, std::uint8_t code) {
    if (q.full()) {
        platform::beep();
        return;
    }
    q.ring[q.write_index] = code;
    ++q.write_index;
}

void put_function_key(KeyQueue& q, int index) {
    if (index < 0 || index >= 12) return;
    // A string of all 16 bytes has no NUL: the end is tested first.
    for (const char* p = function_key_strings[index]; p < function_key_strings[index] + 16 && *p != 0; ++p) {
        if (q.full()) {
            platform::beep();
            return;
        }
        put_code(q, static_cast<std::uint8_t>(*p));
    }
}

std::uint8_t pop_code(KeyQueue& q) {
    const std::uint8_t code = q.ring[q.read_index];
    ++q.read_index;
    return code;
}

}  // namespace rt::host

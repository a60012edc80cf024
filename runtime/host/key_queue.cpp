// Putting codes and function-key strings into a window's key queue, and taking them.
#include "host/key_queue.h"

#include "host/host_run.h"
#include "platform/windows/window_system.h"

namespace rt::host {

FunctionKeyStrings& function_key_strings() {
    return detail::host_run.function_keys;
}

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
    const char* const text = function_key_strings()[index];
    for (const char* p = text; p < text + 16 && *p != 0; ++p) {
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

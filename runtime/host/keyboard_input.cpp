// Key messages of the runtime's windows as key-queue codes, shift state and key traps.
#include "host/keyboard_input.h"

#include "core/end_path.h"
#include "core/run_context.h"
#include "host/key_queue.h"
#include "host/prologue.h"
#include "host/window_record.h"

namespace rt::host {

namespace vk = platform::vk;
namespace msg = platform::msg;

namespace {

// Codes of the keys that type no character.
int special_key_code(int key, std::uint16_t shift_state) {
    switch (key) {
        case vk::clear:
            return 12;
        case vk::prior:
            return 19;
        case vk::next:
            return 20;
        case vk::end:
            return 21;
        case vk::home:
            // Shift+Home gives 12, the same code as the Clear key; Home alone gives 11.
            return (shift_state & shift_held) != 0 ? 12 : 11;
        case vk::left:
            return 29;
        case vk::up:
            return 30;
        case vk::right:
            return 28;
        case vk::down:
            return 31;
        case vk::execute:
            return 13;
        case vk::insert:
            return 18;
        case vk::delete_:
            return 4;
        default:
            // Tells key_down to queue nothing; a key that types a character gets its code from the
            // char_ message instead.
            return -1;
    }
}

void key_down(KeyQueue& q, int key) {
    if (key == vk::shift) {
        q.shift_state |= shift_held;
        return;
    }
    if (key == vk::control) {
        q.shift_state |= ctrl_held;
        return;
    }
    if (key >= vk::f1 && key <= vk::f12) {
        const int index = key - vk::f1;
        // F1 (index 0) marks trap 2 and F12 (index 11) trap 13. The trap is marked even if the
        // key's string is empty or finds no room in the queue.
        core::set_trap_pending(2 + index);
        put_function_key(q, index);
        return;
    }
    const int code = special_key_code(key, q.shift_state);
    if (code >= 0) put_code(q, static_cast<std::uint8_t>(code));
}

}  // namespace

bool handle_key_message(platform::WindowId w, std::uint32_t kind, std::uintptr_t wparam, std::intptr_t,
                        std::intptr_t& result) {
    if (kind != msg::key_down && kind != msg::key_up && kind != msg::char_ && kind != msg::sys_key_down)
        return false;
    WindowRecord* rec = window_record(w);
    result = 0;
    // A window without a record or queue still counts its key messages as handled, with answer 0,
    // and the keys are lost.
    if (rec == nullptr || rec->key_queue == nullptr) return true;
    KeyQueue& q = *rec->key_queue;
    const int key = static_cast<int>(wparam);
    switch (kind) {
        case msg::key_down:
            key_down(q, key);
            break;
        case msg::sys_key_down:
            // F10 would open the window menu; here it is a function key like the others.
            if (key != vk::f1 + 9) return false;
            key_down(q, key);
            break;
        case msg::key_up:
            if (key == vk::shift) q.shift_state &= static_cast<std::uint16_t>(~shift_held);
            if (key == vk::control) q.shift_state &= static_cast<std::uint16_t>(~ctrl_held);
            break;
        case msg::char_: {
            const auto c = static_cast<std::uint8_t>(wparam & 0xFF);
            // Ctrl+C leaves two traces: the pending break trap, which check_events finds between
            // statements, and the queued 3, which take_code finds when the program reads keys.
            // Whichever is met first leads to accept_break.
            if (c == 3) core::set_trap_pending(core::break_trap);
            put_code(q, c);
            break;
        }
    }
    return true;
}

std::uint16_t take_code(platform::WindowId w) {
    WindowRecord* rec = platform::is_window(w) ? window_record(w) : nullptr;
    // Nothing after this line runs for a missing window, which is why rec is used below without
    // another test.
    if (rec == nullptr) core::go_to_end_path();
    if (rec->key_queue == nullptr || rec->key_queue->empty()) return 0;
    KeyQueue& q = *rec->key_queue;
    const std::uint8_t code = q.ring[q.read_index];
    if (code == 3) {
        // Comes back only when the break trap is off or held; the 3 is then removed and reported
        // as 0, just like an empty queue.
        accept_break();
        ++q.read_index;
        return 0;
    }
    ++q.read_index;
    return code;
}

}  // namespace rt::host

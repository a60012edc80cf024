// The runtime-wide string stack on which strings travel between operations.
#pragma once

#include <cstdint>

#include "lang/string_descriptor.h"

namespace rt::lang {

// The runtime-wide string stack: up to 85 entries, each a pointer to a descriptor and a slot.
// Temporaries and fixed fields are copied into the entry's own slot (the slot then owns the
// temporary's heap block); every other descriptor is pushed by reference. The storage is
// allocated zero-filled by the first push and freed when the stack is cleared.
class StringStack {
public:
    static constexpr std::uint32_t capacity = 85;

    struct Entry {
        StringDescriptor* target;
        StringDescriptor slot;
    };

    StringStack() = default;
    StringStack(const StringStack&) = delete;
    StringStack& operator=(const StringStack&) = delete;
    ~StringStack();

    // Makes sure one more entry fits: allocates the storage on first use (failure: error 7)
    // and raises error 16 when the stack is full. False when the raise returned.
    bool make_room() {
        if (m_entries != nullptr && m_depth < capacity) return true;
        return make_room_slow();
    }

    // Push after make_room. A temporary's slot is returned so that its block can be owned.
    StringDescriptor* push_value(const StringDescriptor& s) {
        Entry& e = m_entries[m_depth++];
        e.slot = s;
        e.target = &e.slot;
        return &e.slot;
    }
    void push_reference(StringDescriptor* s) { m_entries[m_depth++].target = s; }

    // Takes the top string off (the empty string when the stack is empty). A popped temporary
    // still names its slot as owner: adopt or release it before the next string is made.
    StringDescriptor pop() { return m_depth == 0 ? StringDescriptor{} : *m_entries[--m_depth].target; }
    StringDescriptor peek() const {
        return m_depth == 0 ? StringDescriptor{} : *m_entries[m_depth - 1].target;
    }

    std::uint32_t depth() const { return m_depth; }
    bool allocated() const { return m_entries != nullptr; }

    // Releases the temporaries still on the stack and frees the storage.
    void clear();

private:
    bool make_room_slow();

    Entry* m_entries = nullptr;
    std::uint32_t m_depth = 0;
};

// Empties the string stack, releasing its temporaries; the error raise calls it.
void string_stack_clear();

}  // namespace rt::lang

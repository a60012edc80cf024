// The string stack's storage, push, pop and clearing.
#include "lang/string_stack.h"

#include <cstdlib>

#include "host/error_raise.h"
#include "lang/string_heap.h"

namespace rt::lang {

namespace {
constexpr std::uint32_t check_storage = 1;
constexpr std::uint32_t check_full = 2;
}  // namespace

StringStack& string_stack() {
    static StringStack stack;
    return stack;
}

void string_stack_clear() {
    string_stack().clear();
}

StringStack::~StringStack() {
    std::free(m_entries);
}

bool StringStack::make_room_slow() {
    if (m_entries == nullptr) {
        m_entries = static_cast<Entry*>(std::calloc(capacity, sizeof(Entry)));
        if (m_entries == nullptr) {
            host::raise_error(host::Error::out_of_memory,
                              host::site(host::Operation::string_stack, check_storage));
            return false;
        }
        m_depth = 0;
        return true;
    }
    host::raise_error(host::Error::string_stack_full, host::site(host::Operation::string_stack, check_full));
    return false;
}

void StringStack::clear() {
    for (std::uint32_t i = 0; i < m_depth; ++i) {
        Entry& e = m_entries[i];
        if (e.target == &e.slot) StringHeap::release(e.slot);
    }
    std::free(m_entries);
    m_entries = nullptr;
    m_depth = 0;
}

}  // namespace rt::lang

// The string stack's storage, push, pop and clearing.
#include "lang/string_stack.h"

#include <cstdlib>

#include "core/raise.h"
#include "lang/lang_run.h"
#include "lang/string_heap.h"

namespace rt::lang {

namespace {
// Passed to core::site so that the two raises of make_room_slow report different sites.
constexpr std::uint32_t check_storage = 1;
constexpr std::uint32_t check_full = 2;
}  // namespace

void string_stack_clear() {
    string_stack().clear();
}

StringStack::~StringStack() {
    std::free(m_entries);
}

// Reached with no storage yet or with all 85 entries in use; the null test tells which.
bool StringStack::make_room_slow() {
    if (m_entries == nullptr) {
        m_entries = static_cast<Entry*>(std::calloc(capacity, sizeof(Entry)));
        if (m_entries == nullptr) {
            core::raise_error(core::Error::out_of_memory,
                              core::site(core::Operation::string_stack, check_storage));
            return false;
        }
        m_depth = 0;
        // From now on every raise empties the stack before it reports.
        core::set_raise_cleanup(&string_stack_clear);
        return true;
    }
    // The raise clears the stack first, so if it returns, the next make_room allocates afresh.
    core::raise_error(core::Error::string_stack_full, core::site(core::Operation::string_stack, check_full));
    return false;
}

void StringStack::clear() {
    for (std::uint32_t i = 0; i < m_depth; ++i) {
        Entry& e = m_entries[i];
        // A target outside the entry's own slot is a descriptor pushed by reference, whose block
        // still belongs to it.
        if (e.target == &e.slot) StringHeap::release(e.slot);
    }
    std::free(m_entries);
    // Null sends the next make_room to the slow path, and makes a repeated clear harmless.
    m_entries = nullptr;
    m_depth = 0;
}

}  // namespace rt::lang

// String operations on the string stack and the heap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lang/lang_run.h"
#include "lang/string_descriptor.h"
#include "lang/string_heap.h"
#include "lang/string_stack.h"

namespace rt::lang {

// Pushes a new temporary holding a copy of `length` bytes, which may lie in the string heap.
// False when a raise returned (nothing was pushed).
inline bool make_temporary(std::uint32_t length, const char* bytes) {
    StringStack& stack = string_stack();
    if (!stack.make_room()) return false;
    if (length == 0) {
        stack.push_value(StringDescriptor{string_kind::temporary, 0, nullptr});
        return true;
    }
    char* data = string_heap().allocate(length, bytes);
    if (data == nullptr) return false;
    StringDescriptor* slot = stack.push_value(StringDescriptor{string_kind::temporary, length, data});
    StringHeap::set_owner(data, slot);
    return true;
}

// Pushes a descriptor: temporaries and fixed fields by value, anything else by reference.
bool push_string(StringDescriptor& s);

// Takes the top string off the stack into the caller's descriptor; a temporary among them must
// be adopted or released before the next string is made.
StringDescriptor pop_string();
// The top string, left on the stack.
StringDescriptor peek_string();

// Marks the heap block of a variable or temporary as garbage; constants and fixed kinds own
// nothing. Frees no memory: compaction does.
inline void release(const StringDescriptor& s) {
    StringHeap::release(s);
}
// Releases `s` only when it is a temporary (what a popping operation does with its operands).
inline void release_if_temporary(const StringDescriptor& s) {
    if (s.kind == string_kind::temporary) release(s);
}

// Pops a string into `variable`, adopting a temporary without a copy (kinds 0x12, 0x13: error
// 13).
void assign(StringDescriptor& variable);
// destination = source without the stack; assigning a variable to itself keeps its value.
void assign_variable(StringDescriptor& destination, const StringDescriptor& source);

// Pops right then left and compares.
StringOrder compare();

// RIGHT$, SPACE$, CHR$. The CHR$ record holds the argument count (low 16 bits used) and then
// the codes, last argument first.
void right(std::int32_t count);
void space(std::int32_t count);
void chr(const std::uint32_t* record);

// Room to assemble a result of `length` bytes: the run's fixed buffer of scratch_size bytes,
// or for a longer result an allocation of its own (failure: error 7 at `site`; null when the
// raise returned). The allocation lives until scratch_done or the next scratch_for.
char* scratch_for(std::size_t length, std::uint32_t site);
void scratch_done();

// Frees the string heap, the string stack and a large scratch allocation (program end). The
// next string operation starts afresh.
void release_strings();
// How many times release_strings has run: a value kept beside the strings of one run (a text
// made ready for the next one) is stale once this changes. The count is the process's: a reset
// releases the strings too, so it never goes back.
namespace detail {
extern std::uint32_t g_strings_released;
}  // namespace detail
inline std::uint32_t strings_released() {
    return detail::g_strings_released;
}

}  // namespace rt::lang

// String operations: temporaries, assignment, comparison, RIGHT$, SPACE$ and CHR$.
#include "lang/string_ops.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <vector>

#include "core/raise.h"
#include "lang/string_heap.h"
#include "lang/string_stack.h"

namespace rt::lang {

namespace {

constexpr std::uint32_t check_argument = 1;
constexpr std::uint32_t check_scratch = 2;

#ifdef Z1O0_HEAP_STRESS
constexpr bool compacts_every_allocation = true;
#else
constexpr bool compacts_every_allocation = false;
#endif

inline StringScratch& scratch() {
    return detail::lang_run.scratch;
}

// Makes `variable` the owner of the string in `s` (a temporary just popped, or empty).
void adopt(StringDescriptor& variable, const StringDescriptor& s) {
    variable = StringDescriptor{string_kind::variable, s.length, s.data};
    if (s.data != nullptr) StringHeap::set_owner(s.data, &variable);
}

}  // namespace

bool push_string(StringDescriptor& s) {
    StringStack& stack = string_stack();
    if (!stack.make_room()) return false;
    if (pushed_by_value(s.kind)) {
        StringDescriptor* slot = stack.push_value(s);
        if (s.kind == string_kind::temporary && s.data != nullptr) StringHeap::set_owner(s.data, slot);
    } else {
        stack.push_reference(&s);
    }
    return true;
}

StringDescriptor pop_string() {
    return string_stack().pop();
}

StringDescriptor peek_string() {
    return string_stack().peek();
}

void assign(StringDescriptor& variable) {
    StringDescriptor s = string_stack().pop();
    if (is_fixed_length(variable.kind)) {
        release_if_temporary(s);
        core::raise_error(core::Error::type_mismatch,
                          core::site(core::Operation::string_assign, check_argument));
        return;
    }
    if (variable.kind == string_kind::variable) release(variable);
    if (s.kind != string_kind::temporary) {
        // A variable or a constant: its bytes are copied. The copy is taken before the heap can
        // move, so this holds even when s is the variable just released.
        if (!make_temporary(s.length, s.data)) {
            variable = StringDescriptor{string_kind::variable, 0, nullptr};
            return;
        }
        s = string_stack().pop();
    }
    adopt(variable, s);
}

void assign_variable(StringDescriptor& destination, const StringDescriptor& source) {
    if (is_fixed_length(destination.kind)) {
        core::raise_error(core::Error::type_mismatch,
                          core::site(core::Operation::string_copy, check_argument));
        return;
    }
    const std::uint32_t length = source.length;
    const char* bytes = source.data;
    if (destination.kind == string_kind::variable && length != 0 && destination.length == length &&
        destination.data != nullptr && StringHeap::header_of(destination.data).owner == &destination) {
        // prev$ = cur$ of the same length: the variable's own block takes the bytes.
        if (!string_stack().make_room()) {
            release(destination);
            destination = StringDescriptor{string_kind::variable, 0, nullptr};
            return;
        }
        // The block is the heap's and the variable's alone, so its bytes are writable.
        if (destination.data != bytes) copy_bytes(const_cast<char*>(destination.data), bytes, length);
        return;
    }
    if (destination.kind == string_kind::variable) release(destination);
    // The copy goes to the variable at once; the stack is only checked for the room the copy
    // would take on its way there, so that a full stack fails as it always has.
    if (!string_stack().make_room()) {
        destination = StringDescriptor{string_kind::variable, 0, nullptr};
        return;
    }
    char* data = length == 0 ? nullptr : string_heap().allocate(length, bytes);
    if (length != 0 && data == nullptr) {
        destination = StringDescriptor{string_kind::variable, 0, nullptr};
        return;
    }
    adopt(destination, StringDescriptor{string_kind::temporary, length, data});
}

StringOrder compare() {
    const StringDescriptor right = string_stack().pop();
    const StringDescriptor left = string_stack().pop();
    StringOrder order = StringOrder::equal;
    if (left.length == 0 || right.length == 0) {
        if (left.length != 0) order = StringOrder::left_greater;
        if (right.length != 0) order = StringOrder::left_smaller;
    } else {
        const std::uint32_t common = std::min(left.length, right.length);
        int c = 0;
        if (common <= 8) {
            // Short strings (a digit, a key) are compared here rather than by a library call.
            const auto* a = reinterpret_cast<const unsigned char*>(left.data);
            const auto* b = reinterpret_cast<const unsigned char*>(right.data);
            for (std::uint32_t i = 0; i < common && c == 0; ++i) c = int{a[i]} - int{b[i]};
        } else {
            c = std::memcmp(left.data, right.data, common);
        }
        if (c < 0) {
            order = StringOrder::left_smaller;
        } else if (c > 0) {
            order = StringOrder::left_greater;
        } else if (left.length != right.length) {
            order = left.length < right.length ? StringOrder::left_smaller : StringOrder::left_greater;
        }
    }
    release_if_temporary(left);
    release_if_temporary(right);
    return order;
}

char* scratch_for(std::size_t length, std::uint32_t site) {
    scratch().large.reset();
    if (length <= scratch_size) return scratch().fixed;
    scratch().large.reset(new (std::nothrow) char[length]);
    if (!scratch().large) {
        core::raise_error(core::Error::out_of_memory, site);
        return nullptr;
    }
    return scratch().large.get();
}

void scratch_done() {
    scratch().large.reset();
}

void right(std::int32_t count) {
    const StringDescriptor s = string_stack().pop();
    if (count < 0) {
        release_if_temporary(s);
        core::raise_error(core::Error::illegal_function_call,
                          core::site(core::Operation::right, check_argument));
        return;
    }
    const std::uint32_t k = std::min(static_cast<std::uint32_t>(count), s.length);
    StringHeap& heap = string_heap();
    if (s.kind == string_kind::temporary && s.data != nullptr && heap.is_last_block(s.data, s.length)) {
        // A temporary just made (RIGHT$(TIME$, 1)) is cut where it lies: nothing is allocated.
        StringStack& stack = string_stack();
        stack.make_room();  // the pop made room
        heap.keep_tail_of_last_block(s.data, k);
        if (k == 0) {
            stack.push_value(StringDescriptor{string_kind::temporary, 0, nullptr});
        } else {
            StringDescriptor* slot = stack.push_value(StringDescriptor{string_kind::temporary, k, s.data});
            StringHeap::set_owner(s.data, slot);
        }
        scratch().large.reset();
        return;
    }
    if (!compacts_every_allocation && k <= scratch_size && heap.exists() &&
        heap.free_bytes() >= StringHeap::header_size + k) {
        // The new block fits without moving any other, so the bytes can be taken from where
        // they lie, released or not, without a copy on the side.
        release_if_temporary(s);
        make_temporary(k, s.data + (s.length - k));
        scratch().large.reset();
        return;
    }
    char* buffer = scratch_for(k, core::site(core::Operation::right, check_scratch));
    if (buffer == nullptr) {
        release_if_temporary(s);
        return;
    }
    if (k != 0) std::memcpy(buffer, s.data + (s.length - k), k);
    release_if_temporary(s);
    make_temporary(k, buffer);
    scratch_done();
}

void space(std::int32_t count) {
    if (count < 0) {
        core::raise_error(core::Error::illegal_function_call,
                          core::site(core::Operation::space, check_argument));
        return;
    }
    const auto n = static_cast<std::uint32_t>(count);
    char* buffer = scratch_for(n, core::site(core::Operation::space, check_scratch));
    if (buffer == nullptr) return;
    std::memset(buffer, 0x20, n);
    make_temporary(n, buffer);
    scratch_done();
}

void chr(const std::uint32_t* record) {
    const std::uint32_t m = record[0] & 0xFFFF;
    for (std::uint32_t j = 1; j <= m; ++j) {
        if (record[j] > 255) {
            core::raise_error(core::Error::illegal_function_call,
                              core::site(core::Operation::chr, check_argument));
            return;
        }
    }
    char* buffer = scratch_for(m, core::site(core::Operation::chr, check_scratch));
    if (buffer == nullptr) return;
    for (std::uint32_t i = 0; i < m; ++i) buffer[i] = static_cast<char>(record[m - i]);
    make_temporary(m, buffer);
    scratch_done();
}

void release_strings() {
    string_stack().clear();
    string_heap().free_area();
    scratch().large.reset();
    ++detail::g_strings_released;
}

std::uint32_t detail::g_strings_released = 0;

}  // namespace rt::lang

namespace rt {

void push_var(StringDescriptor& variable) {
    lang::StringStack& stack = lang::string_stack();
    if (!stack.make_room()) return;
    stack.push_reference(&variable);
}

void push_const(const StringDescriptor& constant) {
    lang::make_temporary(constant.length, constant.data);
}

void push_empty() {
    lang::make_temporary(0, nullptr);
}

void str_assign(StringDescriptor& variable) {
    lang::assign(variable);
}

void str_assign_var(StringDescriptor& destination, const StringDescriptor& source) {
    lang::assign_variable(destination, source);
}

StringOrder str_compare() {
    return lang::compare();
}

void right_s(std::int32_t count) {
    lang::right(count);
}

void space_s(std::int32_t count) {
    lang::space(count);
}

void chr_s(std::int32_t code) {
    const std::uint32_t record[2] = {1, static_cast<std::uint32_t>(code)};
    lang::chr(record);
}

void chr_s(std::initializer_list<std::int32_t> codes) {
    // The record keeps the codes last argument first.
    std::vector<std::uint32_t> record;
    record.reserve(codes.size() + 1);
    record.push_back(static_cast<std::uint32_t>(codes.size()));
    for (auto it = std::rbegin(codes); it != std::rend(codes); ++it)
        record.push_back(static_cast<std::uint32_t>(*it));
    lang::chr(record.data());
}

}  // namespace rt

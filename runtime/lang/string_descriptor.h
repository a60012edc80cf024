// What each kind of string descriptor owns and allows.
#pragma once

#include "lang.h"

namespace rt::lang {

using rt::StringDescriptor;
namespace string_kind = rt::string_kind;

// Kinds whose non-empty strings own a block of the string heap.
constexpr bool owns_block(std::uint32_t kind) {
    return kind == string_kind::variable || kind == string_kind::temporary;
}

// Kinds whose bytes follow the descriptor; strings cannot be assigned to them here.
constexpr bool is_fixed_length(std::uint32_t kind) {
    return kind == string_kind::fixed || kind == string_kind::fixed_element;
}

// Kinds that the string stack holds by value in its own slot.
constexpr bool pushed_by_value(std::uint32_t kind) {
    return kind == string_kind::temporary || kind == string_kind::field;
}

static_assert(sizeof(StringDescriptor) == 8 + sizeof(void*), "kind, length, then a native pointer");

}  // namespace rt::lang

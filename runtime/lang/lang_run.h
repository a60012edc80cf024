// The language layer's part of the run context: strings, arrays, DATA and RND of one run.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "lang/array_storage.h"
#include "lang/data_store.h"
#include "lang/random.h"
#include "lang/string_heap.h"
#include "lang/string_stack.h"

namespace rt::lang {

// Room to assemble a string result in: the fixed buffer, or for a longer result an allocation
// of its own (string_ops.h, scratch_for).
constexpr std::size_t scratch_size = 512;
struct StringScratch {
    char fixed[scratch_size] = {};
    std::unique_ptr<char[]> large;
};

// Everything of a run that the language layer keeps. Its reset, run by the core's
// reset_run_context, frees the arrays and strings as the end of a run does and puts the rest
// back as it was before start-up.
struct LangRun {
    StringHeap string_heap;
    StringStack string_stack;
    StringScratch scratch;
    std::vector<ArrayListEntry> arrays;  // the dynamic array list, in the order of DIM
    DataStore data;
    RandomState random;
};

namespace detail {
extern LangRun lang_run;
}  // namespace detail

// The runtime's string heap and string stack.
inline StringHeap& string_heap() {
    return detail::lang_run.string_heap;
}
inline StringStack& string_stack() {
    return detail::lang_run.string_stack;
}

}  // namespace rt::lang

// Array storage: DIM, element addresses, implicit dimensioning and release at the run's end.
#include "lang/array_storage.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/raise.h"
#include "core/run_context.h"
#include "lang.h"
#include "lang/lang_run.h"
#include "lang/string_descriptor.h"
#include "lang/string_ops.h"
#include "lang/subroutines.h"

namespace rt::lang {

namespace {

using core::Error;
using core::Operation;
using core::raise_error;
using core::site;

constexpr std::uint8_t type_string = 16;

std::vector<ArrayListEntry>& arrays() {
    return detail::lang_run.arrays;
}

// A nonzero trap handler depth bars new arrays: both DIM and the implicit dimensioning on first
// access refuse. Elements of an array that already exists stay reachable, since element_address
// asks this only when the storage is null.
bool in_handler() {
    return core::context().trap_handler_depth != 0;
}

// Takes back the list entry that allocate adds before it knows whether the storage can be had. It
// must return right after the erase, which invalidates the iterator.
void remove_entry(ArrayDescriptor* d) {
    for (auto it = arrays().begin(); it != arrays().end(); ++it) {
        if (it->descriptor == d) {
            arrays().erase(it);
            return;
        }
    }
}

// Steps 3, 5, 6 and 7 of DIM, with the counts already in the bounds record.
bool allocate(const DimBlock& b, core::Operation operation) {
    // Both callers have found data null before coming here. The other descriptor fields are filled
    // at once, but data stays null until the last step, so an array whose allocation fails still
    // counts as undimensioned.
    ArrayDescriptor& d = *b.descriptor;
    d.kind = 0;
    d.type = b.type;
    d.bounds = b.bounds;
    d.bounds->dimensions = b.dimensions;
    if ((arrays().size() + 1) * sizeof(ArrayListEntry) > 2147483647u) {
        raise_error(Error::work_area_full, site(Operation::array_list, 1));
        return false;
    }
    arrays().push_back({current_frame_id, &d});

    std::uint64_t total = 1;
    for (int k = 0; k < b.dimensions; ++k) {
        total *= d.bounds->counts[k];
        if (total > 0xFFFFFFFFu) break;
    }
    total *= b.element_size;
    if (total > 2147483647u) {
        remove_entry(&d);
        raise_error(Error::subscript_out_of_range, site(operation, 2));
        return false;
    }
    // calloc may answer a request for 0 bytes with null, which would read as out of memory, so a
    // total of 0 asks for one byte. The zero fill gives numeric elements the value 0 and strings
    // length 0 with null data.
    void* storage = std::calloc(total == 0 ? 1 : static_cast<std::size_t>(total), 1);
    if (storage == nullptr) {
        remove_entry(&d);
        raise_error(Error::out_of_memory, site(Operation::array_storage, 1));
        return false;
    }
    // String elements start as empty variables.
    if (b.type == type_string) {
        // Zeroed memory would carry kind constant (0x00), so each element needs its kind set to
        // variable.
        auto* s = static_cast<StringDescriptor*>(storage);
        for (std::uint64_t i = 0; i < total / sizeof(StringDescriptor); ++i)
            s[i].kind = string_kind::variable;
    }
    d.data = storage;
    return true;
}

}  // namespace

// The checks all come before allocate, so a refused DIM adds no list entry and reserves no
// storage.
void dim(const DimBlock& b) {
    if (in_handler()) {
        raise_error(Error::array_in_handler, site(Operation::dim, 1));
        return;
    }
    if (b.descriptor->data != nullptr) {
        raise_error(Error::duplicate_definition, site(Operation::dim, 2));
        return;
    }
    // This has to precede the loop: values and counts both have room for max_array_dimensions
    // entries and no more.
    if (b.dimensions > max_array_dimensions) {
        raise_error(Error::subscript_out_of_range, site(Operation::dim, 3));
        return;
    }
    for (int k = 0; k < b.dimensions; ++k) {
        // The unsigned cast lets one comparison reject negative bounds too: -1 becomes 4294967295.
        // Subscripts start at 0, so a bound of 10 is stored as a count of 11.
        const auto bound = static_cast<std::uint32_t>(b.values[k]);
        if (bound > 2147483646u) {
            raise_error(Error::illegal_function_call, site(Operation::dim, 4));
            return;
        }
        b.bounds->counts[k] = bound + 1;
    }
    allocate(b, Operation::dim);
}

// The first access to an undimensioned array creates it and then goes through the same subscript
// check as any other. An index of 11 therefore raises its error after the array has been created.
void* element_address(const DimBlock& b) {
    ArrayDescriptor& d = *b.descriptor;
    if (d.data == nullptr) {
        if (in_handler()) {
            raise_error(Error::array_in_handler, site(Operation::array_element, 1));
            return nullptr;
        }
        DimBlock implicit = b;
        if (implicit.dimensions > max_array_dimensions) {
            raise_error(Error::subscript_out_of_range, site(Operation::array_element, 2));
            return nullptr;
        }
        // The values of this block are indices, not bounds, so the counts are set directly: 11
        // elements are subscripts 0 to 10, as after DIM with a bound of 10.
        for (int k = 0; k < b.dimensions; ++k) b.bounds->counts[k] = 11;
        if (!allocate(implicit, Operation::array_element)) return nullptr;
    }
    return element_address(d, b.values, b.element_size);
}

void* element_address(const ArrayDescriptor& d, const std::int64_t* indices, std::uint32_t element_size) {
    const ArrayBounds& bounds = *d.bounds;
    const int n = bounds.dimensions;
    // The last subscript is checked first, then the others from the second-to-last down.
    for (int k = n - 1; k >= 0; --k) {
        // As unsigned, a negative index turns into a number above every permitted count, so this
        // single comparison covers both ends of the range.
        if (static_cast<std::uint32_t>(indices[k]) >= bounds.counts[k]) {
            raise_error(Error::subscript_out_of_range, site(Operation::array_subscript, 1));
            return nullptr;
        }
    }
    // The first subscript varies fastest in memory. With counts 3 and 4 and indices (2, 1) the
    // loop gives 0 * 4 + 1 = 1, then 1 * 3 + 2 = 5, which for 4-byte elements is byte offset 20.
    std::uint64_t offset = 0;
    for (int k = n - 1; k >= 0; --k)
        offset = offset * bounds.counts[k] + static_cast<std::uint32_t>(indices[k]);
    return static_cast<char*>(d.data) + offset * element_size;
}

void release_arrays() {
    for (const ArrayListEntry& e : arrays()) {
        ArrayDescriptor& d = *e.descriptor;
        if (d.data == nullptr) continue;
        // String elements own heap blocks of their own, which must be released while the array
        // that holds their descriptors still exists.
        if (d.type == type_string && d.bounds != nullptr) {
            std::uint64_t total = 1;
            for (int k = 0; k < d.bounds->dimensions; ++k) total *= d.bounds->counts[k];
            auto* s = static_cast<StringDescriptor*>(d.data);
            for (std::uint64_t i = 0; i < total; ++i) release(s[i]);
        }
        std::free(d.data);
        // Null data marks the array as undimensioned again, so a later DIM or first access can
        // create it anew.
        d.data = nullptr;
    }
    arrays().clear();
}

std::size_t array_count() {
    return arrays().size();
}

}  // namespace rt::lang

namespace rt {

namespace array_detail {

DimBlock block(ArrayDescriptor& d, ArrayBounds& b, int dimensions, std::initializer_list<double> values) {
    DimBlock block;
    block.type = 2;
    block.element_size = sizeof(float);
    block.dimensions = static_cast<std::uint8_t>(dimensions);
    block.descriptor = &d;
    block.bounds = &b;
    int k = 0;
    for (double v : values) {
        // Surplus values are dropped to stay inside the block, while the dimension count is kept
        // as given, so that the checks in lang::dim and lang::element_address can still refuse it.
        if (k >= max_array_dimensions) break;
        block.values[k++] = rt::to_int32(v);
    }
    return block;
}

void dim(const DimBlock& block) {
    lang::dim(block);
}

namespace {
// What an access whose raise returned (only while the program is ending) reads and writes: a
// sink of the process's, whose value no run reads.
float g_scratch_element = 0.0f;
}  // namespace

float* element(const DimBlock& block) {
    // Callers get a usable address in every case, so generated reads and writes need no null test.
    auto* e = static_cast<float*>(lang::element_address(block));
    return e != nullptr ? e : &g_scratch_element;
}

float* element(ArrayDescriptor& d, ArrayBounds& b, int dimensions, std::initializer_list<double> indices) {
    // A dimensioned array with an index per dimension, the usual access, needs no block: the
    // indices are converted in the same order and checked by the same rule.
    if (d.data == nullptr || d.bounds == nullptr || d.bounds->dimensions != dimensions ||
        indices.size() != static_cast<std::size_t>(dimensions) || dimensions > max_array_dimensions)
        return element(block(d, b, dimensions, indices));
    // Only the leading entries are filled. The tests above make their number equal to the
    // dimension count that lang::element_address reads from the bounds record.
    std::int64_t values[max_array_dimensions];
    int k = 0;
    for (double v : indices) values[k++] = rt::to_int32(v);
    auto* e = static_cast<float*>(lang::element_address(d, values, sizeof(float)));
    return e != nullptr ? e : &g_scratch_element;
}

}  // namespace array_detail

void gosub(void (*subroutine)()) {
    lang::gosub(subroutine);
}
void return_() {
    lang::return_from_subroutine();
}
int on_goto(double n, int m) {
    return lang::on_goto(n, m);
}

}  // namespace rt

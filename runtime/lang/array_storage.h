// The storage of arrays: DIM and the address of an element.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "arrays.h"

namespace rt::lang {

using rt::ArrayBounds;
using rt::ArrayDescriptor;
using rt::DimBlock;
using rt::max_array_dimensions;

// DIM: dimensions the array of the block (already dimensioned: error 10; a bound above
// 2147483646 as unsigned: error 5; too large: error 9; no memory: error 7).
void dim(const DimBlock& block);
// The address of an element; an array never dimensioned gets 11 elements per dimension first.
// An index outside its dimension is error 9. Null when a raise returned.
void* element_address(const DimBlock& block);
// The address of an element of a dimensioned array, one index per dimension, checked as
// element_address checks them. Null when a raise returned.
void* element_address(const ArrayDescriptor& d, const std::int64_t* indices, std::uint32_t element_size);

// An entry of the dynamic array list: an array dimensioned at run time and the frame it was
// dimensioned in.
struct ArrayListEntry {
    std::uint32_t frame;
    ArrayDescriptor* descriptor;
};

// Frees every array (string elements released first) and empties the array list.
void release_arrays();
// Arrays in the dynamic array list.
std::size_t array_count();

}  // namespace rt::lang

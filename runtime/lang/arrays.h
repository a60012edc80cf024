#pragma once

#include <cstdint>
#include <initializer_list>

namespace rt::lang {

constexpr int max_array_dimensions = 16;

// The bounds record of an array: its dimension count, then an element count per dimension.
struct ArrayBounds {
    std::uint8_t dimensions = 0;
    std::uint32_t counts[max_array_dimensions] = {};
};

// An array descriptor, zero at start: element storage is null until the array is dimensioned.
struct ArrayDescriptor {
    std::uint8_t kind = 0;
    std::uint8_t type = 0;  // type code of the elements
    void* data = nullptr;
    ArrayBounds* bounds = nullptr;
};

// The description of one array of a DIM statement, or of one element access (indices then
// take the place of the upper bounds).
struct DimBlock {
    std::uint8_t type = 2;
    std::uint8_t dimensions = 0;
    std::uint16_t zero = 0;
    std::uint32_t element_size = 4;
    ArrayDescriptor* descriptor = nullptr;
    ArrayBounds* bounds = nullptr;
    std::int64_t values[max_array_dimensions] = {};  // upper bounds (DIM) or indices (access)
};

// DIM: dimensions the array of the block (already dimensioned: error 10; a bound above
// 2147483646 as unsigned: error 5; too large: error 9; no memory: error 7).
void dim(const DimBlock& block);
// The address of an element; an array never dimensioned gets 11 elements per dimension first.
// An index outside its dimension is error 9. Null when a raise returned.
void* element_address(const DimBlock& block);

// Frees every array (string elements released first) and empties the array list.
void release_arrays();
// Arrays in the dynamic array list.
std::size_t array_count();

}  // namespace rt::lang

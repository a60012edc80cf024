#pragma once

// Arrays and subroutines of the statement interface: DIM, element access, GOSUB, RETURN,
// ON n GOTO.
//
//     rt::NumArray<3> grid;                        // in the program's data, all zero
//     rt::dim(grid, {2, 23, 23});                  // DIM grid(2, 23, 23)
//     rt::at(grid, {layer, row, col}) = 1;         // grid(layer, row, col) = 1
//     rt::gosub(&load_maze);   ...   rt::return_();
//     switch (rt::on_goto(n, 8)) { case 1: ...; case 0: break; }

#include <cstdint>
#include <initializer_list>

namespace rt {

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

// An array of singles with N subscripts, as the program's data holds it.
template <int N>
struct NumArray {
    ArrayDescriptor descriptor;
    ArrayBounds bounds{static_cast<std::uint8_t>(N), {}};
};

namespace array_detail {
DimBlock block(ArrayDescriptor& d, ArrayBounds& b, int dimensions, std::initializer_list<double> values);
void dim(const DimBlock& block);
float* element(const DimBlock& block);
// The element that element(block(d, b, dimensions, indices)) gives, without the block.
float* element(ArrayDescriptor& d, ArrayBounds& b, int dimensions, std::initializer_list<double> indices);
}  // namespace array_detail

// DIM a(upper bounds…): bounds are numbers converted to 32-bit integers.
template <int N>
void dim(NumArray<N>& a, std::initializer_list<double> upper) {
    array_detail::dim(array_detail::block(a.descriptor, a.bounds, N, upper));
}

// a(indices…): the element, for reading or writing. After a raise that returned (only while
// the program is ending) a scratch cell stands in.
template <int N>
float& at(NumArray<N>& a, std::initializer_list<double> indices) {
    return *array_detail::element(a.descriptor, a.bounds, N, indices);
}

// GOSUB: runs the subroutine and comes back with the current line it had.
void gosub(void (*subroutine)());
// RETURN: ends the running subroutine; the caller then returns from its function.
void return_();
// ON n GOTO with m targets: the target number 1..m, or 0 to go on with the next statement.
int on_goto(double n, int m);

}  // namespace rt

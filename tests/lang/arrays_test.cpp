/*
 * Exercises the array runtime: dimensioning, element addresses, release and the errors they raise.
 * A test body runs inside a RuntimeHarness, dimensions an array and asks for elements; error_of
 * then reads from the run context the error the body ended with. The arrays live in deques at
 * namespace scope because the end of the run still frees their storage after the body's own locals
 * are gone, so they may be cleared only once that run is over.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <initializer_list>

#include "core/raise.h"
#include "core/run_context.h"
#include "lang/array_storage.h"
#include "lang/string_descriptor.h"
#include "support/runtime_harness.h"

namespace {

using rt::lang::ArrayBounds;
using rt::lang::ArrayDescriptor;
using rt::lang::DimBlock;
using test_support::RuntimeHarness;

// One array as the runtime sees it: a descriptor for the storage and bounds for the shape. The
// defaults, type 2 with 4 bytes, describe the floats that at() returns; a test of another element
// type must set both fields before dim.
struct Array {
    ArrayDescriptor descriptor;
    ArrayBounds bounds;
    std::uint8_t type = 2;
    std::uint32_t size = 4;

    // The same block form serves dim, where the values are upper bounds, and element access, where
    // they are subscripts. It points into this object, so the Array must not move between calls.
    DimBlock block(std::initializer_list<std::int64_t> values) {
        DimBlock b;
        b.type = type;
        b.element_size = size;
        b.dimensions = static_cast<std::uint8_t>(values.size());
        b.descriptor = &descriptor;
        b.bounds = &bounds;
        int k = 0;
        for (std::int64_t v : values) b.values[k++] = v;
        return b;
    }
    void dim(std::initializer_list<std::int64_t> upper) { rt::lang::dim(block(upper)); }
    float* at(std::initializer_list<std::int64_t> indices) {
        return static_cast<float*>(rt::lang::element_address(block(indices)));
    }
};

// Arrays outlive the program body, as the program's own do; the end path frees their storage.
std::deque<Array> g_arrays;
// A deque's emplace_back keeps references to earlier elements valid, so a body can hold several
// arrays at once.
Array& new_array() {
    return g_arrays.emplace_back();
}

// Runs a body and gives the error it ended with (0 for none).
int error_of(const std::function<void()>& body) {
    RuntimeHarness h;
    h.run(body);
    // Holds for bodies that failed too: an error must not leave storage behind.
    EXPECT_EQ(rt::lang::array_count(), 0u);
    g_arrays.clear();
    return rt::core::context().errors.number;
}

TEST(Arrays, TheGameGridTakesItsUpperBoundsAndNoMore) {
    const struct {
        std::initializer_list<std::int64_t> indices;
        int error;
    } cases[] = {
        {{2, 23, 23}, 0}, {{0, 0, 0}, 0}, {{3, 0, 0}, 9}, {{0, 24, 0}, 9}, {{0, 0, 24}, 9}, {{-1, 0, 0}, 9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(error_of([&] {
                      Array& grid = new_array();
                      grid.dim({2, 23, 23});
                      // A bad subscript ends the body here with error 9, so the checks below count
                      // only for the rows that expect 0.
                      float* e = grid.at(c.indices);
                      ASSERT_NE(e, nullptr);
                      EXPECT_EQ(*e, 0.0f);
                  }),
                  c.error);
    }
}

// With counts 3, 24 and 24, element (i, j, k) lies (i + 3*j + 72*k) * 4 bytes from the base. The
// far corner (2, 23, 23) is element 2 + 69 + 1656 = 1727, the last of 1728.
TEST(Arrays, TheFirstSubscriptVariesFastest) {
    EXPECT_EQ(error_of([] {
                  Array& grid = new_array();
                  grid.dim({2, 23, 23});
                  auto* base = reinterpret_cast<char*>(grid.at({0, 0, 0}));
                  EXPECT_EQ(reinterpret_cast<char*>(grid.at({1, 0, 0})) - base, 4);
                  EXPECT_EQ(reinterpret_cast<char*>(grid.at({0, 1, 0})) - base, 3 * 4);
                  EXPECT_EQ(reinterpret_cast<char*>(grid.at({0, 0, 1})) - base, 3 * 24 * 4);
                  *grid.at({2, 23, 23}) = 7.0f;
                  EXPECT_EQ(*grid.at({2, 23, 23}), 7.0f);
              }),
              0);
}

TEST(Arrays, DimRefusesBadBoundsAndASecondDim) {
    const struct {
        std::int64_t bound;
        bool twice;
        int error;
    } cases[] = {
        {0, false, 0}, {-1, false, 5}, {2147483647, false, 5}, {10, true, 10}, {600000000, false, 9}};
    // The bound 600000000 is itself acceptable, but 600000001 elements of 4 bytes need 2400000004
    // bytes, and the failure is error 9 instead of the 5 of a bad bound. Repeating a valid dim
    // gives error 10.
    for (const auto& c : cases) {
        EXPECT_EQ(error_of([&] {
                      Array& a = new_array();
                      a.dim({c.bound});
                      if (c.twice) a.dim({c.bound});
                  }),
                  c.error)
            << c.bound;
    }
}

// The first access dimensions the array: it takes the number of dimensions from the subscripts
// given and 10 as each upper bound, so 10 is the last valid subscript and 11 fails with error 9.
TEST(Arrays, AnArrayNeverDimensionedGetsElevenElementsPerDimension) {
    EXPECT_EQ(error_of([] {
                  Array& a = new_array();
                  ASSERT_NE(a.at({10, 10}), nullptr);
                  EXPECT_EQ(a.bounds.dimensions, 2);
                  EXPECT_EQ(a.bounds.counts[0], 11u);
                  EXPECT_EQ(a.bounds.counts[1], 11u);
              }),
              0);
    EXPECT_EQ(error_of([] {
                  Array& a = new_array();
                  a.at({11});
              }),
              9);
}

TEST(Arrays, StringElementsStartAsEmptyVariables) {
    EXPECT_EQ(error_of([] {
                  Array& a = new_array();
                  // Set before dim, because block() copies both into what the runtime receives.
                  // The address is then taken through the block, as at() would give a float
                  // pointer.
                  a.type = 16;
                  a.size = sizeof(rt::StringDescriptor);
                  a.dim({4});
                  auto* s = reinterpret_cast<rt::StringDescriptor*>(rt::lang::element_address(a.block({4})));
                  ASSERT_NE(s, nullptr);
                  EXPECT_EQ(s->kind, rt::string_kind::variable);
                  EXPECT_EQ(s->length, 0u);
                  EXPECT_EQ(s->data, nullptr);
              }),
              0);
}

TEST(Arrays, ReleasingFreesEveryArray) {
    RuntimeHarness h;
    h.run([] {
        Array& a = new_array();
        Array& b = new_array();
        a.dim({3});
        b.dim({2, 2});
        // Counted inside the body, before the end path could release the arrays by itself.
        EXPECT_EQ(rt::lang::array_count(), 2u);
        rt::lang::release_arrays();
        EXPECT_EQ(rt::lang::array_count(), 0u);
        EXPECT_EQ(a.descriptor.data, nullptr);
    });
}

}  // namespace

namespace {

// The program's own access, rt::at with number indices, finds the element that the block of
// the same indices names, and fails with the same error at the same check.
std::deque<rt::NumArray<3>> g_grids;

// Fractional subscripts round half away from zero before the bounds test: -0.4 becomes 0 and
// passes, -0.5 becomes -1 and gives error 9, 2.6 becomes 3 and gives 9. A value such as 1e10 fails
// earlier, in the conversion, with error 6.
TEST(Arrays, AccessByNumbersMatchesTheBlockOfTheSameIndices) {
    const struct {
        double layer, row, col;
        int error;
    } cases[] = {
        {0, 0, 0, 0}, {2, 23, 23, 0}, {1.5, 2.49, 3.5, 0}, {-0.4, 0, 0, 0}, {-0.5, 0, 0, 9},
        {3, 0, 0, 9}, {0, 0, 24, 9},  {0, 1e10, 0, 6},     {2.6, 0, 0, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.layer << ", " << c.row << ", " << c.col);
        std::uint32_t site = 0;
        EXPECT_EQ(error_of([&] {
                      rt::NumArray<3>& grid = g_grids.emplace_back();
                      rt::dim(grid, {2, 23, 23});
                      float* by_block = rt::array_detail::element(
                          rt::array_detail::block(grid.descriptor, grid.bounds, 3, {c.layer, c.row, c.col}));
                      float& e = rt::at(grid, {c.layer, c.row, c.col});
                      EXPECT_EQ(&e, by_block);
                  }),
                  c.error);
        // Kept now, because the next run replaces the site in the context.
        site = rt::core::context().errors.site;
        if (c.error != 0) {
            // The block's raise ended the body first; the access alone must fail the same way.
            EXPECT_EQ(error_of([&] {
                          rt::NumArray<3>& grid = g_grids.emplace_back();
                          rt::dim(grid, {2, 23, 23});
                          rt::at(grid, {c.layer, c.row, c.col});
                      }),
                      c.error);
            EXPECT_EQ(rt::core::context().errors.site, site);
        }
    }
    g_grids.clear();
}

}  // namespace

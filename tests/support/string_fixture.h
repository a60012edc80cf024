#pragma once

// Strings on the string stack for the language tests: pushing test text, popping results, and
// a fixture that starts every test with an empty string area and no error.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/raise.h"
#include "core/run_context.h"
#include "lang/lang_run.h"
#include "lang/string_heap.h"
#include "lang/string_ops.h"

namespace test_support {

// Pushes a temporary holding a copy of the text.
inline void push_text(const std::string& s) {
    rt::lang::make_temporary(static_cast<std::uint32_t>(s.size()), s.data());
}

// Pops the top string as text, releasing it when it is a temporary.
inline std::string pop_text() {
    const rt::lang::StringDescriptor s = rt::lang::pop_string();
    std::string text = s.length == 0 || s.data == nullptr ? std::string() : std::string(s.data, s.length);
    rt::lang::release_if_temporary(s);
    return text;
}

// Heap blocks that still have an owner.
inline std::size_t live_blocks() {
    std::size_t n = 0;
    rt::lang::string_heap().for_each_block(
        [&](const rt::lang::StringHeap::BlockHeader& h, const char*) { n += h.owner != nullptr; });
    return n;
}

// An empty string area and error state around each test.
class StringTest : public ::testing::Test {
protected:
    void SetUp() override { rt::core::reset_run_context(); }
    void TearDown() override { rt::core::reset_run_context(); }
};

}  // namespace test_support

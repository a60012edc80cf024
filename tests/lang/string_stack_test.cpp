/*
 * Exercises the runtime's string stack through the calls that push, pop and assign descriptors:
 * how many entries fit, when the storage comes and goes, and who owns the heap block behind an
 * entry. A constant is copied into a temporary, while a variable is pushed by reference and keeps
 * its block. An error raised with entries waiting ends in a ProgramEnd exception, after which the
 * depth, the error number and live_blocks() show what was cleaned up.
 */
#include "lang/string_stack.h"

#include <gtest/gtest.h>

#include <string>

#include "core/end_path.h"
#include "core/raise.h"
#include "core/run_context.h"
#include "lang.h"
#include "lang/lang_run.h"
#include "lang/string_heap.h"
#include "lang/string_ops.h"
#include "support/error_state.h"
#include "support/string_fixture.h"

namespace {

using test_support::live_blocks;
using test_support::pop_text;
using test_support::push_text;

using rt::lang::string_heap;
using rt::lang::string_stack;
using rt::lang::StringDescriptor;
using rt::lang::StringHeap;

using StringStackTest = test_support::StringTest;

constexpr StringDescriptor k_word = rt::string_constant("word");

TEST_F(StringStackTest, StorageComesWithTheFirstPush) {
    EXPECT_FALSE(string_stack().allocated());
    rt::push_empty();
    EXPECT_TRUE(string_stack().allocated());
    EXPECT_EQ(string_stack().depth(), 1u);
}

TEST_F(StringStackTest, HoldsEightyFiveStrings) {
    for (int i = 0; i < 85; ++i) rt::push_const(k_word);
    EXPECT_EQ(string_stack().depth(), 85u);
    EXPECT_EQ(rt::core::context().errors.number, 0);
    // A popped temporary still holds its block, so the text stays readable until
    // release_if_temporary gives it back; the zero count after the loop depends on that call.
    for (int i = 0; i < 85; ++i) {
        StringDescriptor s = rt::lang::pop_string();
        EXPECT_EQ(std::string(s.data, s.length), "word");
        rt::lang::release_if_temporary(s);
    }
    EXPECT_EQ(live_blocks(), 0u);
}

TEST_F(StringStackTest, TheEightySixthPushIsError16AndClearsTheStack) {
    for (int i = 0; i < 85; ++i) rt::push_const(k_word);
    // The 85 copies must exist first, or the zero count after the raise would prove nothing.
    ASSERT_EQ(live_blocks(), 85u);
    EXPECT_THROW(rt::push_const(k_word), rt::core::ProgramEnd);
    EXPECT_EQ(rt::core::context().errors.number, 16);
    EXPECT_EQ(rt::core::context().errors.site, rt::core::site(rt::core::Operation{0xC5}, 2));
    // The raise emptied the stack, released its temporaries and freed the storage.
    EXPECT_EQ(string_stack().depth(), 0u);
    EXPECT_FALSE(string_stack().allocated());
    EXPECT_EQ(live_blocks(), 0u);
}

TEST_F(StringStackTest, FullStackRefusesReferencesToo) {
    // The variable is empty and goes by reference, so the error comes from the number of entries
    // and not from string space.
    StringDescriptor a{};
    for (int i = 0; i < 85; ++i) rt::push_var(a);
    EXPECT_THROW(rt::push_var(a), rt::core::ProgramEnd);
    EXPECT_EQ(rt::core::context().errors.number, 16);
}

TEST_F(StringStackTest, RaiseReleasesTemporariesButNotVariables) {
    StringDescriptor a{};
    rt::push_const(k_word);
    rt::str_assign(a);
    rt::push_var(a);
    rt::push_const(k_word);
    rt::push_const(k_word);
    // Three blocks are live here, the one of a and two temporaries; the negative count raises, and
    // only the block of a may survive.
    EXPECT_THROW(rt::space_s(-1), rt::core::ProgramEnd);
    EXPECT_EQ(string_stack().depth(), 0u);
    EXPECT_EQ(live_blocks(), 1u);
    EXPECT_EQ(StringHeap::header_of(a.data).owner, &a);
    // The next push allocates the storage again.
    test_support::clear_error();
    rt::push_var(a);
    EXPECT_EQ(string_stack().depth(), 1u);
}

TEST_F(StringStackTest, VariablesGoByReferenceConstantsByCopy) {
    StringDescriptor a{};
    rt::push_const(k_word);
    rt::str_assign(a);
    // Heap use with just the variable's block; the pushes below are measured against it.
    const std::size_t used = string_heap().used();

    rt::push_var(a);
    EXPECT_EQ(string_heap().used(), used);
    StringDescriptor top = rt::lang::peek_string();
    EXPECT_EQ(top.kind, rt::string_kind::variable);
    EXPECT_EQ(top.data, a.data);
    rt::lang::pop_string();

    rt::push_const(k_word);
    top = rt::lang::peek_string();
    EXPECT_EQ(top.kind, rt::string_kind::temporary);
    EXPECT_NE(top.data, k_word.data);
    EXPECT_EQ(std::string(top.data, top.length), "word");
    EXPECT_GT(string_heap().used(), used);
}

TEST_F(StringStackTest, EmptyStringsMakeNoBlock) {
    rt::push_empty();
    rt::push_const(rt::string_constant(""));
    EXPECT_FALSE(string_heap().exists());
    // The entry on top is the empty constant: still a temporary, but with null data, so its length
    // must be looked at before its text.
    const StringDescriptor s = rt::lang::pop_string();
    EXPECT_EQ(s.kind, rt::string_kind::temporary);
    EXPECT_EQ(s.length, 0u);
    EXPECT_EQ(s.data, nullptr);
}

}  // namespace

/*
 * Exercises the BASIC string operations: compare, RIGHT$, SPACE$, CHR$ and assignment. Operands
 * are pushed on the string stack, an operation pops them and may push a temporary, and an
 * assignment pops that value into a variable. Non-empty temporaries and variables keep their bytes
 * in blocks of the string heap, which compaction can move. The tests therefore check the text
 * along with who owns a block, how many blocks are live and that the stack ends empty. The last
 * test mixes the operations at random and compares the outcome with std::string.
 */
#include "lang/string_ops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "core/end_path.h"
#include "core/raise.h"
#include "core/run_context.h"
#include "lang.h"
#include "lang/lang_run.h"
#include "lang/string_heap.h"
#include "lang/string_stack.h"
#include "support/error_state.h"
#include "support/string_fixture.h"

namespace {

using test_support::live_blocks;
using test_support::pop_text;
using test_support::push_text;

using rt::StringOrder;
using rt::core::site;
using rt::lang::string_heap;
using rt::lang::string_stack;
using rt::lang::StringDescriptor;
using rt::lang::StringHeap;

// Adds checks for a variable's text and its ownership of a block, and for operations that must
// raise.
class StringOps : public test_support::StringTest {
protected:
    static std::string text(const StringDescriptor& v) {
        return v.length == 0 ? "" : std::string(v.data, v.length);
    }

    // A variable owns its block, or owns nothing when empty.
    static void expect_owned(const StringDescriptor& v) {
        if (v.length == 0) {
            EXPECT_EQ(v.data, nullptr);
            return;
        }
        EXPECT_EQ(v.kind, rt::string_kind::variable);
        EXPECT_EQ(StringHeap::header_of(v.data).owner, &v);
    }

    // Expects the operation to end the program with the given error number and site. The stack
    // must be empty afterwards: a failing operation still takes its operands off.
    static void expect_error(const std::function<void()>& op, std::uint16_t number, std::uint32_t at) {
        test_support::clear_error();
        EXPECT_THROW(op(), rt::core::ProgramEnd);
        EXPECT_EQ(rt::core::context().errors.number, number);
        EXPECT_EQ(rt::core::context().errors.site, at);
        EXPECT_EQ(string_stack().depth(), 0u);
        test_support::clear_error();
    }
};

constexpr StringDescriptor k_six = rt::string_constant("6");
const std::string k_ai = "\x82\xa0\x82\xa2";  // "あい" in Shift-JIS

// The left operand is pushed first. The first differing byte decides, so "b" is greater than "abc"
// although it is shorter; length counts only when one string begins the other. The strings with a
// zero byte are built with an explicit length, because they must be compared past that byte.
TEST_F(StringOps, CompareIsBytewiseAndShorterIsSmaller) {
    struct Case {
        std::string left, right;
        StringOrder order;
    };
    const Case cases[] = {
        {"", "", StringOrder::equal},
        {"", "a", StringOrder::left_smaller},
        {"a", "", StringOrder::left_greater},
        {"same", "same", StringOrder::equal},
        {"abc", "abd", StringOrder::left_smaller},
        {"abd", "abc", StringOrder::left_greater},
        {"ab", "abc", StringOrder::left_smaller},
        {"abc", "ab", StringOrder::left_greater},
        {"\x80", "\x7f", StringOrder::left_greater},  // bytes are unsigned
        {"A", "a", StringOrder::left_smaller},
        {"b", "abc", StringOrder::left_greater},
        {k_ai, "\x82\xa0", StringOrder::left_greater},
        {std::string("a\0b", 3), std::string("a\0c", 3), StringOrder::left_smaller},
    };
    for (const Case& c : cases) {
        push_text(c.left);
        push_text(c.right);
        EXPECT_EQ(rt::str_compare(), c.order) << '"' << c.left << "\" vs \"" << c.right << '"';
    }
    EXPECT_EQ(string_stack().depth(), 0u);
    EXPECT_EQ(live_blocks(), 0u);  // both operands were released
}

// A descriptor that is all zeros, with no block behind it, can be pushed and compared as an empty
// string.
TEST_F(StringOps, UnassignedVariableEqualsEmpty) {
    StringDescriptor never{};
    rt::push_var(never);
    rt::push_empty();
    EXPECT_TRUE(rt::str_eq());
    rt::push_var(never);
    rt::push_const(k_six);
    EXPECT_TRUE(rt::str_ne());
}

TEST_F(StringOps, KeyComparedWithConstant) {
    // key = INKEY$ : IF key = "6"
    StringDescriptor key{};
    push_text("6");
    rt::str_assign(key);
    rt::push_var(key);
    rt::push_const(k_six);
    EXPECT_TRUE(rt::str_eq());
    rt::chr_s(28);
    // Replaces "6" with the one-byte string for code 28. The old block must go, and the temporary
    // from the second CHR$ is released by the comparison, which leaves the single block counted
    // below.
    rt::str_assign(key);
    rt::push_var(key);
    rt::chr_s(28);
    EXPECT_TRUE(rt::str_eq());
    EXPECT_EQ(live_blocks(), 1u);  // only key's block
    expect_owned(key);
}

// The count is in bytes, so it can split a two-byte character. A count above the length gives the
// whole string, and 0 gives an empty one. In the last row the string has 1003 bytes, and taking
// 603 leaves 600 x's and "end".
TEST_F(StringOps, RightCountsBytes) {
    struct Case {
        std::string s;
        std::int32_t count;
        std::string result;
    };
    const Case cases[] = {
        {"09:05:03", 2, "03"},
        {"09:05:03", 1, "3"},
        {"09:05:03", 0, ""},
        {"09:05:03", 8, "09:05:03"},
        {"09:05:03", 100, "09:05:03"},
        {"", 3, ""},
        {k_ai, 1, "\xa2"},  // the trail byte alone
        {k_ai, 2, "\x82\xa2"},
        {k_ai, 3, "\xa0\x82\xa2"},
        {std::string(1000, 'x') + "end", 603, std::string(600, 'x') + "end"},  // past the scratch buffer
    };
    for (const Case& c : cases) {
        push_text(c.s);
        rt::right_s(c.count);
        EXPECT_EQ(pop_text(), c.result) << c.s.substr(0, 20) << ", " << c.count;
    }
    EXPECT_EQ(string_stack().depth(), 0u);
    EXPECT_EQ(live_blocks(), 0u);
}

// RIGHT$ of the temporary just made (RIGHT$(TIME$, 1)) cuts its block in place; any other
// string's right part is a new block.
TEST_F(StringOps, RightOfTheNewestTemporaryCutsItsBlockInPlace) {
    StringHeap& heap = string_heap();
    push_text("12:34:56");
    const std::size_t used = heap.used();
    rt::right_s(1);
    // Eight bytes cut to one give back seven at the end of the heap, without a second block being
    // made.
    EXPECT_EQ(heap.used(), used - 7);
    StringDescriptor v{};
    rt::str_assign(v);
    // Compaction after the cut shows that the shortened block is still well formed: it can be
    // moved and its owner found.
    heap.compact();
    EXPECT_EQ(text(v), "6");
    expect_owned(v);

    const std::size_t before = heap.used();
    push_text("abc");
    rt::right_s(0);
    EXPECT_EQ(heap.used(), before) << "a block cut to nothing goes";
    EXPECT_EQ(pop_text(), "");

    push_text("first");
    push_text("second");
    StringDescriptor x{};
    rt::str_assign(x);  // "second" is the newest block, and x owns it
    // "first" is now on top of the stack, but its block lies before the one x owns. It can't be
    // cut in place, so its right part is copied and x stays as it was.
    rt::right_s(3);
    EXPECT_EQ(pop_text(), "rst");
    EXPECT_EQ(text(x), "second");
    expect_owned(x);
    heap.compact();
    EXPECT_EQ(text(v), "6");
    EXPECT_EQ(live_blocks(), 2u);
    EXPECT_EQ(string_stack().depth(), 0u);
}

// A pushed variable is only borrowed by RIGHT$: the result is a separate string, and the variable
// keeps both its text and its block.
TEST_F(StringOps, RightOfAVariableLeavesItAlone) {
    StringDescriptor t{};
    push_text("13:07:09");
    rt::str_assign(t);
    rt::push_var(t);
    rt::right_s(2);
    EXPECT_EQ(pop_text(), "09");
    EXPECT_EQ(text(t), "13:07:09");
    expect_owned(t);
}

TEST_F(StringOps, SpaceMakesBlanks) {
    for (std::int32_t n : {0, 1, 8, 512, 513, 2000}) {
        rt::space_s(n);
        EXPECT_EQ(pop_text(), std::string(static_cast<std::size_t>(n), ' ')) << n;
    }
}

TEST_F(StringOps, ChrMakesOneBytePerCode) {
    struct Case {
        std::vector<std::int32_t> codes;
        std::string result;
    };
    const Case cases[] = {
        {{28}, "\x1c"},  {{29}, "\x1d"},        {{0}, std::string(1, '\0')},
        {{255}, "\xff"}, {{65, 66, 67}, "ABC"}, {{0x82, 0xa0}, "\x82\xa0"},
    };
    for (const Case& c : cases) {
        if (c.codes.size() == 1) {
            rt::chr_s(c.codes[0]);
        } else {
            // The record for several codes starts with their count and lists the codes last to
            // first: 65, 66, 67 becomes {3, 67, 66, 65} and must yield "ABC".
            std::vector<std::uint32_t> record{static_cast<std::uint32_t>(c.codes.size())};
            for (auto it = c.codes.rbegin(); it != c.codes.rend(); ++it)
                record.push_back(static_cast<std::uint32_t>(*it));
            rt::lang::chr(record.data());
        }
        EXPECT_EQ(pop_text(), c.result);
    }
    rt::chr_s({72, 105});
    EXPECT_EQ(pop_text(), "Hi");
}

// Valid codes run from 0 to 255, so 256 and -1 lie just outside. One bad code among several, such
// as 300 between 65 and 66, makes the whole CHR$ fail with no string left behind.
TEST_F(StringOps, ArgumentErrors) {
    expect_error([] { rt::space_s(-1); }, 5, site(rt::core::Operation{0x9C}, 1));
    expect_error([] { rt::chr_s(256); }, 5, site(rt::core::Operation{0x92}, 1));
    expect_error([] { rt::chr_s(-1); }, 5, site(rt::core::Operation{0x92}, 1));
    expect_error([] { rt::chr_s({65, 300, 66}); }, 5, site(rt::core::Operation{0x92}, 1));
    expect_error(
        [] {
            push_text("abc");
            rt::right_s(-1);
        },
        5, site(rt::core::Operation{0x9B}, 1));
    EXPECT_EQ(live_blocks(), 0u);  // RIGHT$ released its operand
}

// A temporary has no other user, so assignment hands its block to the variable: the data address
// and the heap's used size stay the same.
TEST_F(StringOps, AssignAdoptsATemporaryWithoutACopy) {
    StringDescriptor a{};
    push_text("ABCDEFGH");
    const char* bytes = rt::lang::peek_string().data;
    const std::size_t used = string_heap().used();
    rt::str_assign(a);
    EXPECT_EQ(a.data, bytes);
    EXPECT_EQ(a.length, 8u);
    EXPECT_EQ(string_heap().used(), used);
    EXPECT_EQ(string_stack().depth(), 0u);
    expect_owned(a);
}

// Constants and variables keep their own bytes, so the target must get a copy. Sharing would break
// the rule of one owner for each block.
TEST_F(StringOps, AssignCopiesConstantsAndVariables) {
    StringDescriptor a{};
    StringDescriptor b{};
    rt::push_const(k_six);
    rt::str_assign(a);
    EXPECT_NE(a.data, k_six.data);
    rt::push_var(a);
    rt::str_assign(b);
    EXPECT_NE(b.data, a.data);
    EXPECT_EQ(text(b), "6");
    // The target comes first: a takes the value of b.
    rt::str_assign_var(a, b);
    EXPECT_NE(a.data, b.data);
    EXPECT_EQ(text(a), "6");
    expect_owned(a);
    expect_owned(b);
    EXPECT_EQ(live_blocks(), 2u);  // each assignment released the block it replaced
}

// prev$ = cur$, the calibration loop's copy: a variable that already owns a block of the
// length takes the bytes there; any other length gets a block of its own.
TEST_F(StringOps, VariableCopyOfTheSameLengthReusesTheBlock) {
    const struct {
        std::string before;
        std::string source;
    } cases[] = {
        {"4", "5"},
        {"09:05:03", "10:00:00"},
        {std::string(40, 'a'), std::string(40, 'b')},
        {"7", "12"},
        {"", "9"},
        {"345", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before + " <- " + c.source);
        StringDescriptor prev{};
        StringDescriptor cur{};
        push_text(c.before);
        rt::str_assign(prev);
        push_text(c.source);
        rt::str_assign(cur);
        // Both the address and the used size are noted, because a release followed by a new block
        // might change only one of them.
        const char* block = prev.data;
        const std::size_t used = string_heap().used();
        rt::str_assign_var(prev, cur);
        EXPECT_EQ(text(prev), c.source);
        EXPECT_EQ(text(cur), c.source);
        expect_owned(prev);
        expect_owned(cur);
        // Equal lengths must leave the block where it was and the heap no larger. For other
        // lengths it is enough that the two variables do not share bytes; with an empty source
        // there is no block to compare.
        if (!c.source.empty() && c.before.size() == c.source.size()) {
            EXPECT_EQ(prev.data, block);
            EXPECT_EQ(string_heap().used(), used);
        } else if (!c.source.empty()) {
            EXPECT_NE(prev.data, cur.data);
        }
        // Moves the blocks together, so a wrong owner or length in a header would show up in the
        // text read next.
        string_heap().compact();
        EXPECT_EQ(text(prev), c.source);
        EXPECT_EQ(live_blocks(), c.source.empty() ? 0u : 2u);
        // Empties both variables before they go out of scope. Their blocks would otherwise name
        // descriptors that no longer exist, and the next round would count them among its live
        // blocks.
        rt::push_empty();
        rt::str_assign(prev);
        rt::push_empty();
        rt::str_assign(cur);
    }
}

// An emptied variable keeps its kind but gives up its block and has a null data pointer.
TEST_F(StringOps, AssigningEmptyReleasesTheBlock) {
    StringDescriptor a{};
    push_text("x");
    rt::str_assign(a);
    rt::push_empty();
    rt::str_assign(a);
    EXPECT_EQ(a.kind, rt::string_kind::variable);
    EXPECT_EQ(a.length, 0u);
    EXPECT_EQ(a.data, nullptr);
    EXPECT_EQ(live_blocks(), 0u);
}

TEST_F(StringOps, SelfAssignmentKeepsTheValue) {
    // Fill the heap so that the copy has to compact, which slides the later block over the
    // bytes being copied.
    StringDescriptor a{};
    StringDescriptor filler{};
    StringDescriptor tail{};
    push_text(std::string(100, 'g'));
    rt::str_assign(filler);
    push_text(std::string(10000, 'a'));
    rt::str_assign(a);
    push_text(std::string(54000, 't'));
    rt::str_assign(tail);
    // Emptying filler leaves a gap among about 64000 bytes of text, which gives the compaction
    // something to close.
    rt::push_empty();
    rt::str_assign(filler);

    // The pushed value refers to the bytes of the variable that is about to be replaced, so they
    // must survive until the copy is complete, even if compaction moves them meanwhile.
    rt::push_var(a);
    rt::str_assign(a);
    EXPECT_EQ(text(a), std::string(10000, 'a'));
    expect_owned(a);
    rt::str_assign_var(a, a);
    EXPECT_EQ(text(a), std::string(10000, 'a'));
    expect_owned(a);
    EXPECT_EQ(text(tail), std::string(54000, 't'));
    expect_owned(tail);
    // The heap still has a single unit, so room for the copy was found inside it.
    EXPECT_EQ(string_heap().units(), 1u);
}

// Plain assignment refuses both fixed-length kinds with error 13. In the first case the operand
// has already been pushed, and its block must be released all the same.
TEST_F(StringOps, FixedLengthTargetsAreATypeMismatch) {
    StringDescriptor fixed{rt::string_kind::fixed, 0, nullptr};
    StringDescriptor element{rt::string_kind::fixed_element, 0, nullptr};
    StringDescriptor b{};
    expect_error(
        [&] {
            push_text("abc");
            rt::str_assign(fixed);
        },
        13, site(rt::core::Operation{0xC2}, 1));
    EXPECT_EQ(live_blocks(), 0u);
    expect_error([&] { rt::str_assign_var(element, b); }, 13, site(rt::core::Operation{0xC3}, 1));
}

// One temporary is left on the stack and one variable owns a block, so both sorts are present when
// everything is freed. The variable is not read afterwards, since its block went with the heap.
TEST_F(StringOps, ProgramEndFreesEverything) {
    StringDescriptor a{};
    push_text("left over");
    rt::push_const(k_six);
    rt::str_assign(a);
    rt::lang::release_strings();
    EXPECT_FALSE(string_heap().exists());
    EXPECT_FALSE(string_stack().allocated());
}

// Applies 30000 random operations to 300 variables and, in step, to a model made of std::string.
// The fixed seed makes a failure repeatable. i and j may be equal, so self-assignment is covered
// too.
TEST_F(StringOps, ManyAssignmentsKeepEveryVariableIntact) {
    std::mt19937 rng(98);
    // Sized once and not grown afterwards: block headers hold the addresses of these descriptors,
    // and a reallocation would leave them pointing at old memory.
    std::vector<StringDescriptor> vars(300);
    std::vector<std::string> model(vars.size());
    for (int round = 0; round < 30000; ++round) {
        const std::size_t i = rng() % vars.size();
        const std::size_t j = rng() % vars.size();
        switch (rng() % 5) {
            case 0: {  // A$ = expression
                // About one string in sixteen may reach 2999 bytes and the rest stay below 30, so
                // blocks of very different sizes are replaced. The bytes are arbitrary, zero
                // included.
                std::string s(rng() % (rng() % 16 == 0 ? 3000 : 30), '\0');
                for (char& c : s) c = static_cast<char>(rng());
                push_text(s);
                rt::str_assign(vars[i]);
                model[i] = s;
                break;
            }
            case 1:  // A$ = B$
                rt::str_assign_var(vars[i], vars[j]);
                model[i] = model[j];
                break;
            case 2: {  // A$ = RIGHT$(B$, n)
                const auto n = static_cast<std::int32_t>(rng() % 40);
                rt::push_var(vars[j]);
                rt::right_s(n);
                rt::str_assign(vars[i]);
                // The count is limited to the length, as RIGHT$ does: for 10 bytes and n = 3 the
                // model starts at 7, and for 5 bytes and n = 39 at 0.
                model[i] = model[j].substr(model[j].size() - std::min<std::size_t>(n, model[j].size()));
                break;
            }
            case 3: {  // A$ = SPACE$(n)
                const auto n = static_cast<std::int32_t>(rng() % 20);
                rt::space_s(n);
                rt::str_assign(vars[i]);
                model[i] = std::string(static_cast<std::size_t>(n), ' ');
                break;
            }
            default:  // IF A$ = B$
                rt::push_var(vars[i]);
                rt::push_var(vars[j]);
                EXPECT_EQ(rt::str_eq(), model[i] == model[j]);
                break;
        }
        // Comparing all variables is slow, so it is done once in 1000 rounds. It catches damage to
        // variables that the current operation did not touch.
        if (round % 1000 == 0) {
            for (std::size_t k = 0; k < vars.size(); ++k) {
                ASSERT_EQ(text(vars[k]), model[k]) << "variable " << k << " round " << round;
                expect_owned(vars[k]);
            }
        }
    }
    EXPECT_EQ(string_stack().depth(), 0u);
    for (std::size_t k = 0; k < vars.size(); ++k) {
        ASSERT_EQ(text(vars[k]), model[k]) << "variable " << k;
        expect_owned(vars[k]);
    }
}

}  // namespace

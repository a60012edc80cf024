/*
 * Tests a string heap that places blocks one after another, each a header followed by the string's
 * bytes, in an area counted in units. Releasing a string only turns its block into garbage; when a
 * new block does not fit, compaction slides the live blocks down and the area grows if that is not
 * enough. Blocks record the address of the descriptor that owns them, which is how a moved
 * string's variable is kept up to date. The fixture mirrors the expected text of every variable,
 * so the whole heap can be compared after any step.
 */
#include "lang/string_heap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/end_path.h"
#include "core/raise.h"
#include "core/run_context.h"

namespace {

using rt::lang::StringDescriptor;
using rt::lang::StringHeap;
namespace string_kind = rt::string_kind;

constexpr std::size_t unit = StringHeap::unit_size;
constexpr std::size_t header = StringHeap::header_size;

// Variables over a heap of their own, with the text each one should hold.
class StringHeapTest : public ::testing::Test {
protected:
    void SetUp() override { rt::core::reset_run_context(); }
    void TearDown() override { rt::core::reset_run_context(); }

    // var = text, as an assignment does it: the old block becomes garbage, the new one is owned.
    void assign(std::size_t var, const std::string& text) {
        StringDescriptor& v = m_vars[var];
        StringHeap::release(v);
        // Must come before the allocation, which may compact the heap: the variable no longer owns
        // a block then and should not keep a pointer into the old one.
        v = StringDescriptor{string_kind::variable, 0, nullptr};
        if (!text.empty()) {
            char* bytes = m_heap.allocate(static_cast<std::uint32_t>(text.size()), text.data());
            ASSERT_NE(bytes, nullptr);
            v.length = static_cast<std::uint32_t>(text.size());
            v.data = bytes;
            // Until an owner is set the new block counts as garbage, so this has to happen before
            // the next allocation or compaction. The address stored is that of the descriptor
            // itself, which must not move afterwards.
            StringHeap::set_owner(bytes, &v);
        }
        m_texts[var] = text;
    }

    void release(std::size_t var) {
        StringHeap::release(m_vars[var]);
        m_vars[var] = StringDescriptor{};
        m_texts[var].clear();
    }

    // Every variable points at a block it owns, holding its own text; the used mark is the
    // end of the last block.
    void expect_intact() {
        for (std::size_t i = 0; i < m_vars.size(); ++i) {
            const StringDescriptor& v = m_vars[i];
            ASSERT_EQ(v.length, m_texts[i].size()) << "variable " << i;
            if (v.length == 0) continue;
            ASSERT_GE(v.data, m_heap.base() + header);
            ASSERT_LE(v.data + v.length, m_heap.base() + m_heap.used());
            EXPECT_EQ(StringHeap::header_of(v.data).owner, &v) << "variable " << i;
            EXPECT_EQ(StringHeap::header_of(v.data).length, v.length);
            EXPECT_EQ(std::string(v.data, v.length), m_texts[i]) << "variable " << i;
        }
        // Adds up all blocks, garbage included. A gap or overlap in the chain would make the sum
        // differ from the used mark.
        std::size_t end = 0;
        m_heap.for_each_block(
            [&](const StringHeap::BlockHeader& h, const char*) { end += header + h.length; });
        EXPECT_EQ(end, m_heap.used());
        EXPECT_LE(m_heap.used(), m_heap.units() * unit);
    }

    // A block without an owner is garbage, so counting owners gives the strings still in use.
    std::size_t live_blocks() {
        std::size_t n = 0;
        m_heap.for_each_block(
            [&](const StringHeap::BlockHeader& h, const char*) { n += h.owner != nullptr; });
        return n;
    }

    StringHeap m_heap;
    // Sized once and never resized, because the heap's blocks hold pointers to these elements.
    std::vector<StringDescriptor> m_vars = std::vector<StringDescriptor>(400);
    std::vector<std::string> m_texts = std::vector<std::string>(400);
};

// Draws from all 256 byte values, zero included, so the heap has to go by lengths and not by
// terminators.
std::string text_of(std::mt19937& rng, std::size_t length) {
    std::string s(length, '\0');
    for (char& c : s) c = static_cast<char>(rng() & 0xFF);
    return s;
}

TEST_F(StringHeapTest, AllocationBumpsTheUsedMark) {
    assign(0, "ABCDEFGH");
    assign(1, "xyz");
    EXPECT_EQ(m_heap.units(), 1u);
    // Eight and three bytes make 11: blocks are packed without padding between them.
    EXPECT_EQ(m_heap.used(), 2 * header + 11);
    EXPECT_EQ(m_vars[1].data, m_vars[0].data + 8 + header);
    EXPECT_EQ(StringHeap::header_of(m_vars[0].data).frame_id, 0u);
    expect_intact();
}

// The text alone fills three units exactly, so its header pushes the first area to a fourth.
TEST_F(StringHeapTest, FirstBlockSizesTheArea) {
    assign(0, std::string(3 * unit, 'q'));
    EXPECT_EQ(m_heap.units(), 4u);
    expect_intact();
}

TEST_F(StringHeapTest, ManyStringsUnderPressureKeepTheirBytes) {
    // A fixed seed gives the same sequence of assignments and releases on every run, so a failing
    // round can be repeated.
    std::mt19937 rng(1234);
    std::uint32_t max_units = 0;
    for (int round = 0; round < 20000; ++round) {
        std::size_t var = rng() % m_vars.size();
        // Mostly short strings, now and then a long one that forces growth.
        std::size_t length = rng() % 8 == 0 ? rng() % 6000 : rng() % 40;
        if (rng() % 10 == 0) {
            release(var);
        } else {
            assign(var, text_of(rng, length));
        }
        max_units = std::max(max_units, m_heap.units());
        if (round % 997 == 0) expect_intact();
    }
    expect_intact();
    EXPECT_GT(max_units, 1u);

    // Dropping most strings lets a compaction shrink the area back.
    for (std::size_t i = 10; i < m_vars.size(); ++i) release(i);
    const std::uint32_t units_before = m_heap.units();
    const std::size_t free = m_heap.compact();
    EXPECT_EQ(free, m_heap.units() * unit - m_heap.used());
    // A compaction that keeps live blocks leaves just the units needed: 70000 used bytes would
    // give 1 + 1 = 2.
    EXPECT_EQ(m_heap.units(), (m_heap.used() >> 16) + 1);
    EXPECT_LE(m_heap.units(), units_before);
    std::size_t kept = 0;
    // Empty strings own no block and are left out of the count.
    for (std::size_t i = 0; i < 10; ++i) kept += !m_texts[i].empty();
    EXPECT_EQ(live_blocks(), kept);
    expect_intact();
}

// The strings are 1 to 6 bytes long. Releasing those of 1, 3 and 4 bytes leaves 2, 5 and 6, and
// the 2-byte one moves to the start of the area, its descriptor following.
TEST_F(StringHeapTest, CompactionSlidesLiveBlocksDown) {
    for (std::size_t i = 0; i < 6; ++i) assign(i, std::string(i + 1, static_cast<char>('a' + i)));
    release(0);
    release(2);
    release(3);
    const std::size_t free = m_heap.compact();
    EXPECT_EQ(live_blocks(), 3u);
    EXPECT_EQ(m_heap.used(), 3 * header + 2 + 5 + 6);
    EXPECT_EQ(free, unit - m_heap.used());
    EXPECT_EQ(m_vars[1].data, m_heap.base() + header);
    expect_intact();
}

TEST_F(StringHeapTest, GrowsWhenCompactionFreesTooLittle) {
    assign(0, std::string(40000, 'a'));
    assign(1, std::string(40000, 'b'));
    EXPECT_EQ(m_heap.units(), 2u);
    // Both earlier strings are live, so compaction gains nothing. The three texts need 180000
    // bytes plus headers, which takes three units of 65536.
    assign(2, std::string(100000, 'c'));
    EXPECT_EQ(m_heap.units(), 3u);
    expect_intact();
}

// Two blocks of 40000 bytes exceed one unit, but the first has no owner by the time the second is
// allocated, so dropping it makes room without growth.
TEST_F(StringHeapTest, CompactionReclaimsBeforeGrowing) {
    assign(0, std::string(40000, 'a'));
    assign(0, std::string(40000, 'b'));  // the first block is garbage now
    EXPECT_EQ(m_heap.units(), 1u);
    EXPECT_EQ(live_blocks(), 1u);
    expect_intact();
}

TEST_F(StringHeapTest, AllGarbageIsEmptiedWithoutShrinking) {
    for (std::size_t i = 0; i < 5; ++i) assign(i, std::string(50000, static_cast<char>('a' + i)));
    const std::uint32_t units = m_heap.units();
    ASSERT_GE(units, 3u);
    for (std::size_t i = 0; i < 5; ++i) release(i);
    // With nothing live, compaction empties the area and reports one free unit, although the area
    // keeps its full size.
    EXPECT_EQ(m_heap.compact(), unit);
    EXPECT_EQ(m_heap.used(), 0u);
    EXPECT_EQ(m_heap.units(), units);
}

TEST_F(StringHeapTest, CompactionWithoutAnAreaReportsOneUnit) {
    EXPECT_FALSE(m_heap.exists());
    EXPECT_EQ(m_heap.compact(), unit);
}

TEST_F(StringHeapTest, BytesInsideTheHeapSurviveTheMoveTheyCause) {
    // Copy a released string's bytes into a full heap: the compaction that makes room slides
    // the block after it down over those bytes.
    assign(0, std::string(100, 'g'));
    assign(1, std::string(10000, 'h'));
    assign(2, std::string(50000, 'i'));
    // Saved as a plain pointer because the release below clears the descriptor; the bytes
    // themselves stay in the garbage block.
    const char* source = m_vars[1].data;
    release(0);
    release(1);
    char* copy = m_heap.allocate(10000, source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(std::string(copy, 10000), std::string(10000, 'h'));
    expect_intact();
}

// 60000 live bytes plus 10000 new ones exceed the single unit allowed, and there is no garbage to
// reclaim. The failed request must leave the existing string untouched.
TEST_F(StringHeapTest, FailureToGrowIsError82) {
    m_heap.set_unit_limit(1);
    assign(0, std::string(60000, 'a'));
    const std::string bytes(10000, 'x');
    EXPECT_THROW(m_heap.allocate(10000, bytes.data()), rt::core::ProgramEnd);
    EXPECT_EQ(rt::core::context().errors.number, 82);
    EXPECT_EQ(rt::core::context().errors.site, rt::core::site(rt::core::Operation{0xC6}, 2));
    expect_intact();
}

// Here there is no area yet and the first block is already larger than the limit, so creation
// fails. This has its own error number and check, unlike a failure to grow.
TEST_F(StringHeapTest, FailureToCreateIsError7) {
    m_heap.set_unit_limit(1);
    EXPECT_THROW(m_heap.allocate(70000, std::string(70000, 'z').data()), rt::core::ProgramEnd);
    EXPECT_EQ(rt::core::context().errors.number, 7);
    EXPECT_EQ(rt::core::context().errors.site, rt::core::site(rt::core::Operation{0xC6}, 1));
    EXPECT_FALSE(m_heap.exists());
}

TEST_F(StringHeapTest, ReleaseLeavesConstantsAlone) {
    const char bytes[] = "constant";
    StringDescriptor constant{string_kind::constant, 8, bytes};
    // The array has no block header in front of it, so the release has to go by the descriptor's
    // kind.
    StringHeap::release(constant);  // must not touch the bytes before it
    EXPECT_STREQ(bytes, "constant");
}

}  // namespace

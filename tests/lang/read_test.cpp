/*
 * Runs READ and RESTORE over DATA records and checks the value stored, the DATA line reported and
 * the place of the DATA pointer. A test loads records with data_store_init, may move the pointer
 * with restore, then reads through typed targets that each take the next item, going on to the
 * next record when one is used up. The pointer, the DATA line and the error record are global, so
 * the fixture resets them around each test. Failing reads go through one helper, which also checks
 * that the pointer did not move. The last two tests run whole program bodies, where an error ends
 * the run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/end_path.h"
#include "core/raise.h"
#include "core/run_context.h"
#include "data.h"
#include "fixtures/game_data.h"
#include "host.h"
#include "lang/data_store.h"
#include "lang/lang_run.h"
#include "lang/string_ops.h"
#include "lang/string_stack.h"
#include "support/error_state.h"
#include "support/runtime_harness.h"

namespace {

using rt::ReadTarget;
using rt::ReadType;
using rt::core::site;
using rt::lang::data_store;
using rt::lang::ReadStatus;
using rt::lang::StringDescriptor;

constexpr std::uint16_t k_read_line = 330;  // the line of the READ statements below

// Fixture that starts each test with the game's DATA loaded and the current line at 330. Tests
// that need other records call data_store_init again, which replaces the records and puts the
// pointer at the first one.
class Read : public ::testing::Test {
protected:
    // The reset comes first because it also drops the DATA and sets the line to 0; done last, it
    // would undo the two calls below it.
    void SetUp() override {
        rt::core::reset_run_context();
        rt::data_store_init(test_fixtures::k_game_data);
        rt::line(k_read_line);
    }
    // No DATA, no strings, line 0 again.
    void TearDown() override { rt::core::reset_run_context(); }

    // Starts from -1, so that a READ that stored nothing does not pass for one that read 0.
    static float read_number() {
        float v = -1;
        rt::read(v);
        return v;
    }

    // Copies the bytes out before the descriptor is released, since they belong to the string
    // block. An empty result is built apart because its data pointer may be null.
    static std::string read_text() {
        StringDescriptor v{};
        rt::read_string(v);
        std::string text = v.length == 0 ? std::string() : std::string(v.data, v.length);
        rt::lang::release(v);
        return text;
    }

    // Runs a READ that must raise `number` for `status`, reported at `line`, and leave the DATA
    // pointer and the DATA line as they were.
    static void expect_error(const std::function<void()>& op, ReadStatus status, std::uint16_t line) {
        const char* pointer = data_store().pointer();
        const std::uint16_t data_line = data_store().data_line();
        test_support::clear_error();
        EXPECT_THROW(op(), rt::core::ProgramEnd);
        EXPECT_EQ(rt::core::context().errors.number,
                  static_cast<std::uint16_t>(rt::lang::error_number(status)));
        // The site combines the READ operation with a check number taken from the status, so two
        // failures that share an error number can still be told apart.
        EXPECT_EQ(rt::core::context().errors.site,
                  site(rt::core::Operation{0x88}, rt::lang::read_check(status)));
        EXPECT_EQ(rt::core::context().errors.line, line);
        EXPECT_EQ(data_store().pointer(), pointer);
        EXPECT_EQ(data_store().data_line(), data_line);
        test_support::clear_error();
        rt::line(k_read_line);
    }
};

TEST_F(Read, GameDataFromARestoredLine) {
    struct Case {
        std::uint16_t restore_line;
        int nth;  // 1-based READ after the RESTORE
        float value;
        std::uint16_t data_line;
    };
    const Case cases[] = {
        {230, 1, 1471, 230},  {230, 4, 1726, 230},  {233, 1, 1531, 233},  {233, 15, 2011, 233},
        {233, 16, 1786, 234}, {233, 44, 2014, 235}, {257, 44, 2046, 259}, {257, 45, 0, 259},
        {245, 44, 1406, 247}, {254, 45, 1, 256},    {242, 44, 2047, 244}, {229, 1, 1471, 230},
    };
    for (const Case& c : cases) {
        rt::restore(c.restore_line);
        float v = -1;
        // Only the last value is kept; the earlier reads are there to move the pointer.
        for (int i = 0; i < c.nth; ++i) v = read_number();
        EXPECT_EQ(v, c.value) << "RESTORE " << c.restore_line << ", READ " << c.nth;
        EXPECT_EQ(data_store().data_line(), c.data_line)
            << "RESTORE " << c.restore_line << ", READ " << c.nth;
    }
}

TEST_F(Read, PointerStartsAtTheFirstRecord) {
    EXPECT_EQ(data_store().pointer(), data_store().first_record());
    EXPECT_EQ(read_number(), 1471);
    EXPECT_EQ(read_number(), 1726);
}

TEST_F(Read, LastMazeEndsOnTheEndMarker) {
    const float maze10[45] = {1535, 1407, 1535, 1407, 0,   1280, 1493, 1370, 5,  1088, 1397, 1374,
                              1397, 1280, 1397, 1406, 257, 1024, 1405, 1370, 1,  1344, 1397, 1370,
                              1,    1048, 1877, 1370, 69,  1280, 1877, 1375, 17, 0,    1365, 1886,
                              1285, 1792, 1397, 1918, 1,   0,    2045, 2046, 0};
    rt::restore(257);
    for (float expected : maze10) EXPECT_EQ(read_number(), expected);
    expect_error([] { read_number(); }, ReadStatus::out_of_data, k_read_line);
}

TEST_F(Read, RestoreFindsTheNextDataLine) {
    const rt::DataLine data[] = {{100, "1"}, {200, "2"}};
    rt::data_store_init(data);
    rt::restore(150);
    EXPECT_EQ(read_number(), 2);
    rt::restore();
    EXPECT_EQ(read_number(), 1);
    rt::restore(201);  // past the last DATA line
    expect_error([] { read_number(); }, ReadStatus::out_of_data, k_read_line);
}

// With no records at all the pointer is null and RESTORE still does nothing harmful; READ then
// reports no_data, a status apart from out_of_data.
TEST_F(Read, WithoutDataRaisesError4) {
    rt::data_store_init({});
    EXPECT_EQ(data_store().pointer(), nullptr);
    rt::restore(100);
    expect_error([] { read_number(); }, ReadStatus::no_data, k_read_line);
}

// One READ of the first item of a one-line DATA statement at line 100.
TEST_F(Read, ItemTable) {
    struct Case {
        std::string text;
        ReadType type;
        double number;  // numeric targets
        std::string string;
        ReadStatus status;
    };
    // Far more hexadecimal digits than a number can hold, to reach bad_radix.
    const std::string many_f = "&H" + std::string(300, 'F');
    // Neighbouring rows mark the limits of a rule. A leading tab passes but a trailing one does
    // not. "5:" is accepted, while "5: " fails because something follows the colon. 2.5 rounds to
    // 2 for an int16, whereas 32767.5 would round to 32768 and does not fit. 1E39 is a valid
    // double that is too large for a single, so it gives does_not_fit, but 1D400 is beyond a
    // double and gives bad_number. Trailing blanks are dropped around numbers yet kept in an
    // unquoted string.
    const Case cases[] = {
        {"1471, 1726", ReadType::single, 1471, "", ReadStatus::ok},
        {"1 2", ReadType::single, 12, "", ReadStatus::ok},  // blanks inside a number pass
        {"  7  , 8", ReadType::single, 7, "", ReadStatus::ok},
        {"\t7", ReadType::single, 7, "", ReadStatus::ok},
        {"\"12\"", ReadType::single, 12, "", ReadStatus::ok},  // a quoted number
        {" \" 1 2 \"  , 5", ReadType::single, 12, "", ReadStatus::ok},
        {"-3.5", ReadType::single, -3.5, "", ReadStatus::ok},
        {"12#", ReadType::single, 12, "", ReadStatus::ok},
        {"12# ", ReadType::single, 12, "", ReadStatus::ok},
        {"1E5", ReadType::single, 100000, "", ReadStatus::ok},
        {"&H1F", ReadType::single, 31, "", ReadStatus::ok},
        {"&o17", ReadType::single, 15, "", ReadStatus::ok},
        {"&", ReadType::single, 0, "", ReadStatus::ok},
        {"5:", ReadType::single, 5, "", ReadStatus::ok},  // a colon that ends the record
        {"0.1", ReadType::double_precision, 0.1, "", ReadStatus::ok},
        {"2.5", ReadType::int16, 2, "", ReadStatus::ok},  // ties to even
        {"-32768", ReadType::int16, -32768, "", ReadStatus::ok},
        {"100000", ReadType::int32, 100000, "", ReadStatus::ok},
        {"255", ReadType::byte, 255, "", ReadStatus::ok},
        {"   , 5", ReadType::single, 0, "", ReadStatus::empty_item},  // blanks only
        {"", ReadType::single, 0, "", ReadStatus::empty_item},
        {"\"\"", ReadType::single, 0, "", ReadStatus::empty_item},
        {"12x", ReadType::single, 0, "", ReadStatus::bad_number},
        {"12 x", ReadType::single, 0, "", ReadStatus::bad_number},
        {"7\t", ReadType::single, 0, "", ReadStatus::bad_number},  // tabs are not passed over
        {"1 E5", ReadType::single, 0, "", ReadStatus::bad_number},
        {"12!", ReadType::single, 0, "", ReadStatus::bad_number},
        {"12##", ReadType::single, 0, "", ReadStatus::bad_number},
        {"\"1,2\"", ReadType::single, 0, "", ReadStatus::bad_number},
        {"x", ReadType::single, 0, "", ReadStatus::bad_number},
        {"1D400", ReadType::single, 0, "", ReadStatus::bad_number},  // beyond the double range
        {"1E-600", ReadType::single, 0, "", ReadStatus::bad_number},
        {"111111d1  11 1119777777777777777.777  \"", ReadType::single, 0, "", ReadStatus::bad_number},
        {many_f, ReadType::single, 0, "", ReadStatus::bad_radix},
        {"\"12\"x", ReadType::single, 0, "", ReadStatus::after_quote},
        {"5: ", ReadType::single, 0, "", ReadStatus::colon},
        {"5:6", ReadType::single, 0, "", ReadStatus::colon},
        {"1E39", ReadType::single, 0, "", ReadStatus::does_not_fit},
        {"1D300", ReadType::single, 0, "", ReadStatus::does_not_fit},
        {"32767.5", ReadType::int16, 0, "", ReadStatus::does_not_fit},
        {"2147483648", ReadType::int32, 0, "", ReadStatus::does_not_fit},
        {"256", ReadType::byte, 0, "", ReadStatus::does_not_fit},
        {"-1", ReadType::byte, 0, "", ReadStatus::does_not_fit},
        {"1", static_cast<ReadType>(5), 0, "", ReadStatus::target_type},
        {"1471, 1726", ReadType::string, 0, "1471", ReadStatus::ok},
        {"\"1471, 1726\"", ReadType::string, 0, "1471, 1726", ReadStatus::ok},  // a quoted item
        {"abc  , d", ReadType::string, 0, "abc  ", ReadStatus::ok},             // trailing blanks kept
        {"  abc", ReadType::string, 0, "abc", ReadStatus::ok},
        {"\"abc", ReadType::string, 0, "abc", ReadStatus::ok},  // no closing quote: to the end
        {"\" a \"  , b", ReadType::string, 0, " a ", ReadStatus::ok},
        {"a:", ReadType::string, 0, "a", ReadStatus::ok},
        {", b", ReadType::string, 0, "", ReadStatus::ok},
        {"a:b", ReadType::string, 0, "", ReadStatus::colon},
        {"\"a\"b", ReadType::string, 0, "", ReadStatus::after_quote},
        {"\"a\"\t", ReadType::string, 0, "", ReadStatus::after_quote},
    };
    for (const Case& c : cases) {
        // The record points at the case's own characters, which stay alive for the whole loop.
        const rt::DataLine data[] = {{100, c.text.c_str()}};
        rt::data_store_init(data);
        double d = -1;
        float f = -1;
        std::int32_t i32 = -1;
        std::int16_t i16 = -1;
        std::uint8_t b = 0;
        StringDescriptor s{};
        void* address = nullptr;
        // The target carries an untyped address, so it must be matched to the type by hand. The
        // default branch serves strings and also the row with type 5, which READ must refuse.
        switch (c.type) {
            case ReadType::int16:
                address = &i16;
                break;
            case ReadType::int32:
                address = &i32;
                break;
            case ReadType::single:
                address = &f;
                break;
            case ReadType::double_precision:
                address = &d;
                break;
            case ReadType::byte:
                address = &b;
                break;
            default:
                address = &s;
                break;
        }
        const ReadTarget target{address, c.type};
        if (c.status != ReadStatus::ok) {
            SCOPED_TRACE('"' + c.text + '"');
            const std::uint16_t line = rt::lang::reported_at_data_line(c.status) ? 100 : k_read_line;
            expect_error([&] { rt::read({&target, 1}); }, c.status, line);
            continue;
        }
        rt::read({&target, 1});
        switch (c.type) {
            case ReadType::int16:
                EXPECT_EQ(i16, c.number) << '"' << c.text << '"';
                break;
            case ReadType::int32:
                EXPECT_EQ(i32, c.number) << '"' << c.text << '"';
                break;
            case ReadType::single:
                // The expected double is rounded to float too, so both sides have gone through the
                // same narrowing.
                EXPECT_EQ(f, static_cast<float>(c.number)) << '"' << c.text << '"';
                break;
            case ReadType::double_precision:
                EXPECT_EQ(d, c.number) << '"' << c.text << '"';
                break;
            case ReadType::byte:
                EXPECT_EQ(b, c.number) << '"' << c.text << '"';
                break;
            default:
                EXPECT_EQ(s.length == 0 ? std::string() : std::string(s.data, s.length), c.string)
                    << '"' << c.text << '"';
                // The string is given back before s goes out of scope at the end of this round.
                rt::lang::release(s);
                break;
        }
        EXPECT_EQ(data_store().data_line(), 100);
    }
}

TEST_F(Read, StringItemsOfAGameLine) {
    EXPECT_EQ(read_text(), "1471");
    EXPECT_EQ(read_text(), "1726");  // without the leading blank
    // A string target receives its value without leaving an entry on the string stack.
    EXPECT_EQ(rt::lang::string_stack().depth(), 0u);
}

TEST_F(Read, SeveralTargetsCrossARecordBoundary) {
    const rt::DataLine data[] = {{100, "1, 2"}, {110, "\"three\""}, {120, "4"}};
    rt::data_store_init(data);
    float a = 0, b = 0, d = 0;
    StringDescriptor c{};
    const ReadTarget targets[] = {
        {&a, ReadType::single}, {&b, ReadType::single}, {&c, ReadType::string}, {&d, ReadType::single}};
    rt::read(targets);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(std::string(c.data, c.length), "three");
    EXPECT_EQ(d, 4);
    EXPECT_EQ(data_store().data_line(), 120);
    rt::lang::release(c);
    expect_error([] { read_number(); }, ReadStatus::out_of_data, k_read_line);
}

TEST_F(Read, PointerStaysWhereItWasAfterAnError) {
    const rt::DataLine data[] = {{100, "1, 2"}, {110, "x, 3"}};
    rt::data_store_init(data);
    EXPECT_EQ(read_number(), 1);
    // The second target fails in the next record: the first target's item is not used up.
    float a = 0, b = 0;
    const ReadTarget targets[] = {{&a, ReadType::single}, {&b, ReadType::single}};
    expect_error([&] { rt::read(targets); }, ReadStatus::bad_number, 110);
    EXPECT_EQ(data_store().data_line(), 100);
    EXPECT_EQ(read_number(), 2);
}

// A field target has no address in its ReadTarget: its descriptor is pushed on the string stack
// beforehand and READ takes it from there. The bytes are written in place over the full five
// characters, so "ab" gains three blanks and "abcdefg" loses its last two letters.
TEST_F(Read, FixedFieldIsCutOrPadded) {
    const rt::DataLine data[] = {{100, "ab, abcdefg"}};
    rt::data_store_init(data);
    char bytes[5];
    StringDescriptor field{rt::string_kind::field, sizeof bytes, bytes};
    const ReadTarget target{nullptr, ReadType::field};
    rt::lang::push_string(field);
    rt::read({&target, 1});
    EXPECT_EQ(std::string(bytes, sizeof bytes), "ab   ");
    // The first READ used up the pushed descriptor, so it is pushed again for the second.
    rt::lang::push_string(field);
    rt::read({&target, 1});
    EXPECT_EQ(std::string(bytes, sizeof bytes), "abcde");
    EXPECT_EQ(rt::lang::string_stack().depth(), 0u);
}

TEST_F(Read, ErrorInARunIsReportedAtTheDataLine) {
    // A program body whose DATA holds a bad item: the raise ends the run at the DATA line.
    test_support::RuntimeHarness h;
    float v = 0;
    h.run([&] {
        // Static storage keeps the records alive after the body has been left by the raise.
        static constexpr rt::DataLine data[] = {{500, "1, 2x"}};
        rt::data_store_init(data);
        rt::line(10);
        rt::statement();
        rt::read(v);
        rt::statement();
        rt::read(v);
        rt::line(20);
    });
    EXPECT_EQ(v, 1);
    EXPECT_EQ(rt::core::context().errors.number, 13);
    EXPECT_EQ(rt::core::context().errors.line, 500);
}

TEST_F(Read, GameMazeReadInARunThenOutOfData) {
    test_support::RuntimeHarness h;
    int reads = 0;
    h.run([&] {
        rt::data_store_init(test_fixtures::k_game_data);
        rt::line(330);
        rt::statement();
        rt::restore(257);
        float scratch = 0;
        // The loop has no exit of its own; the 46th READ raises and ends the run. The counter is
        // raised after the READ, so it counts only those that succeeded, 45.
        for (;;) {
            rt::statement();
            rt::read(scratch);
            ++reads;
        }
    });
    EXPECT_EQ(reads, 45);
    EXPECT_EQ(rt::core::context().errors.number, 4);
    EXPECT_EQ(rt::core::context().errors.line, 330);
}

}  // namespace

// One process, several runs: after the reset between two runs the second sees what it would
// see in a process of its own, in every layer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/end_path.h"
#include "core/run_context.h"
#include "data.h"
#include "embed.h"
#include "host.h"
#include "host/key_queue.h"
#include "host/keyboard_timing.h"
#include "host/settings.h"
#include "host_test_support.h"
#include "lang.h"
#include "print_using.h"
#include "screen.h"
#include "screen/screen_run.h"
#include "support/runtime_harness.h"
#include "support/string_fixture.h"

namespace {

using test_support::pop_text;
using test_support::RuntimeHarness;

constexpr rt::StringDescriptor k_format = rt::string_constant("<##>[##]");
constexpr rt::StringDescriptor k_word = rt::string_constant("word");
constexpr rt::DataLine k_data[] = {{100, "11, 22, 33"}, {110, "44"}};

std::string first_row() {
    const std::optional<rt::embed::ScreenCapture> c = rt::embed::capture_screen();
    return c ? c->text.substr(0, c->text.find('\n')) : std::string("(no screen)");
}

// A program that leaves something behind in every layer: it reads part of its DATA, draws
// from RND, polls the empty key queue 999 times, gives F1 a string, changes its option table,
// names the main window for PRINT and ends in the middle of a PRINT USING.
void leave_everything_behind() {
    rt::data_store_init(k_data);
    float v = 0;
    rt::read(v);
    rt::read(v);
    for (int i = 0; i < 5; ++i) rt::rnd(1.0);
    rt::randomize(7);
    for (int i = 0; i < 999; ++i) {
        rt::host::inkey(0);
        pop_text();
    }
    std::memcpy(rt::host::function_key_strings()[0], "RUN\r", 4);
    rt::host::options()[static_cast<std::size_t>(rt::host::Setting::pump_interval)] = 3;
    rt::print_start(0);
    rt::push_const(k_format);
    rt::print_using_start(0);
    rt::print_using_number(12, rt::separator_semicolon);
    rt::end(0);
}

// What a program sees of the state it starts in, one line per observation. Each probe is a run
// of its own, as some end with an error.
std::vector<std::string> probe() {
    std::vector<std::string> seen;
    char line[160];
    {
        RuntimeHarness h;
        const auto& before = rt::host::options();
        std::snprintf(line, sizeof line, "options before start-up %u %u %u %u", before[0], before[1],
                      before[2], before[3]);
        seen.emplace_back(line);
        h.run([&] {
            std::snprintf(line, sizeof line, "settings %u %u %u %u",
                          rt::host::setting(rt::host::Setting::pump_interval),
                          rt::host::setting(rt::host::Setting::start_hidden),
                          rt::host::setting(rt::host::Setting::vertical_axis_up),
                          rt::host::setting(rt::host::Setting::no_backing_bitmap));
            seen.emplace_back(line);
            const float a = rt::rnd(1.0), b = rt::rnd(1.0), c = rt::rnd(0.0);
            std::snprintf(line, sizeof line, "RND %a %a %a", a, b, c);
            seen.emplace_back(line);
            // Empty reads of INKEY$ before the first one that waits for input.
            const std::uint64_t start = h.backend().now_us();
            int reads = 0;
            while (h.backend().now_us() == start && reads < 2000) {
                rt::host::inkey(0);
                pop_text();
                ++reads;
            }
            seen.push_back("INKEY$ waits at empty read " + std::to_string(reads));
            rt::host::KeyQueue& q = *host_test::host_record().key_queue;
            for (int key = 0; key < 12; ++key) rt::host::put_function_key(q, key);
            seen.push_back("F1..F12 queue " + std::to_string(q.count()) + " codes");
        });
    }
    {
        // A program without DATA that reads.
        RuntimeHarness h;
        float v = -1;
        h.run([&] { rt::read(v); });
        std::snprintf(line, sizeof line, "READ %g error %u", static_cast<double>(v),
                      rt::core::context().errors.number);
        seen.emplace_back(line);
    }
    {
        // PRINT items without a PRINT start: no target named.
        RuntimeHarness h;
        std::string shown = "-";
        h.run([&] {
            rt::push_const(k_word);
            rt::print_item(rt::separator_semicolon);
            shown = first_row();
        });
        seen.push_back("PRINT item '" + shown + "' error " +
                       std::to_string(rt::core::context().errors.number));
    }
    {
        // A PRINT USING item without a format.
        RuntimeHarness h;
        std::string shown = "-";
        h.run([&] {
            rt::print_using_number(5, rt::separator_semicolon);
            shown = first_row();
        });
        seen.push_back("PRINT USING item '" + shown + "' error " +
                       std::to_string(rt::core::context().errors.number));
    }
    return seen;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + '\n';
    return s;
}

TEST(RunReset, ASecondProgramStartsAsInAProcessOfItsOwn) {
    // Under ctest each test has a process of its own, so the first probe is a fresh process's;
    // what such a process is known to see is checked too.
    const std::vector<std::string> fresh = probe();
    ASSERT_EQ(fresh.size(), 8u) << joined(fresh);
    EXPECT_EQ(fresh[0], "options before start-up 10 0 0 0");
    EXPECT_EQ(fresh[1], "settings 10 0 0 0");
    // The generator's first two values from seed 204; RND(0) repeats the last.
    char rnd_line[160];
    std::snprintf(rnd_line, sizeof rnd_line, "RND %a %a %a", 620765.0f / 8388608.0f, 7771819.0f / 8388608.0f,
                  7771819.0f / 8388608.0f);
    EXPECT_EQ(fresh[2], rnd_line);
    EXPECT_EQ(fresh[3], "INKEY$ waits at empty read " + std::to_string(rt::host::idle_reads_before_wait + 1));
    EXPECT_EQ(fresh[4], "F1..F12 queue 0 codes");
    EXPECT_EQ(fresh[5], "READ -1 error 4");

    {
        RuntimeHarness h;
        h.run(&leave_everything_behind);
    }
    EXPECT_EQ(joined(probe()), joined(fresh));

    // Without the harness between them: the runtime's own reset, and the same statements twice.
    {
        RuntimeHarness h;
        h.run(&leave_everything_behind);
        rt::embed::reset_runtime();
        h.run(&leave_everything_behind);
    }
    EXPECT_EQ(joined(probe()), joined(fresh));
}

// The parts are reset in the process without a window system too, as the language tests use
// them, by the core's one reset.
TEST(RunReset, TheCoreResetReachesEveryLayer) {
    {
        RuntimeHarness h;
        h.run([] {
            rt::data_store_init(k_data);
            rt::rnd(1.0);
            rt::push_const(k_format);
            rt::print_using_start(0);
            rt::host::options()[0] = 1;
            std::memcpy(rt::host::function_key_strings()[11], "X", 1);
        });
    }
    rt::core::reset_run_context();
    float v = -1;
    EXPECT_THROW(rt::read(v), rt::core::ProgramEnd);
    EXPECT_EQ(rt::core::context().errors.number, 4);
    rt::core::reset_run_context();
    EXPECT_EQ(rt::rnd(1.0), 620765.0f / 8388608.0f);  // the generator's first value from seed 204
    EXPECT_EQ(rt::screen::detail::screen_run.print_using.copy, nullptr);
    EXPECT_EQ(rt::host::options(), rt::host::built_in_settings);
    EXPECT_EQ(rt::host::function_key_strings()[11][0], 0);
    EXPECT_EQ(rt::host::idle_state().empty_reads, 0u);
}

}  // namespace

/*
 * Drives the status panel, the move prompt and the miss and clear steps inside a headless runtime,
 * then checks text cells, pixels, game state and virtual time. Each body given to h.run sets up
 * the program data first and only then changes state(). The timed AwaitMove cases go through
 * run_prompt, whose phase observer waits for the prompt, copies the text rows and schedules the
 * keys from that moment. Screen texts are compared as Shift-JIS bytes, where a full-width
 * character takes two bytes and two columns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arrays.h"
#include "game/game_state.h"
#include "game/statements.h"
#include "game/status.h"
#include "game/texts.h"
#include "game_test_support.h"
#include "host.h"
#include "lang.h"
#include "screen.h"
#include "support/runtime_harness.h"

namespace {

using game_test::text_at;
using ptpn98::MovePrompt;
using ptpn98::Next;
using ptpn98::state;
using test_support::RuntimeHarness;

const std::string k_ball = "\x81\x9C";

// Both corners are inclusive and the scan stops at the first match. Callers pass the game's colour
// numbers; graphics_colour turns them into what the bitmap holds.
bool any_pixel_of(int colour, int x0, int y0, int x1, int y1) {
    const platform::Surface& b = RuntimeHarness::bitmap();
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (b.pixel(x, y) == game_test::graphics_colour(colour)) return true;
    return false;
}

TEST(StatusPanel, ShowsTheTitleRoundAndLives) {
    RuntimeHarness h;
    h.run([] {
        game_test::set_up_program_data();
        state().round_no = 7;
        state().lives = 12;
        rt::gosub(&ptpn98::draw_status_panel);
        EXPECT_EQ(text_at(55, 4, 14), "\x82\x71\x82\x6E\x82\x74\x82\x6D\x82\x63   7");  // ＲＯＵＮＤ   7
        EXPECT_EQ(text_at(55, 7, 14), "\x82\x6B\x82\x68\x82\x65\x82\x64    12");        // ＬＩＦＥ    12
        // Column 68 is the last of the 14 read from column 55, so these two checks look at the
        // last digit of each number: the 7 of the round and the 2 of the lives.
        EXPECT_EQ(RuntimeHarness::grid().colour(68, 4), 6);
        EXPECT_EQ(RuntimeHarness::grid().colour(68, 7), 5);
        EXPECT_TRUE(any_pixel_of(5, 430, 10, 620, 46)) << "the short title";
    });
}

// Runs the move prompt with the allowance, pressing `keys` (at their offsets from the moment
// the prompt is up); gives where it went and the virtual time it took from the prompt.
struct PromptRun {
    Next next = Next::fall;
    std::string key;
    std::uint64_t up_us = 0;
    std::uint64_t end_us = 0;
    std::vector<std::string> rows_at_up;
};

PromptRun run_prompt(int allowance, const std::vector<std::pair<std::string, std::uint64_t>>& keys,
                     int start_ms = 0) {
    platform::headless::Options options;
    // Sets where within a clock second the run starts, which matters because the prompt's timer
    // follows changes of the second.
    options.start_time.millisecond = start_ms;
    RuntimeHarness h(options);
    PromptRun out;
    // Must be set before h.run, as the prompt goes up and down inside it. Calls without the prompt
    // are skipped. Each call with it up appends 24 rows, so the size check of 24 in the drawing
    // test also shows that it was called just once.
    ptpn98::set_phase_observer([&](ptpn98::Phase) {
        if (!state().move_prompt_up) return;
        out.up_us = h.backend().now_us();
        for (int r = 0; r < 24; ++r) out.rows_at_up.push_back(game_test::text_row(r));
        for (const auto& [name, offset] : keys) h.backend().press_key(name, out.up_us + offset);
    });
    h.run([&] {
        game_test::set_up_program_data();
        state().time_allowance = static_cast<float>(allowance);
        out.next = ptpn98::await_move();
        out.end_us = h.backend().now_us();
        out.key = game_test::key_text();
        EXPECT_FALSE(state().move_prompt_up);
    });
    // The observer holds references to h and out, both locals, so it must be gone before this
    // function returns.
    ptpn98::set_phase_observer(nullptr);
    return out;
}

TEST(AwaitMove, DrawsThePromptTheTimeBallsAndTheCounter) {
    // The two ends of the range: all ten balls with a two-digit counter, and a single ball with a
    // padded one.
    for (const int allowance : {10, 1}) {
        const PromptRun r = run_prompt(allowance, {{"6", 0}});
        ASSERT_EQ(r.rows_at_up.size(), 24u);
        for (int j = 1; j <= 10; ++j) {
            // Ball j stands on row 2j + 2, so balls 1 to 10 take the even rows 4 to 22, in columns
            // 76 and 77. The length check must come first: substr throws when it starts past the
            // end of a short row.
            const std::string row = r.rows_at_up[2 * j + 2];
            const bool ball = row.size() >= 78 && row.substr(76, 2) == k_ball;
            EXPECT_EQ(ball, j <= allowance) << "allowance " << allowance << " row " << 2 * j + 2;
        }
        // The labels stand on odd rows, where no ball is drawn, so the rest of the row holds the
        // label alone.
        EXPECT_EQ(r.rows_at_up[11].substr(55),
                  std::string("\x82\x73\x82\x68\x82\x6C\x82\x64    ") + (allowance == 10 ? "10" : " 1"));
        EXPECT_EQ(r.rows_at_up[15].substr(54), "\x89\x45\x89\xF1\x93\x5D or \x8D\xB6\x89\xF1\x93\x5D");
        EXPECT_EQ(r.rows_at_up[17].substr(55), "Hit 4 or 6 Key");
    }
}

TEST(AwaitMove, TakesEachTurnKeyAndSwallowsOthers) {
    const struct {
        const char* name;
        const char* key;
    } turn_keys[] = {{"1", "1"}, {"3", "3"}, {"4", "4"},        {"6", "6"},
                     {"7", "7"}, {"9", "9"}, {"Right", "\x1c"}, {"Left", "\x1d"}};
    for (const auto& k : turn_keys) {
        // The other keys come 1, 2 and 3 ms after the prompt and the turn key at 300 ms. Ending
        // before 400 ms shows that the turn key ended the wait, not the 3 s allowance.
        const PromptRun r = run_prompt(3, {{"5", 1000}, {"a", 2000}, {"Up", 3000}, {k.name, 300'000}});
        EXPECT_EQ(r.next, Next::rotate) << k.name;
        EXPECT_EQ(r.key, k.key) << k.name;
        EXPECT_LT(r.end_us - r.up_us, 400'000u) << k.name;
    }
}

TEST(AwaitMove, TimesOutAfterTheAllowanceAndUnderASecondMore) {
    for (const int allowance : {1, 3, 10})
        for (const int start_ms : {0, 400, 999}) {
            // The first change of the clock's second only arms the timer, so the wait is the
            // allowance plus the rest of the second in which the prompt went up. Allowance 3 from
            // ms 400 takes about 0.6 + 3 = 3.6 s.
            const PromptRun r = run_prompt(allowance, {}, start_ms);
            EXPECT_EQ(r.next, Next::miss_time_out);
            const std::uint64_t took = r.end_us - r.up_us;
            EXPECT_GE(took, allowance * 1'000'000u) << allowance << " from ms " << start_ms;
            // Plus the pass that sees the last change, when the prompt went up right at a change.
            EXPECT_LE(took, (allowance + 1) * 1'000'000u + 5'000) << allowance << " from ms " << start_ms;
        }
}

TEST(AwaitMove, OtherKeysNeitherStopNorResetTheTimer) {
    const PromptRun quiet = run_prompt(2, {});
    const PromptRun busy =
        run_prompt(2, {{"5", 100'000}, {"Enter", 900'000}, {"y", 1'500'000}, {"8", 2'100'000}});
    EXPECT_EQ(busy.next, Next::miss_time_out);
    // Whole seconds are compared, as the exact microsecond may shift with the passes that read the
    // keys. Two keys come before the arming change at 1 s and two after it, and both runs must
    // still end in the same second.
    EXPECT_EQ(busy.end_us / 1'000'000, quiet.end_us / 1'000'000);
}

TEST(AwaitMove, AKeyReadInThePassThatReachesZeroIsLost) {
    // Allowance 1, prompt up at 12:00:00.000 + a little: the change at 1 s arms the timer and
    // the change at 2 s takes the last second.
    const PromptRun probe = run_prompt(1, {});
    ASSERT_EQ(probe.end_us / 1'000'000, 2u);
    // Offsets count from the prompt, so taking up_us away turns them into clock times: 2.000 s,
    // just as the last second goes, and below 1.990 s, 10 ms earlier. The probe's up_us holds for
    // these runs because they start the same way.
    const PromptRun late = run_prompt(1, {{"6", 2'000'000 - probe.up_us}});
    EXPECT_EQ(late.next, Next::miss_time_out);
    const PromptRun early = run_prompt(1, {{"6", 1'990'000 - probe.up_us}});
    EXPECT_EQ(early.next, Next::rotate);
}

TEST(AwaitMove, ATimeOutLeavesTheTimeLineAtZeroAndNoTimeBalls) {
    RuntimeHarness h;
    h.run([] {
        game_test::set_up_program_data();
        state().time_allowance = 2;
        EXPECT_EQ(ptpn98::await_move(), Next::miss_time_out);
        EXPECT_EQ(text_at(55, 11, 14), "\x82\x73\x82\x68\x82\x6C\x82\x64     0");
        for (int j = 1; j <= 10; ++j) EXPECT_EQ(text_at(76, 2 * j + 2, 2), "  ");
        EXPECT_EQ(state().time_left, 0);
    });
}

TEST(BlankMovePrompt, BlanksThePromptTheTimeLineAndAllTenBallRows) {
    RuntimeHarness h;
    h.run([] {
        game_test::set_up_program_data();
        // Fills the area with # so that the checks show which cells were blanked and that their
        // neighbours were left alone.
        for (int row = 0; row < 24; ++row) {
            ptpn98::locate(50, row);
            ptpn98::print(rt::string_constant("#############################"));  // to column 78
        }
        ptpn98::blank_move_prompt();
        // Blanked columns per row: 55 to 68 for the key hint, 55 to 69 for the time line, 54 to 69
        // for the turn hint, and 76 to 77 for the balls.
        EXPECT_EQ(text_at(55, 17, 15), std::string(14, ' ') + "#");
        EXPECT_EQ(text_at(54, 11, 17), "#" + std::string(15, ' ') + "#");
        EXPECT_EQ(text_at(54, 15, 17), std::string(16, ' ') + "#");
        for (int j = 1; j <= 10; ++j) EXPECT_EQ(text_at(75, 2 * j + 2, 4), "#  #");
        // Rows 23 and 2 border the ball rows 4 to 22. Row 2 is also what 2j + 2 gives for j = 0,
        // so a loop that starts too early fails here.
        EXPECT_EQ(text_at(75, 23, 4), "####");
        EXPECT_EQ(text_at(75, 2, 4), "####");
    });
}

TEST(Miss, AFallOutBlanksTheTimeLineATimeOutKeepsIt) {
    for (const auto entry : {ptpn98::MissEntry::after_fall, ptpn98::MissEntry::after_time_out}) {
        RuntimeHarness h;
        h.run([&] {
            game_test::set_up_program_data();
            // The miss takes this last life, which is why miss() answers game_over.
            state().lives = 1;
            ptpn98::locate(55, 11);
            ptpn98::print(ptpn98::k_time_label);
            ptpn98::locate(55, 17);
            ptpn98::print(ptpn98::k_key_hint);
            EXPECT_EQ(ptpn98::miss(entry), Next::game_over);
            EXPECT_EQ(state().lives, 0);
            const bool kept = entry == ptpn98::MissEntry::after_time_out;
            EXPECT_EQ(text_at(55, 11, 8), kept ? "\x82\x73\x82\x68\x82\x6C\x82\x64" : std::string(8, ' '));
            EXPECT_EQ(game_test::text_row(17), "");
            EXPECT_TRUE(any_pixel_of(7, 440, 260, 570, 300)) << "ＭＩＳＳ";
        });
    }
}

TEST(Clear, AddsALifeAndARoundAndAfterRoundNinetyCongratulates) {
    for (const int round : {5, 90}) {
        RuntimeHarness h;
        h.run([&] {
            game_test::set_up_program_data(1);
            state().round_no = static_cast<float>(round);
            state().lives = 4;
            state().ball_row = 23;
            state().ball_col = 12;
            // Draws the ball where the state has it: column 25 goes with ball_col 12 as 2 x 12 +
            // 1. After round 90 clear() must blank these two cells.
            ptpn98::locate(25, 23);
            ptpn98::print(ptpn98::k_ball);
            const Next next = ptpn98::clear();
            EXPECT_EQ(state().lives, 5);
            EXPECT_EQ(state().round_no, round + 1);
            if (round == 90) {
                EXPECT_EQ(next, Next::congratulation);
                EXPECT_EQ(text_at(25, 23, 2), "  ");
                EXPECT_TRUE(any_pixel_of(9, 424, 260, 600, 300)) << "ＣＬＥＡＲ";
                EXPECT_FALSE(any_pixel_of(9, 180, 414, 220, 431)) << "the bottom marker is blanked";
            } else {
                EXPECT_EQ(next, Next::round_start);
                // Colour 9 is the one that ＣＬＥＡＲ is drawn in, so none of it may be left on the 640
                // x 432 pixels before the next round.
                EXPECT_FALSE(any_pixel_of(9, 0, 0, 639, 431)) << "CLS";
            }
        });
    }
}

}  // namespace

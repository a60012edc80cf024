// The player's keys beside a running program: a function key the program has a trap handler on
// is the program's, every other player's key stays the player's; the program's own keys reach
// the display for its keys dialog.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/run_context.h"
#include "host.h"
#include "platform/windows/window_system.h"
#include "support/image_compare.h"
#include "support/runtime_harness.h"
#include "support/scratch_home.h"

namespace {

namespace fs = std::filesystem;
using test_support::RuntimeHarness;

int g_handled = 0;
void on_trap() {
    ++g_handled;
}

// Screenshots land in a home of the test's own.
class PlayerKeys : public ::testing::Test {
protected:
    int screenshots() const {
        if (!fs::exists(home + "/Pictures")) return 0;
        int n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(home + "/Pictures")) ++n;
        return n;
    }
    const test_support::ScratchHome scratch{"player-keys"};
    const std::string home = scratch.path();
};

// F10 (as Shift+F10, the menu), F11 (fullscreen) and F12 (the screenshot) feed traps 11 to 13.
// With a handler on the key's trap the program gets the key and the player's command does not
// happen; without one the command happens and the program never sees the key. Alt+Enter and
// the Menu key feed no trap and stay the player's either way.
TEST_F(PlayerKeys, AFunctionKeyWithATrapHandlerIsTheProgramsElseThePlayers) {
    const struct {
        const char* key;
        int trap;  // 0: none
    } cases[] = {{"F12", 13}, {"F11", 12}, {"Shift+F10", 11}};
    for (const auto& c : cases) {
        for (const bool handler : {false, true}) {
            SCOPED_TRACE(std::string(c.key) + (handler ? " with a handler" : " without"));
            fs::remove_all(home + "/Pictures");
            RuntimeHarness h;
            g_handled = 0;
            h.run([&] {
                if (handler) {
                    rt::core::trap(c.trap).handler = &on_trap;
                    rt::core::trap(c.trap).flags |= rt::core::trap_on;
                }
                h.backend().press_key(c.key);
                for (int i = 0; i < 200; ++i) rt::statement();
            });
            EXPECT_EQ(g_handled, handler ? 1 : 0);
            const std::string key = c.key;
            const int player_commands = key == "F12" ? screenshots()
                                        : key == "F11"
                                            ? static_cast<int>(h.backend().display_commands().size())
                                            : static_cast<int>(h.backend().menus_opened().size());
            EXPECT_EQ(player_commands, handler ? 0 : 1);
        }
    }
    // Keys that feed no trap stay the player's whatever the program has.
    RuntimeHarness h;
    h.run([&] {
        for (int t = 2; t <= 13; ++t) {
            rt::core::trap(t).handler = &on_trap;
            rt::core::trap(t).flags |= rt::core::trap_on;
        }
        h.backend().press_key("Alt+Enter");
        for (int i = 0; i < 200; ++i) rt::statement();
    });
    EXPECT_EQ(h.backend().display_commands().size(), 1u);
}

// The keys a program hands over before it starts reach the display with the run.
TEST_F(PlayerKeys, TheProgramsKeysReachTheDisplay) {
    const rt::ProgramKey keys[] = {{"4, ←", "左に回す", "turn left"}, {"Y / N", "答える", "answer"}};
    rt::set_program_keys(keys, 2);
    RuntimeHarness h;
    h.run([] { rt::statement(); });
    rt::set_program_keys(nullptr, 0);
    ASSERT_EQ(h.backend().program_keys().size(), 2u);
    EXPECT_EQ(h.backend().program_keys()[0].keys, "4, ←");
    EXPECT_EQ(h.backend().program_keys()[1].english, "answer");
}

}  // namespace

// The player's turn keys and the pad's buttons as keys: what each key and button gives the
// program, and what the registry's values, good or damaged, come back as.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>

#include "platform/files/registry.h"
#include "platform/windows/messages.h"
#include "platform/windows/turn_keys.h"
#include "support/image_compare.h"

namespace {

using namespace platform;
using Kind = NativeEvent::Kind;

// Goes by text_length and not by a terminator, so an event without text gives an empty string.
std::string text_of(const NativeEvent& e) {
    return std::string(reinterpret_cast<const char*>(e.text), e.text_length);
}

// Builds an event as a keyboard would give it. The window id 7 is arbitrary; it is there to show
// that translation carries it through.
NativeEvent key(Kind kind, int virtual_key, const char* text = "", bool ctrl = false, bool alt = false) {
    NativeEvent e;
    e.kind = kind;
    e.window = 7;
    e.key = virtual_key;
    e.ctrl = ctrl;
    e.alt = alt;
    // Counts text_length up from the zero it starts with, so it ends as the number of bytes
    // copied. The text has to fit into e.text.
    for (; text[e.text_length] != 0; ++e.text_length)
        e.text[e.text_length] = static_cast<std::uint8_t>(text[e.text_length]);
    return e;
}

// The program knows the turns as 4 and 6, so a chosen key must come out as that digit in both its
// key code and its text. The keys 4 and 6 keep their own meaning unless they are chosen for the
// other direction, as in the swapped rows.
TEST(TurnKeys, KeyboardKeysAsTheProgramSeesThem) {
    TurnKeys jl;
    jl.key_ccw = 'J';
    jl.key_cw = 'L';
    TurnKeys swapped;
    swapped.key_ccw = '6';
    swapped.key_cw = '4';
    const struct {
        const char* name;
        TurnKeys turn_keys;
        NativeEvent in;
        int key;
        const char* text;
    } cases[] = {
        {"4 by default", TurnKeys{}, key(Kind::key_down, '4', "4"), '4', "4"},
        {"6 by default", TurnKeys{}, key(Kind::key_down, '6', "6"), '6', "6"},
        {"J stays J by default", TurnKeys{}, key(Kind::key_down, 'J', "j"), 'J', "j"},
        {"J chosen: as 4", jl, key(Kind::key_down, 'J', "j"), '4', "4"},
        {"Shift+L chosen: as 6", jl, key(Kind::key_down, 'L', "L"), '6', "6"},
        {"J's release: 4's", jl, key(Kind::key_up, 'J'), '4', ""},
        {"4 still 4 beside J", jl, key(Kind::key_down, '4', "4"), '4', "4"},
        {"Ctrl+J stays a control character", jl, key(Kind::key_down, 'J', "\n", true), 'J', "\n"},
        {"Alt+L stays Alt+L", jl, key(Kind::key_down, 'L', "", false, true), 'L', ""},
        {"swapped 4: as 6", swapped, key(Kind::key_down, '4', "4"), '6', "6"},
        {"swapped 6: as 4", swapped, key(Kind::key_down, '6', "6"), '4', "4"},
        {"swapped 6's release: 4's", swapped, key(Kind::key_up, '6'), '4', ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A release must be translated like its press; otherwise the program would see 4 go down
        // and J come up. It carries no text either way.
        const NativeEvent out = translate_turn_key(c.turn_keys, c.in);
        EXPECT_EQ(out.kind, c.in.kind);
        EXPECT_EQ(out.window, 7u);
        EXPECT_EQ(out.key, c.key);
        EXPECT_EQ(text_of(out), c.text);
    }
    // Other events pass untouched.
    NativeEvent close;
    // The key field holds a chosen key on purpose: the event's kind decides, so J must survive in
    // an event that is not a key.
    close.kind = Kind::close;
    close.key = 'J';
    EXPECT_EQ(translate_turn_key(jl, close).key, 'J');
}

TEST(TurnKeys, PadButtonsAsKeys) {
    // Choosing other buttons frees the shoulders, which then give nothing, while the d-pad's left
    // and right go on turning unless they are chosen themselves. X loses its meaning of any key
    // once it is chosen.
    TurnKeys x_and_up;
    x_and_up.pad_ccw = PadButton::x;
    x_and_up.pad_cw = PadButton::dpad_up;
    TurnKeys d_pad_swapped;
    d_pad_swapped.pad_ccw = PadButton::dpad_right;
    d_pad_swapped.pad_cw = PadButton::dpad_left;
    const struct {
        const char* name;
        TurnKeys turn_keys;
        PadButton button;
        std::optional<int> key;  // none: the button gives nothing
        const char* text;
    } cases[] = {
        {"d-pad left", TurnKeys{}, PadButton::dpad_left, '4', "4"},
        {"d-pad right", TurnKeys{}, PadButton::dpad_right, '6', "6"},
        {"left shoulder", TurnKeys{}, PadButton::left_shoulder, '4', "4"},
        {"right shoulder", TurnKeys{}, PadButton::right_shoulder, '6', "6"},
        {"A answers Y", TurnKeys{}, PadButton::a, 'Y', "y"},
        {"B answers N", TurnKeys{}, PadButton::b, 'N', "n"},
        {"X is any key", TurnKeys{}, PadButton::x, vk::space, " "},
        {"Y is any key", TurnKeys{}, PadButton::y, vk::space, " "},
        {"Start pauses", TurnKeys{}, PadButton::start, vk::pause, ""},
        {"Back pauses", TurnKeys{}, PadButton::back, vk::pause, ""},
        {"the guide button is the system's", TurnKeys{}, PadButton::guide, std::nullopt, ""},
        {"d-pad up", TurnKeys{}, PadButton::dpad_up, std::nullopt, ""},
        {"left stick", TurnKeys{}, PadButton::left_stick, std::nullopt, ""},
        {"X chosen: turns", x_and_up, PadButton::x, '4', "4"},
        {"Y still any key", x_and_up, PadButton::y, vk::space, " "},
        {"d-pad up chosen: turns", x_and_up, PadButton::dpad_up, '6', "6"},
        {"the shoulders not chosen: nothing", x_and_up, PadButton::left_shoulder, std::nullopt, ""},
        {"d-pad left stays", x_and_up, PadButton::dpad_left, '4', "4"},
        {"d-pad swapped: right as 4", d_pad_swapped, PadButton::dpad_right, '4', "4"},
        {"d-pad swapped: left as 6", d_pad_swapped, PadButton::dpad_left, '6', "6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<NativeEvent> down = pad_key_event(c.turn_keys, c.button, true);
        const std::optional<NativeEvent> up = pad_key_event(c.turn_keys, c.button, false);
        // Press and release must agree on whether the button gives anything. The assertions end
        // the test on a mismatch, so the optionals below are read only when they hold an event.
        ASSERT_EQ(down.has_value(), c.key.has_value());
        ASSERT_EQ(up.has_value(), c.key.has_value());
        if (!c.key) continue;
        EXPECT_EQ(down->kind, Kind::key_down);
        EXPECT_EQ(down->key, *c.key);
        EXPECT_EQ(text_of(*down), c.text);
        EXPECT_FALSE(down->alt || down->ctrl || down->shift);
        EXPECT_EQ(down->window, 0u);  // the focus window's
        EXPECT_EQ(up->kind, Kind::key_up);
        EXPECT_EQ(up->key, *c.key);
        EXPECT_EQ(up->text_length, 0);
    }
}

TEST(TurnKeys, ButtonNamesGoBothWays) {
    // Casts each number below pad_button_count to a button, which needs the enumerators to run
    // from 0 without gaps.
    for (int b = 0; b < pad_button_count; ++b) {
        const auto button = static_cast<PadButton>(b);
        EXPECT_EQ(pad_button_of_name(pad_button_name(button)), button) << b;
    }
    EXPECT_EQ(pad_button_name(PadButton::left_shoulder), "leftshoulder");
    EXPECT_EQ(pad_button_name(PadButton::dpad_right), "dpright");
    // The names are matched exactly, capitals included, and an unknown or empty name gives no
    // button.
    EXPECT_FALSE(pad_button_of_name("LeftShoulder"));
    EXPECT_FALSE(pad_button_of_name(""));
    EXPECT_FALSE(pad_button_of_name("paddle1"));
}

TEST(TurnKeys, OnlyTheOfferedKeysAndButtonsCanTurn) {
    // Leaves 10 digits and 24 letters. Y and N are out because they answer questions, and a
    // lower-case letter such as 'j' is no key code here.
    for (int k = 0; k < 256; ++k) {
        const bool digit = k >= '0' && k <= '9';
        const bool letter = k >= 'A' && k <= 'Z' && k != 'Y' && k != 'N';
        EXPECT_EQ(choosable_key(k), digit || letter) << k;
    }
    // These buttons have fixed meanings, such as answering or pausing, so they cannot be given to
    // a turn.
    for (const PadButton b :
         {PadButton::a, PadButton::b, PadButton::start, PadButton::back, PadButton::guide})
        EXPECT_FALSE(choosable_pad_button(b)) << pad_button_name(b);
    // Ties the offered list to the predicate: a button in the list that the predicate refuses
    // would be offered and then not accepted.
    for (const PadButton b : choosable_pad_buttons()) EXPECT_TRUE(choosable_pad_button(b));
}

// Points Z1O0_REGISTRY at a file named after the running test, and puts the variable back
// afterwards so that later tests in the process see what was there before.
class TurnKeysRegistry : public ::testing::Test {
protected:
    // A registry file of the test's own (the tests of a suite run side by side), never the
    // user's.
    void SetUp() override {
        // Copied into a string at once, because the pointer from getenv() need not stay valid
        // after the setenv() below.
        if (const char* old = std::getenv("Z1O0_REGISTRY")) m_old = old;
        const std::string dir = test_support::output_dir() + "/platform";
        std::filesystem::create_directories(dir);
        const std::string file = dir + "/turn_keys-" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name() +
                                 ".registry";
        // Removes what an earlier run may have left; the tests count on starting without stored
        // values.
        std::remove(file.c_str());
        setenv("Z1O0_REGISTRY", file.c_str(), 1);
    }
    void TearDown() override {
        // An unset variable and an empty one are different states, so the optional decides between
        // restoring and removing.
        if (m_old) {
            setenv("Z1O0_REGISTRY", m_old->c_str(), 1);
        } else {
            unsetenv("Z1O0_REGISTRY");
        }
    }
    // Writes one raw value past the checks of save_turn_keys(), which is how the tests get damaged
    // data in. A failed ASSERT here leaves this function but not the calling test.
    static void put(const char* name, const RegistryValue& v) {
        Registry r;
        ASSERT_TRUE(r.create_key(turn_keys_registry_key));
        ASSERT_TRUE(r.set(turn_keys_registry_key, name, v));
    }

private:
    std::optional<std::string> m_old;
};

TEST_F(TurnKeysRegistry, RemembersTheChoice) {
    EXPECT_EQ(load_turn_keys(), TurnKeys{});
    TurnKeys t;
    t.key_ccw = 'J';
    t.key_cw = 'L';
    t.pad_ccw = PadButton::x;
    t.pad_cw = PadButton::dpad_up;
    EXPECT_TRUE(save_turn_keys(t));
    EXPECT_EQ(load_turn_keys(), t);
    // Reads the stored form directly: keys are numbers holding the key code, buttons are text
    // holding their name. A change of this form would lose the choices users have already saved.
    const Registry r;
    EXPECT_EQ(r.query(turn_keys_registry_key, "CCWKEY"), RegistryValue(std::uint32_t{'J'}));
    EXPECT_EQ(r.query(turn_keys_registry_key, "CWPAD"), RegistryValue(std::string("dpup")));
    // What cannot be used is saved as the defaults.
    t.key_cw = 'J';
    // Both directions are now on J, so the key pair goes back to 4 and 6 while saving still
    // reports success. The pad pair is judged on its own and keeps X.
    EXPECT_TRUE(save_turn_keys(t));
    EXPECT_EQ(load_turn_keys().key_ccw, '4');
    EXPECT_EQ(load_turn_keys().pad_ccw, PadButton::x);
}

// Each damaged pair falls back to its defaults, and leaves the other pair as it was.
TEST_F(TurnKeysRegistry, DamagedValuesGiveTheDefaults) {
    struct Value {
        const char* name;
        RegistryValue value;
    };
    // The damage is laid over this choice. Damage to either key must give keys_back and damage to
    // either button pad_back, which differ from it in one pair each.
    const TurnKeys chosen{'J', 'L', PadButton::x, PadButton::dpad_up};
    const TurnKeys keys_back{'4', '6', PadButton::x, PadButton::dpad_up};
    const TurnKeys pad_back{'J', 'L', PadButton::left_shoulder, PadButton::right_shoulder};
    const struct {
        const char* name;
        Value damage;
        TurnKeys expected;
    } cases[] = {
        {"good", {"CCWKEY", std::uint32_t{'J'}}, chosen},
        {"a key as text", {"CCWKEY", std::string("J")}, keys_back},
        {"a key beyond a byte", {"CWKEY", std::uint32_t{0x14C}}, keys_back},
        {"Y answers the question", {"CWKEY", std::uint32_t{'Y'}}, keys_back},
        {"a lower-case letter", {"CCWKEY", std::uint32_t{'j'}}, keys_back},
        {"a function key", {"CCWKEY", std::uint32_t{vk::f1}}, keys_back},
        {"both keys the same", {"CWKEY", std::uint32_t{'J'}}, keys_back},
        {"a key of nothing", {"CCWKEY", std::uint32_t{0}}, keys_back},
        {"a button as a number", {"CCWPAD", std::uint32_t{2}}, pad_back},
        {"an unknown button", {"CWPAD", std::string("paddle1")}, pad_back},
        {"a button in capitals", {"CWPAD", std::string("DPUP")}, pad_back},
        {"A answers", {"CCWPAD", std::string("a")}, pad_back},
        {"Start pauses", {"CWPAD", std::string("start")}, pad_back},
        {"both buttons the same", {"CWPAD", std::string("x")}, pad_back},
        {"an empty name", {"CCWPAD", std::string()}, pad_back},
        {"bytes of no name", {"CCWPAD", std::string("x\0y", 3)}, pad_back},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Saving the good choice again in each round wipes out the damage of the row before.
        ASSERT_TRUE(save_turn_keys(chosen));
        put(c.damage.name, c.damage.value);
        EXPECT_EQ(load_turn_keys(), c.expected);
    }
}

// A pair with one value missing is the default pair: the value left could name the key that
// the missing one's default is.
TEST_F(TurnKeysRegistry, AHalfPairGivesTheDefaults) {
    // Filling in each missing half on its own would put both keys on 6 and both pad directions on
    // the left shoulder.
    put("CCWKEY", std::uint32_t{'6'});
    put("CWPAD", std::string("leftshoulder"));
    EXPECT_EQ(load_turn_keys(), TurnKeys{});
}

}  // namespace

// Gamepads in the real window, on Qt's offscreen platform, with SDL's virtual pads plugged in
// after the window is up: their buttons reach the program as the keyboard's keys (key down
// with its characters, key up), Start pauses, pads come and go; and the player's turn keys,
// chosen in their dialog, turn as 4 and 6 and are remembered for the next start.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "offscreen_window.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt/screen_window.h"
#include "platform/qt/turn_keys_dialog.h"
#include "platform/windows/pause.h"
#include "platform/windows/turn_keys.h"
#include "platform/windows/window_system.h"
#include "support/image_compare.h"

namespace {

using namespace platform;

// The virtual pads' maker and model; SDL takes no other pad for a game controller here, so a
// real pad on the test's machine changes nothing.
constexpr Uint16 pad_vendor = 0x1209;
constexpr Uint16 pad_product = 0x7A01;

// One virtual pad in the standard layout: button i is SDL's game controller button i.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc;
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.nbuttons = pad_button_count;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.vendor_id = pad_vendor;
        desc.product_id = pad_product;
        desc.name = "virtual test pad";
        m_index = SDL_JoystickAttachVirtualEx(&desc);
        if (m_index >= 0) m_joystick = SDL_JoystickOpen(m_index);
    }
    ~VirtualPad() { unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool plugged() const { return m_joystick != nullptr && SDL_IsGameController(m_index) == SDL_TRUE; }
    SDL_JoystickID instance() const {
        return m_joystick != nullptr ? SDL_JoystickInstanceID(m_joystick) : -1;
    }
    void set(PadButton b, bool down) {
        SDL_JoystickSetVirtualButton(m_joystick, static_cast<int>(b), down ? SDL_PRESSED : SDL_RELEASED);
    }
    void unplug() {
        if (m_joystick == nullptr) return;
        const SDL_JoystickID instance = SDL_JoystickInstanceID(m_joystick);
        SDL_JoystickClose(m_joystick);
        m_joystick = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == instance) SDL_JoystickDetachVirtual(i);
    }

private:
    int m_index = -1;
    SDL_Joystick* m_joystick = nullptr;
};

QWidget* screen_window() {
    for (QWidget* top : QApplication::topLevelWidgets())
        if (dynamic_cast<qt::ScreenWindow*>(top) != nullptr) return top;
    return nullptr;
}

// A key message as the program's window procedure gets it: "down 0x34 4" (the virtual key and
// the characters it types), "up 0x34".
std::string key_text(const Message& m) {
    char line[32];
    if (m.kind == msg::key_down || m.kind == msg::sys_key_down) {
        std::snprintf(line, sizeof line, "down 0x%02X ", static_cast<unsigned>(m.wparam));
        return line + std::string(reinterpret_cast<const char*>(m.text), m.text_length);
    }
    std::snprintf(line, sizeof line, "up 0x%02X", static_cast<unsigned>(m.wparam));
    return line;
}

// Takes the messages waiting, and waits up to 10 ms for more; the key messages among them.
void take_keys(std::vector<std::string>& keys) {
    wait_for_message(10'000);
    Message m;
    while (peek_message(m, 0, 0, Peek::remove)) {
        if (m.kind >= msg::key_down && m.kind <= msg::sys_key_up && m.kind != msg::char_)
            keys.push_back(key_text(m));
        dispatch_message(m);
    }
}

// The key messages that come until COUNT have come, or for a few seconds at most.
std::vector<std::string> key_messages(std::size_t count) {
    std::vector<std::string> keys;
    for (int i = 0; i < 300 && keys.size() < count; ++i) take_keys(keys);
    return keys;
}

// The key messages of a few pad polls.
std::vector<std::string> settle() {
    std::vector<std::string> keys;
    for (int i = 0; i < 8; ++i) take_keys(keys);
    return keys;
}

// Whether the backend has the pad open (or closed), within a few seconds. The test itself
// opens only the pad's joystick.
bool wait_opened(const VirtualPad& pad, bool open = true) {
    for (int i = 0; i < 300; ++i) {
        if ((SDL_GameControllerFromInstanceID(pad.instance()) != nullptr) == open) return true;
        std::vector<std::string> keys;
        take_keys(keys);
    }
    return false;
}

// What pressing and releasing the button gives the program.
std::vector<std::string> press(VirtualPad& pad, PadButton b) {
    pad.set(b, true);
    std::vector<std::string> keys = key_messages(1);
    pad.set(b, false);
    for (const std::string& k : key_messages(1)) keys.push_back(k);
    for (const std::string& k : settle()) keys.push_back(k);
    return keys;
}

std::vector<std::string> type_key(Qt::Key key, const QString& text) {
    QWidget* w = screen_window();
    if (w == nullptr) return {};
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &down);
    QCoreApplication::sendEvent(w, &up);
    std::vector<std::string> keys = key_messages(2);
    for (const std::string& k : settle()) keys.push_back(k);
    return keys;
}

using Keys = std::vector<std::string>;

class QtGamepad : public ::testing::Test {
protected:
    void SetUp() override {
        set_environment();
        start();
    }
    static void set_environment() {
        setenv("LC_ALL", "C.UTF-8", 1);
        char only[32];
        std::snprintf(only, sizeof only, "0x%04x/0x%04x", pad_vendor, pad_product);
        setenv("SDL_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT", only, 1);
    }
    void TearDown() override { stop(); }
    void start() {
        backend = offscreen::make_backend("gamepad_test");
        ASSERT_TRUE(backend);
        init_window_system(*backend);
        window = offscreen::show_window("Pads", "pads", {0, 0, 640, 432});
        ASSERT_NE(window, 0u);
        settle();
        set_focus(window);
    }
    void stop() {
        if (!backend) return;
        shutdown_window_system();
        backend.reset();
    }

    std::unique_ptr<Backend> backend;
    WindowId window = 0;
};

TEST_F(QtGamepad, ButtonsAreTheKeyboardsKeys) {
    VirtualPad pad;  // plugged in after the start
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    ASSERT_TRUE(wait_opened(pad));
    const struct {
        PadButton button;
        Keys keys;
    } cases[] = {
        {PadButton::dpad_left, {"down 0x34 4", "up 0x34"}},
        {PadButton::dpad_right, {"down 0x36 6", "up 0x36"}},
        {PadButton::left_shoulder, {"down 0x34 4", "up 0x34"}},
        {PadButton::right_shoulder, {"down 0x36 6", "up 0x36"}},
        {PadButton::a, {"down 0x59 y", "up 0x59"}},
        {PadButton::b, {"down 0x4E n", "up 0x4E"}},
        {PadButton::x, {"down 0x20  ", "up 0x20"}},
        {PadButton::y, {"down 0x20  ", "up 0x20"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(pad_button_name(c.button)));
        EXPECT_EQ(press(pad, c.button), c.keys);
    }
    // The d-pad's up, the sticks and the guide button are nothing.
    for (const PadButton b : {PadButton::dpad_up, PadButton::dpad_down, PadButton::left_stick,
                              PadButton::right_stick, PadButton::guide}) {
        SCOPED_TRACE(std::string(pad_button_name(b)));
        pad.set(b, true);
        EXPECT_EQ(settle(), Keys{});
        pad.set(b, false);
        EXPECT_EQ(settle(), Keys{});
    }
}

// Start pauses; while paused the program waits in the window system, where Start again
// resumes it.
TEST_F(QtGamepad, StartPausesAndResumes) {
    VirtualPad pad;
    ASSERT_TRUE(pad.plugged()) << SDL_GetError();
    ASSERT_TRUE(wait_opened(pad));
    for (const PadButton b : {PadButton::start, PadButton::back}) {
        SCOPED_TRACE(std::string(pad_button_name(b)));
        // Runs in the hold's wait once the pause is on: releases the button, presses it again.
        bool paused_meanwhile = false;
        int step = 0;
        QTimer watch;
        watch.setInterval(20);
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (step == 0 && !player_paused()) return;
            if (step == 0) paused_meanwhile = true;
            pad.set(b, step == 2);
            if (++step == 4) watch.stop();
        });
        watch.start();
        pad.set(b, true);
        const Keys seen = settle();
        for (int i = 0; i < 100 && step < 4; ++i) settle();
        watch.stop();
        EXPECT_TRUE(paused_meanwhile);
        EXPECT_FALSE(player_paused());
        // The program saw none of it.
        EXPECT_EQ(seen, Keys{});
        EXPECT_EQ(press(pad, PadButton::dpad_right), (Keys{"down 0x36 6", "up 0x36"}));
    }
}

TEST_F(QtGamepad, PadsComeAndGo) {
    auto first = std::make_unique<VirtualPad>();
    ASSERT_TRUE(first->plugged());
    ASSERT_TRUE(wait_opened(*first));
    EXPECT_EQ(press(*first, PadButton::dpad_left), (Keys{"down 0x34 4", "up 0x34"}));
    // Unplugged with the d-pad held: the program sees the key let go, once.
    first->set(PadButton::dpad_left, true);
    EXPECT_EQ(key_messages(1), (Keys{"down 0x34 4"}));
    const SDL_JoystickID gone = first->instance();
    first.reset();
    EXPECT_EQ(settle(), (Keys{"up 0x34"}));
    for (int i = 0; i < 300 && SDL_GameControllerFromInstanceID(gone) != nullptr; ++i) settle();
    EXPECT_EQ(SDL_GameControllerFromInstanceID(gone), nullptr) << "the backend closes the pad that went";
    VirtualPad second;
    ASSERT_TRUE(second.plugged());
    ASSERT_TRUE(wait_opened(second));
    EXPECT_EQ(press(second, PadButton::a), (Keys{"down 0x59 y", "up 0x59"}));
    // Two at once.
    VirtualPad third;
    ASSERT_TRUE(third.plugged());
    ASSERT_TRUE(wait_opened(third));
    EXPECT_EQ(press(third, PadButton::b), (Keys{"down 0x4E n", "up 0x4E"}));
    EXPECT_EQ(press(second, PadButton::dpad_right), (Keys{"down 0x36 6", "up 0x36"}));
}

// The turn keys dialog from the window menu; the program is held while it is open, so only
// Qt runs meanwhile.
qt::TurnKeysDialog* open_turn_keys(Backend& backend, WindowId window) {
    backend.open_menu(window);
    QWidget* w = screen_window();
    if (w == nullptr) return nullptr;
    QMenu* menu = nullptr;
    for (QMenu* m : w->findChildren<QMenu*>())
        if (m->parentWidget() == w) menu = m;
    if (menu == nullptr) return nullptr;
    QAction* entry = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("&Turn keys…")) entry = a;
    menu->close();
    if (entry == nullptr) return nullptr;
    entry->trigger();
    return w->findChild<qt::TurnKeysDialog*>();
}

void choose(QComboBox* box, int value) {
    box->setCurrentIndex(box->findData(value));
}

// Each start in a process of its own, as a player's would be: the first chooses the turn keys
// in their dialog, and the second reads them back from the test's own registry file.
class QtTurnKeysAcrossStarts : public QtGamepad {
protected:
    void SetUp() override { set_environment(); }
    void choose_and_turn() {
        start();
        if (HasFatalFailure()) return;
        turn_with_chosen_keys();
        stop();
    }
    // The pad goes before the backend that SDL's pads live in.
    void turn_with_chosen_keys() {
        VirtualPad pad;
        ASSERT_TRUE(pad.plugged());
        ASSERT_TRUE(wait_opened(pad));
        qt::TurnKeysDialog* dialog = open_turn_keys(*backend, window);
        ASSERT_NE(dialog, nullptr);
        choose(dialog->key_choice(TurnWay::counter_clockwise), 'J');
        choose(dialog->key_choice(TurnWay::clockwise), 'J');
        EXPECT_FALSE(dialog->ok_button()->isEnabled());  // one key cannot turn both ways
        choose(dialog->key_choice(TurnWay::clockwise), 'L');
        choose(dialog->pad_choice(TurnWay::clockwise), static_cast<int>(PadButton::x));
        ASSERT_TRUE(dialog->ok_button()->isEnabled());
        dialog->ok_button()->click();
        // A window manager gives the focus back to the window; the offscreen platform does not.
        settle();
        set_focus(window);
        EXPECT_EQ(type_key(Qt::Key_J, QStringLiteral("j")), (Keys{"down 0x34 4", "up 0x34"}));
        EXPECT_EQ(type_key(Qt::Key_L, QStringLiteral("l")), (Keys{"down 0x36 6", "up 0x36"}));
        EXPECT_EQ(type_key(Qt::Key_4, QStringLiteral("4")), (Keys{"down 0x34 4", "up 0x34"}));
        EXPECT_EQ(type_key(Qt::Key_K, QStringLiteral("k")), (Keys{"down 0x4B k", "up 0x4B"}));
        EXPECT_EQ(press(pad, PadButton::x), (Keys{"down 0x36 6", "up 0x36"}));
        EXPECT_EQ(press(pad, PadButton::y), (Keys{"down 0x20  ", "up 0x20"}));
        EXPECT_EQ(press(pad, PadButton::left_shoulder), (Keys{"down 0x34 4", "up 0x34"}));
    }
};

TEST_F(QtTurnKeysAcrossStarts, ChosenTurnKeysTurnAndAreRemembered) {
    const std::optional<std::string> registry = std::getenv("Z1O0_REGISTRY")
                                                    ? std::optional<std::string>(std::getenv("Z1O0_REGISTRY"))
                                                    : std::nullopt;
    // A registry file of the test's own, which both starts use. (The home stays the test
    // program's own: fontconfig, started under a home changed meanwhile, leaks.)
    const std::string file = test_support::output_dir() + "/window_gamepad-across-starts.registry";
    std::remove(file.c_str());
    setenv("Z1O0_REGISTRY", file.c_str(), 1);
    std::fflush(nullptr);
    const pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        choose_and_turn();
        std::fflush(nullptr);
        _exit(HasFailure() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first start failed, as told above";
    start();
    {
        VirtualPad pad;
        ASSERT_TRUE(pad.plugged());
        ASSERT_TRUE(wait_opened(pad));
        EXPECT_EQ(type_key(Qt::Key_J, QStringLiteral("j")), (Keys{"down 0x34 4", "up 0x34"}));
        EXPECT_EQ(type_key(Qt::Key_L, QStringLiteral("l")), (Keys{"down 0x36 6", "up 0x36"}));
        EXPECT_EQ(press(pad, PadButton::x), (Keys{"down 0x36 6", "up 0x36"}));
        // The right shoulder turns no more.
        pad.set(PadButton::right_shoulder, true);
        EXPECT_EQ(settle(), Keys{});
        pad.set(PadButton::right_shoulder, false);
        EXPECT_EQ(settle(), Keys{});
        qt::TurnKeysDialog* dialog = open_turn_keys(*backend, window);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->key_choice(TurnWay::counter_clockwise)->currentData().toInt(), 'J');
        EXPECT_EQ(dialog->pad_choice(TurnWay::clockwise)->currentData().toInt(),
                  static_cast<int>(PadButton::x));
        dialog->reject();
    }
    stop();
    if (registry) setenv("Z1O0_REGISTRY", registry->c_str(), 1);
}

}  // namespace

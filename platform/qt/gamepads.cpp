// SDL's game controllers as key events of the real window.
#include "platform/qt/gamepads.h"

#include <SDL.h>

#include <QCoreApplication>

#include <cstdio>

#include "platform/qt/player_texts.h"
#include "platform/windows/turn_keys.h"

namespace platform::qt {

namespace {

// Turns SDL controller events into the same key events the keyboard produces. A timer calls
// poll(), which drains SDL's queue, opens and closes pads as they come and go, and passes button
// changes on to the event buffer. Each pad's held bits are kept so that unplugging it can release
// what was down. These checks keep PadButton numbered as SDL numbers its buttons, since button()
// casts one straight to the other.
static_assert(static_cast<int>(PadButton::a) == SDL_CONTROLLER_BUTTON_A);
static_assert(static_cast<int>(PadButton::start) == SDL_CONTROLLER_BUTTON_START);
static_assert(static_cast<int>(PadButton::left_shoulder) == SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
static_assert(static_cast<int>(PadButton::dpad_right) == SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
static_assert(pad_button_count == SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1);

SDL_GameController* controller(void* pad) {
    return static_cast<SDL_GameController*>(pad);
}

// Button 3 gives 8. Callers keep the number below pad_button_count, so the shift stays within 32
// bits.
constexpr std::uint32_t bit(std::uint8_t button) {
    return std::uint32_t{1} << button;
}

}  // namespace

Gamepads::Gamepads(EventBuffer& events, const PlayerState& player) : m_events(events), m_player(player) {
    // Qt owns the process's signals and the window; SDL sees pads even while no SDL window
    // has the focus (it has none: the window system decides who gets the keys).
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        const QString line =
            QCoreApplication::translate("Gamepads", "%1: no gamepads: %2")
                .arg(QString::fromStdString(player.program_name), QString::fromUtf8(SDL_GetError()));
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
        return;
    }
    m_started = true;
    // The pads plugged in already come as SDL_CONTROLLERDEVICEADDED events, as later ones do.
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
    set_interval();
    m_timer.start();
}

Gamepads::~Gamepads() {
    m_timer.stop();
    // If SDL failed to start, no pad was opened and there is no subsystem to quit. Otherwise the
    // pads must be closed before the subsystem goes.
    if (!m_started) return;
    for (const auto& [instance, pad] : m_pads) SDL_GameControllerClose(controller(pad.controller));
    m_pads.clear();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Gamepads::set_interval() {
    m_timer.setInterval(m_pads.empty() ? idle_interval_ms : open_interval_ms);
}

void Gamepads::poll() {
    if (!m_started) return;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
        switch (e.type) {
            case SDL_CONTROLLERDEVICEADDED:
                // For an added pad `which` is a device index, valid only for opening it; in the
                // removal and button events it is the instance id that keys m_pads.
                open(e.cdevice.which);
                break;
            case SDL_CONTROLLERDEVICEREMOVED:
                close(e.cdevice.which);
                break;
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP:
                if (const auto it = m_pads.find(e.cbutton.which); it != m_pads.end())
                    button(it->second, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
                break;
            default:
                break;
        }
    }
}

void Gamepads::open(int device_index) {
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(device_index);
    // A negative id means the index no longer names a device. A pad already open is skipped, so a
    // repeated event cannot open it twice or overwrite its held buttons.
    if (instance < 0 || m_pads.contains(instance)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(device_index);
    if (pad == nullptr) return;
    m_pads[instance].controller = pad;
    set_interval();
}

void Gamepads::close(std::int32_t instance) {
    const auto it = m_pads.find(instance);
    if (it == m_pads.end()) return;
    // The releases go through button() while the entry still exists, since it changes the pad's
    // held bits. Without them the program would see those keys as down after the pad was gone.
    for (std::uint8_t b = 0; b < pad_button_count; ++b)
        if ((it->second.held & bit(b)) != 0) button(it->second, b, false);
    SDL_GameControllerClose(controller(it->second.controller));
    m_pads.erase(it);
    set_interval();
}

void Gamepads::button(Pad& pad, std::uint8_t sdl_button, bool pressed) {
    if (sdl_button >= pad_button_count) return;  // the paddles, the touchpad, the misc button
    if (pressed) {
        pad.held |= bit(sdl_button);
    } else {
        pad.held &= ~bit(sdl_button);
    }
    // The held bit is already updated here, even for a button that maps to no key; close() may
    // then release it harmlessly, as nothing is pushed.
    const std::optional<NativeEvent> e =
        pad_key_event(m_player.turn_keys, static_cast<PadButton>(sdl_button), pressed);
    if (!e) return;
    // The key state changes at once, while the event waits in the buffer until it is delivered.
    m_events.set_key(e->key, pressed);
    m_events.push(*e);
}

}  // namespace platform::qt

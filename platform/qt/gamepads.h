// The gamepads of the real window, through SDL's game controller API.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <map>

#include "platform/qt/player_state.h"
#include "platform/windows/event_buffer.h"

namespace platform::qt {

// Every game controller SDL knows, plugged in before the start or at any time, as keys: each
// button's press and release become the key events pad_key_event gives for the player's turn
// keys, pushed to the event buffer as the keyboard's are, for the window that has the focus.
// Only SDL's game controller part runs (and the joystick and event parts it needs), never its
// video, so the window stays Qt's; SDL installs no signal handlers. SDL's events are taken by
// a timer on Qt's event loop: often while a pad is open (a press waits a frame at most), and
// a few times a second while none is, to notice one plugged in. Without SDL (its start
// failed) there are no pads, said once on standard error.
class Gamepads final : public QObject {
public:
    Gamepads(EventBuffer& events, const PlayerState& player);
    ~Gamepads() override;
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // The pads open now.
    int count() const { return static_cast<int>(m_pads.size()); }
    // Takes SDL's events now, as the timer does.
    void poll();

    static constexpr int open_interval_ms = 16;
    static constexpr int idle_interval_ms = 250;

private:
    struct Pad {
        void* controller = nullptr;  // SDL_GameController
        std::uint32_t held = 0;      // the buttons down, by bit
    };
    void open(int device_index);
    // A pad that goes with buttons held lets them go first.
    void close(std::int32_t instance);
    void button(Pad& pad, std::uint8_t sdl_button, bool pressed);
    void set_interval();

    EventBuffer& m_events;
    const PlayerState& m_player;
    bool m_started = false;
    QTimer m_timer;
    std::map<std::int32_t, Pad> m_pads;  // by SDL's joystick instance
};

}  // namespace platform::qt

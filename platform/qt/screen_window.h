// The Qt top-level window of one window of the window system.
#pragma once

#include <QWidget>

#include <memory>
#include <vector>

#include "platform/qt/player_state.h"
#include "platform/windows/backend.h"
#include "platform/windows/event_buffer.h"

class QLabel;
class QMenu;
class QScrollBar;
class QTimer;

namespace platform::qt {

class Canvas;
class TurnKeysDialog;

// One top-level window: the canvas that shows the window's picture at client size times the
// player's scale, and the window's own scroll bars beside and below it. Its inner area is the
// canvas plus the bars shown; the window manager's frame lies outside it and is the manager's
// own. The window system knows only client units: sizes and points are divided by the scale
// on their way to it. Fullscreen shows the client at the largest scale that fits, centred on
// black, and tells the window system of no new size. Everything the user does is pushed to the
// event buffer as native events; the player's own menu entries (scale, fullscreen, pause,
// screenshot, keys, turn keys) come after the program's.
class ScreenWindow final : public QWidget {
public:
    ScreenWindow(WindowId id, EventBuffer& events, const Caret& caret, int bar_size, PlayerState& player);
    ~ScreenWindow() override;

    WindowId id() const { return m_id; }
    // Takes over title, geometry, size limit, scroll bars, menu and visibility. The window is
    // moved only when the view's position changes, and resized only when the view's inner size
    // differs from the window's and the window manager does not own the size (maximised).
    void apply(const WindowView& view);
    // The picture stays where it is until the next call or the window's end; only `damage`
    // is marked for the next paint.
    void show_picture(const Surface& picture, const Rect& damage);
    // Repaints a client rectangle (the caret's old and new places).
    void update_client(const Rect& r);
    // The window menu at a point of the canvas; the program is held while it is open.
    void open_menu(QPoint canvas_point);
    // The window menu asked for from the keyboard: below the caret, else at the pointer.
    void open_keyboard_menu() { open_menu(keyboard_menu_point()); }

    // The player's scale, 1 to 4; one that does not fit the screen's available area is refused
    // with a note. `remember` keeps the choice in the registry.
    void choose_scale(int scale, bool remember);
    void toggle_fullscreen();
    bool fullscreen() const { return m_fullscreen; }
    // The pause mark over the picture and in the title.
    void set_paused(bool paused);
    // A note in the title bar for two seconds.
    void show_note(const QString& note);

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // The wheel over the canvas (which passes it on) or over a bar (whose own handling the
    // filter replaces) goes to the window system, which scrolls as the bars' arrows do.
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    bool focusNextPrevChild(bool) override { return false; }  // Tab is a key like any other

private:
    // The inner size at the player's scale for a client size and the bars shown.
    QSize scaled_inner(Size client) const;
    // The program's whole picture in client units (the largest client), and whether the
    // window showing it at `scale` fits this screen.
    Size whole_picture() const;
    bool scale_fits(int scale) const;
    // Whether an inner size fits the screen's available area, frame included.
    bool fits_screen(QSize inner) const;
    // Takes the scale and the fullscreen layout over into the canvas, and sizes the window.
    void refit();
    // After fullscreen: the manager has put the window back, so it takes its own size again.
    void end_restoring();
    void refresh_title();
    void add_player_entries(QMenu& menu);
    // The keys dialog: the program's keys, the turn keys and the pad's, and the window's; the
    // program is held while it shows.
    void show_keys();
    // The turn keys dialog; the program is held while it shows, and OK takes and remembers
    // the keys chosen.
    void show_turn_keys();
    // A dialog of the window's own opens or closes: the first opened holds the program, the
    // last closed lets it go.
    void dialog_opened();
    void dialog_closed();
    void auto_pause(bool lost);
    // Places the canvas and the bars shown within an inner area of that size.
    void lay_out(QSize inner);
    // Where the keyboard opens the window menu: just below the caret when this window shows
    // it, else at the pointer when it is over the client area, else the top-left corner.
    QPoint keyboard_menu_point() const;
    void apply_bar(QScrollBar* bar, const ScrollInfo& info);
    void scroll_action(ScrollBar which, int action);
    void scroll_released(ScrollBar which);
    QScrollBar* bar_of(ScrollBar which) const;
    NativeEvent event(NativeEvent::Kind kind) const;
    // A hold of this window's menu or keys dialog begins (on) or ends.
    void push_hold(Hold hold, bool on);

    WindowId m_id;
    EventBuffer& m_events;
    const Caret& m_caret;
    int m_bar_size;
    Canvas* m_canvas;
    QScrollBar* m_h_bar;
    QScrollBar* m_v_bar;
    ScrollInfo m_h_info;
    ScrollInfo m_v_info;
    bool m_h_shown = false;
    bool m_v_shown = false;
    QSize m_inner;  // the inner size last set or reported; other sizes are the user's
    Point m_position{INT32_MIN, INT32_MIN};
    std::string m_title;
    bool m_minimized = false;  // as last reported or applied
    std::vector<MenuItem> m_menu;
    std::unique_ptr<QMenu> m_open_menu;
    PlayerState& m_player;
    WindowView m_view;  // as last applied
    bool m_fullscreen = false;
    bool m_restoring = false;  // fullscreen ended; the manager's answer has not come yet
    bool m_shown_once = false;
    QString m_note;
    QTimer* m_note_timer;
    QWidget* m_keys = nullptr;  // the keys dialog, once opened
    QLabel* m_keys_text = nullptr;
    TurnKeysDialog* m_turn_keys = nullptr;  // the turn keys dialog, once opened
    int m_dialogs_open = 0;
};

}  // namespace platform::qt

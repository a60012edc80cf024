// The Qt widget of a window's client area.
#pragma once

#include <QWidget>

#include "platform/backend.h"
#include "platform/qt/event_buffer.h"

namespace platform::qt {

class ScreenWindow;

// The client area: paints the window's picture (and the caret over it) and reports the mouse
// in client coordinates. At a desktop scale above 1 the picture is enlarged by repeating pixels,
// so a client pixel stays one picture pixel.
class Canvas final : public QWidget {
public:
    Canvas(ScreenWindow& window, EventBuffer& events, const Caret& caret);

    // The picture lives in the window system; it is read at each paint, never copied.
    void set_picture(const Surface* picture) { m_picture = picture; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void push_mouse(NativeEvent::Kind kind, QMouseEvent* e);

    ScreenWindow& m_window;
    EventBuffer& m_events;
    const Caret& m_caret;
    const Surface* m_picture = nullptr;
};

}  // namespace platform::qt

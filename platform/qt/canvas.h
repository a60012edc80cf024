// The Qt widget of a window's client area.
#pragma once

#include <QWidget>

#include "platform/windows/backend.h"
#include "platform/windows/event_buffer.h"

namespace platform::qt {

class ScreenWindow;

// The client area: paints the window's picture (and the caret over it) and reports the mouse
// in client coordinates. The picture shows at a whole scale, every client pixel an exact
// block, placed at an offset (fullscreen centres it; the rest is black). At a desktop scale
// above 1 Qt enlarges it once more by repeating pixels. While the program is paused a dimmed
// picture with the word "pause" shows; the window system's picture stays untouched.
class Canvas final : public QWidget {
public:
    Canvas(ScreenWindow& window, EventBuffer& events, const Caret& caret);

    // The picture lives in the window system; at scale 1 it is read at each paint, never
    // copied; at a larger scale its enlargement is kept up to date at each present.
    void show_picture(const Surface* picture, const Rect& damage);
    void set_scale(int scale, QPoint offset);
    int scale() const { return m_scale; }
    void set_paused(bool paused);
    // A client rectangle in this widget's coordinates.
    QRect to_widget(const Rect& r) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    void push_mouse(NativeEvent::Kind kind, QMouseEvent* e);
    void paint_pause_mark(QPainter& p, const QRect& picture);

    ScreenWindow& m_window;
    EventBuffer& m_events;
    const Caret& m_caret;
    const Surface* m_picture = nullptr;
    Surface m_scaled;  // the picture enlarged, at scales above 1
    int m_scale = 1;
    QPoint m_offset;
    bool m_paused = false;
};

}  // namespace platform::qt

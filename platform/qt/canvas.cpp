// The client area widget: paints the window's picture and caret, reports the mouse.
#include "platform/qt/canvas.h"

#include <QContextMenuEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include "platform/qt/screen_window.h"

namespace platform::qt {

Canvas::Canvas(ScreenWindow& window, EventBuffer& events, const Caret& caret)
    : QWidget(&window), m_window(window), m_events(events), m_caret(caret) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted; nothing to erase first
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

void Canvas::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect area = e->rect();
    int w = 0;
    int h = 0;
    if (m_picture != nullptr && m_picture->width() > 0 && m_picture->height() > 0) {
        w = m_picture->width();
        h = m_picture->height();
        const QImage image(reinterpret_cast<const uchar*>(m_picture->data()), w, h, w * 4,
                           QImage::Format_RGB32);
        // The painter is clipped to the update region, so only that part is copied.
        p.drawImage(QPoint(0, 0), image);
    }
    // Beyond the picture (while a new size is on its way) the client is black.
    if (area.right() >= w) p.fillRect(QRect(w, 0, width() - w, height()).intersected(area), Qt::black);
    if (area.bottom() >= h) p.fillRect(QRect(0, h, w, height() - h).intersected(area), Qt::black);

    if (m_caret.visible() && m_caret.owner == m_window.id()) {
        const QRect bar(m_caret.position.x, m_caret.position.y, m_caret.size.width, m_caret.size.height);
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(bar.intersected(area), Qt::white);
    }
}

void Canvas::push_mouse(NativeEvent::Kind kind, QMouseEvent* e) {
    NativeEvent n;
    n.kind = kind;
    n.window = m_window.id();
    const QPoint at = e->position().toPoint();
    n.point = {at.x(), at.y()};
    if (kind == NativeEvent::Kind::mouse_move) {
        // The buttons held: bit 0 left, bit 1 right.
        n.button = ((e->buttons() & Qt::LeftButton) ? 1 : 0) | ((e->buttons() & Qt::RightButton) ? 2 : 0);
    } else if (e->button() == Qt::LeftButton) {
        n.button = 0;
    } else if (e->button() == Qt::RightButton) {
        n.button = 1;
    } else {
        return;
    }
    m_events.push(n);
}

void Canvas::mousePressEvent(QMouseEvent* e) {
    push_mouse(NativeEvent::Kind::button_down, e);
}
void Canvas::mouseReleaseEvent(QMouseEvent* e) {
    push_mouse(NativeEvent::Kind::button_up, e);
}
void Canvas::mouseDoubleClickEvent(QMouseEvent* e) {
    push_mouse(NativeEvent::Kind::double_click, e);
}
void Canvas::mouseMoveEvent(QMouseEvent* e) {
    push_mouse(NativeEvent::Kind::mouse_move, e);
}

void Canvas::contextMenuEvent(QContextMenuEvent* e) {
    m_window.open_menu(e->pos());
    e->accept();
}

}  // namespace platform::qt

// The client area widget: paints the window's picture and caret, reports the mouse.
#include "platform/qt/canvas.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFont>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#include "platform/qt/scale.h"
#include "platform/qt/screen_window.h"

namespace platform::qt {

// Draws a window's picture at a whole-number scale and offset, and turns Qt mouse events into
// client-coordinate events in the shared buffer. The picture is only pointed to, so its owner must
// keep it alive until another one, or null, is shown. Above scale 1 painting reads an enlarged
// copy instead, which both a present and a change of scale must refresh before the repaint they
// request. The setters only record state and call update(); the drawing itself happens in
// paintEvent, in the order picture, black borders, caret, pause mark.
Canvas::Canvas(ScreenWindow& window, EventBuffer& events, const Caret& caret)
    : QWidget(&window), m_window(window), m_events(events), m_caret(caret) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted; nothing to erase first
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
}

// With scale 2 and offset (10, 5), a client rectangle at left 3, top 4, 5 wide and 6 high becomes
// x 16, y 13, 10 wide and 12 high.
QRect Canvas::to_widget(const Rect& r) const {
    return {m_offset.x() + r.left * m_scale, m_offset.y() + r.top * m_scale, r.width() * m_scale,
            r.height() * m_scale};
}

void Canvas::show_picture(const Surface* picture, const Rect& damage) {
    const bool new_picture = picture != m_picture;
    m_picture = picture;
    if (m_picture == nullptr) return;
    // The damage is relative to the picture shown before, so a different picture needs its whole
    // enlargement rebuilt. An unchanged pointer means only the damaged part is redone.
    if (m_scale > 1) scale_nearest(*m_picture, new_picture ? m_picture->bounds() : damage, m_scale, m_scaled);
    if (new_picture) {
        update();
    } else if (!damage.empty()) {
        update(to_widget(damage));
    }
}

void Canvas::set_scale(int scale, QPoint offset) {
    scale = std::max(scale, 1);
    if (scale == m_scale && offset == m_offset) return;
    m_scale = scale;
    m_offset = offset;
    // A new scale makes the whole enlargement stale, whatever the damage. At scale 1 paintEvent
    // reads the picture directly, so the copy's memory is given up.
    if (m_scale > 1 && m_picture != nullptr) {
        scale_nearest(*m_picture, m_picture->bounds(), m_scale, m_scaled);
    } else {
        m_scaled = Surface{};
    }
    update();
}

void Canvas::set_paused(bool paused) {
    if (paused == m_paused) return;
    m_paused = paused;
    update();
}

void Canvas::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect area = e->rect();
    // Stays empty without a picture: the whole area is then filled black and no pause mark is
    // drawn.
    QRect shown(m_offset, QSize(0, 0));
    if (m_picture != nullptr && m_picture->width() > 0 && m_picture->height() > 0) {
        const Surface& s = m_scale > 1 ? m_scaled : *m_picture;
        // The QImage wraps the surface's pixels without copying them, four bytes each in rows with
        // no padding, so the surface must outlive this draw.
        const QImage image(reinterpret_cast<const uchar*>(s.data()), s.width(), s.height(), s.width() * 4,
                           QImage::Format_RGB32);
        // The painter is clipped to the update region, so only that part is copied.
        p.drawImage(m_offset, image);
        shown = QRect(m_offset, QSize(s.width(), s.height()));
    }
    // Around the picture (fullscreen borders, or while a new size is on its way) it is black.
    const QRegion black = QRegion(rect()).subtracted(QRegion(shown)).intersected(area);
    for (const QRect& r : black) p.fillRect(r, Qt::black);

    if (m_caret.visible() && m_caret.owner == m_window.id()) {
        const QRect bar =
            to_widget({m_caret.position.x, m_caret.position.y, m_caret.position.x + m_caret.size.width,
                       m_caret.position.y + m_caret.size.height});
        // XOR with white inverts the colours under the caret, so it shows on light and dark alike.
        // The picture has just been redrawn beneath it; otherwise a second paint would invert the
        // bar back and erase it.
        p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p.fillRect(bar.intersected(area), Qt::white);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    if (m_paused && !shown.isEmpty()) paint_pause_mark(p, shown);
}

void Canvas::paint_pause_mark(QPainter& p, const QRect& picture) {
    p.setClipRect(picture);
    p.fillRect(picture, QColor(0, 0, 0, 150));
    QFont font = p.font();
    // A tenth of the picture's height, but at least 12 pixels: 480 gives 48, 100 gives 12.
    font.setPixelSize(std::max(12, picture.height() / 10));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(picture, Qt::AlignCenter, QCoreApplication::translate("Canvas", "PAUSE"));
    p.setClipping(false);
}

void Canvas::push_mouse(NativeEvent::Kind kind, QMouseEvent* e) {
    NativeEvent n;
    n.kind = kind;
    n.window = m_window.id();
    // Client coordinates: the widget's point less the offset, divided by the scale.
    const QPoint at = e->position().toPoint() - m_offset;
    // Rounds down for negative points too. At scale 3, -1 gives -(3 / 3) = -1 and -4 gives -(6 /
    // 3) = -2; plain division would turn -1 into 0, a column inside the picture.
    const int x = at.x() >= 0 ? at.x() / m_scale : -((-at.x() + m_scale - 1) / m_scale);
    const int y = at.y() >= 0 ? at.y() / m_scale : -((-at.y() + m_scale - 1) / m_scale);
    const bool on_picture =
        m_picture != nullptr && x >= 0 && y >= 0 && x < m_picture->width() && y < m_picture->height();
    n.point = {x, y};
    if (kind == NativeEvent::Kind::mouse_move) {
        // The buttons held: bit 0 left, bit 1 right.
        n.button = ((e->buttons() & Qt::LeftButton) ? 1 : 0) | ((e->buttons() & Qt::RightButton) ? 2 : 0);
    } else if (e->button() == Qt::LeftButton) {
        // Presses and releases carry a button index, 0 left and 1 right, unlike the bit mask of a
        // move. Other buttons are dropped.
        n.button = 0;
    } else if (e->button() == Qt::RightButton) {
        n.button = 1;
    } else {
        return;
    }
    // A press on the black border around a fullscreen picture is no click of the program's.
    if (!on_picture && m_offset != QPoint(0, 0) &&
        (kind == NativeEvent::Kind::button_down || kind == NativeEvent::Kind::double_click))
        return;
    // Releases and moves get here even from the border, so a drag begun on the picture still sees
    // its end, with coordinates that may lie outside it.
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

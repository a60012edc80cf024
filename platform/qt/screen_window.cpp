// A top-level Qt window: its canvas, scroll bars, system menu, title, icon and size.
#include "platform/qt/screen_window.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstring>

#include "platform/qt/canvas.h"
#include "platform/qt/key_map.h"
#include "platform/sjis.h"

namespace platform::qt {

namespace {

QString to_qstring(const std::string& cp932) {
    return QString::fromStdString(sjis::to_utf8(cp932));
}

void add_items(QMenu& menu, const std::vector<MenuItem>& items, WindowId id, EventBuffer& events) {
    for (const MenuItem& item : items) {
        if (item.separator || item.label.empty()) {
            menu.addSeparator();
        } else if (!item.children.empty()) {
            add_items(*menu.addMenu(to_qstring(item.label)), item.children, id, events);
        } else {
            const std::uint32_t command = item.command;
            QObject::connect(menu.addAction(to_qstring(item.label)), &QAction::triggered, &menu,
                             [id, command, &events] {
                                 NativeEvent e;
                                 e.kind = NativeEvent::Kind::menu_command;
                                 e.window = id;
                                 e.command = command;
                                 events.push(e);
                             });
        }
    }
}

QtKey qt_key_of(const QKeyEvent& e) {
    QtKey k;
    k.key = e.key();
    k.keypad = (e.modifiers() & Qt::KeypadModifier) != 0;
    k.ctrl = (e.modifiers() & Qt::ControlModifier) != 0;
    k.alt = (e.modifiers() & Qt::AltModifier) != 0;
    k.scan_code = e.nativeScanCode();
    k.text_utf8 = e.text().toStdString();
    return k;
}

}  // namespace

ScreenWindow::ScreenWindow(WindowId id, EventBuffer& events, const Caret& caret, int bar_size)
    : m_id(id),
      m_events(events),
      m_caret(caret),
      m_bar_size(bar_size),
      m_canvas(new Canvas(*this, events, caret)),
      m_h_bar(new QScrollBar(Qt::Horizontal, this)),
      m_v_bar(new QScrollBar(Qt::Vertical, this)) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    for (const ScrollBar which : {ScrollBar::horizontal, ScrollBar::vertical}) {
        QScrollBar* bar = bar_of(which);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, which](int action) { scroll_action(which, action); });
        connect(bar, &QAbstractSlider::sliderReleased, this, [this, which] { scroll_released(which); });
    }
}

ScreenWindow::~ScreenWindow() = default;

NativeEvent ScreenWindow::event(NativeEvent::Kind kind) const {
    NativeEvent e;
    e.kind = kind;
    e.window = m_id;
    return e;
}

QScrollBar* ScreenWindow::bar_of(ScrollBar which) const {
    return which == ScrollBar::horizontal ? m_h_bar : m_v_bar;
}

void ScreenWindow::apply(const WindowView& view) {
    if (view.title != m_title) {
        m_title = view.title;
        setWindowTitle(to_qstring(m_title));
    }
    m_menu = view.menu != nullptr ? *view.menu : std::vector<MenuItem>{};

    m_h_info = view.h_scroll;
    m_v_info = view.v_scroll;
    m_h_shown = view.h_bar_shown;
    m_v_shown = view.v_bar_shown;
    apply_bar(m_h_bar, m_h_info);
    apply_bar(m_v_bar, m_v_info);

    const QSize inner(view.client.width + (m_v_shown ? m_bar_size : 0),
                      view.client.height + (m_h_shown ? m_bar_size : 0));
    m_inner = inner;  // first, so that the resize below is not reported back as the user's
    const QSize max = view.max_inner.width > 0 && view.max_inner.height > 0
                          ? QSize(view.max_inner.width, view.max_inner.height)
                          : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (maximumSize() != max) setMaximumSize(max);
    // A maximised or full-screen window has the size its manager gave; one larger than the
    // view shows the view at its top-left corner.
    const bool manager_sized = (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
    if (size() != inner && !manager_sized) resize(inner);
    lay_out(inner);

    // The position is that of the frame's top-left corner, which QWidget::move places. Only a
    // new position is applied: the window manager's own moves are the user's.
    if (view.position.x != use_default && view.position.y != use_default && view.position != m_position) {
        m_position = view.position;
        move(view.position.x, view.position.y);
    }

    if (!view.visible) {
        if (isVisible()) hide();
    } else if (view.minimized) {
        if (!isVisible() || !isMinimized()) {
            m_minimized = true;
            showMinimized();
        }
    } else if (!isVisible()) {
        m_minimized = false;
        show();
        activateWindow();
    } else if (isMinimized()) {
        m_minimized = false;
        showNormal();
    }
}

void ScreenWindow::apply_bar(QScrollBar* bar, const ScrollInfo& info) {
    // A page of n leaves the last n - 1 positions to the page itself.
    const int last = info.page > 0 ? std::max(info.min, info.max - info.page + 1) : info.max;
    bar->setRange(info.min, last);
    bar->setPageStep(std::max(1, info.page));
    bar->setSingleStep(1);
    if (!bar->isSliderDown()) bar->setValue(info.pos);
}

void ScreenWindow::lay_out(QSize inner) {
    const int bar_w = m_v_shown ? m_bar_size : 0;
    const int bar_h = m_h_shown ? m_bar_size : 0;
    const int w = std::max(0, inner.width() - bar_w);
    const int h = std::max(0, inner.height() - bar_h);
    m_canvas->setGeometry(0, 0, w, h);
    if (m_v_shown) m_v_bar->setGeometry(w, 0, bar_w, h);
    if (m_h_shown) m_h_bar->setGeometry(0, h, w, bar_h);
    m_v_bar->setVisible(m_v_shown);
    m_h_bar->setVisible(m_h_shown);
}

void ScreenWindow::show_picture(const Surface& picture, const Rect& damage) {
    m_canvas->set_picture(&picture);
    if (!damage.empty()) m_canvas->update(damage.left, damage.top, damage.width(), damage.height());
}

void ScreenWindow::update_client(const Rect& r) {
    if (!r.empty()) m_canvas->update(r.left, r.top, r.width(), r.height());
}

void ScreenWindow::open_menu(QPoint canvas_point) {
    if (m_open_menu && m_open_menu->isVisible()) return;
    m_open_menu = std::make_unique<QMenu>(this);
    add_items(*m_open_menu, m_menu, m_id, m_events);
    if (!m_menu.empty()) m_open_menu->addSeparator();
    connect(m_open_menu->addAction(QStringLiteral("閉じる(&C)")), &QAction::triggered, m_open_menu.get(),
            [this] { m_events.push(event(NativeEvent::Kind::close)); });
    m_open_menu->popup(m_canvas->mapToGlobal(canvas_point));
}

QPoint ScreenWindow::keyboard_menu_point() const {
    const QRect client = m_canvas->rect();
    if (client.isEmpty()) return {0, 0};
    if (m_caret.visible() && m_caret.owner == m_id) {
        // A caret scrolled out of the view still opens the menu on the client area.
        return {std::clamp(m_caret.position.x, 0, client.right()),
                std::clamp(m_caret.position.y + m_caret.size.height, 0, client.bottom())};
    }
    const QPoint pointer = m_canvas->mapFromGlobal(QCursor::pos());
    if (client.contains(pointer)) return pointer;
    return {0, 0};
}

void ScreenWindow::scroll_action(ScrollBar which, int action) {
    QScrollBar* bar = bar_of(which);
    const ScrollInfo& info = which == ScrollBar::horizontal ? m_h_info : m_v_info;
    NativeEvent e = event(NativeEvent::Kind::scroll);
    e.bar = which;
    e.position = bar->sliderPosition();
    switch (action) {
        case QAbstractSlider::SliderSingleStepAdd:
            e.code = scroll_code::line_down;
            break;
        case QAbstractSlider::SliderSingleStepSub:
            e.code = scroll_code::line_up;
            break;
        case QAbstractSlider::SliderPageStepAdd:
            e.code = scroll_code::page_down;
            break;
        case QAbstractSlider::SliderPageStepSub:
            e.code = scroll_code::page_up;
            break;
        case QAbstractSlider::SliderToMinimum:
            e.code = scroll_code::top;
            break;
        case QAbstractSlider::SliderToMaximum:
            e.code = scroll_code::bottom;
            break;
        case QAbstractSlider::SliderMove:
            if (bar->isSliderDown()) {
                e.code = scroll_code::thumb_track;
                m_events.push(e);
                return;  // the thumb follows the mouse until it is released
            }
            // The wheel: a line at a time.
            e.code = e.position > info.pos ? scroll_code::line_down : scroll_code::line_up;
            break;
        default:
            return;
    }
    m_events.push(e);
    // The window system moves the bar when it takes the request.
    bar->setSliderPosition(info.pos);
}

void ScreenWindow::scroll_released(ScrollBar which) {
    QScrollBar* bar = bar_of(which);
    NativeEvent e = event(NativeEvent::Kind::scroll);
    e.bar = which;
    e.code = scroll_code::thumb_position;
    e.position = bar->sliderPosition();
    m_events.push(e);
    bar->setSliderPosition(which == ScrollBar::horizontal ? m_h_info.pos : m_v_info.pos);
}

void ScreenWindow::closeEvent(QCloseEvent* e) {
    // The window system decides; when it destroys the window, the backend deletes this widget.
    e->ignore();
    m_events.push(event(NativeEvent::Kind::close));
}

void ScreenWindow::changeEvent(QEvent* e) {
    if (e->type() == QEvent::WindowStateChange) {
        const bool minimized = isMinimized();
        if (minimized != m_minimized) {
            m_minimized = minimized;
            m_events.push(event(minimized ? NativeEvent::Kind::minimize : NativeEvent::Kind::restore));
            if (!minimized) m_events.push(event(NativeEvent::Kind::expose));
        }
    }
    QWidget::changeEvent(e);
}

void ScreenWindow::resizeEvent(QResizeEvent* e) {
    // Until the window system answers, the bars keep to the edges of the new size.
    lay_out(e->size());
    if (e->size() != m_inner) {
        m_inner = e->size();
        NativeEvent n = event(NativeEvent::Kind::resize);
        n.size = {m_inner.width(), m_inner.height()};
        m_events.push(n);
    }
}

void ScreenWindow::paintEvent(QPaintEvent* e) {
    // Beyond the inner area (a window manager gave more than the largest size) the window is
    // black, as the client area's background.
    QPainter p(this);
    const QRegion beyond = QRegion(rect()).subtracted(QRegion(0, 0, m_inner.width(), m_inner.height()));
    for (const QRect& r : beyond.intersected(e->region())) p.fillRect(r, Qt::black);
}

void ScreenWindow::keyPressEvent(QKeyEvent* e) {
    const QtKey k = qt_key_of(*e);
    const MappedKey m = map_key(k);
    if (m.virtual_key == 0 && m.text_cp932.empty()) {
        e->ignore();
        return;
    }
    NativeEvent n = event(NativeEvent::Kind::key_down);
    n.key = m.virtual_key;
    n.alt = k.alt || m.virtual_key == vk::menu;
    n.text_length = static_cast<std::uint8_t>(std::min<std::size_t>(m.text_cp932.size(), sizeof n.text));
    std::memcpy(n.text, m.text_cp932.data(), n.text_length);
    m_events.set_key(m.virtual_key, true);
    m_events.push(n);  // one per press, and one per repeat
    const bool shift_f10 = m.virtual_key == vk::f1 + 9 && (e->modifiers() & Qt::ShiftModifier) != 0;
    if (m.virtual_key == vk::apps || shift_f10) open_menu(keyboard_menu_point());
}

void ScreenWindow::keyReleaseEvent(QKeyEvent* e) {
    if (e->isAutoRepeat()) return;  // the key is still held
    const QtKey k = qt_key_of(*e);
    const MappedKey m = map_key(k);
    if (m.virtual_key == 0) {
        e->ignore();
        return;
    }
    NativeEvent n = event(NativeEvent::Kind::key_up);
    n.key = m.virtual_key;
    n.alt = k.alt;
    m_events.set_key(m.virtual_key, false);
    m_events.push(n);
}

void ScreenWindow::focusInEvent(QFocusEvent* e) {
    if (e->reason() != Qt::PopupFocusReason) m_events.push(event(NativeEvent::Kind::focus_in));
    QWidget::focusInEvent(e);
}

void ScreenWindow::focusOutEvent(QFocusEvent* e) {
    if (e->reason() != Qt::PopupFocusReason) {
        m_events.release_all_keys();
        m_events.push(event(NativeEvent::Kind::focus_out));
    }
    QWidget::focusOutEvent(e);
}

}  // namespace platform::qt

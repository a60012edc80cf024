// A top-level Qt window: its canvas, scroll bars, system menu, title, icon and size.
#include "platform/qt/screen_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

#include "platform/base/sjis.h"
#include "platform/qt/canvas.h"
#include "platform/qt/display_settings.h"
#include "platform/qt/key_map.h"
#include "platform/qt/scale.h"
#include "platform/qt/turn_keys_dialog.h"
#include "platform/windows/player_keys.h"
#include "platform/windows/turn_keys.h"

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

ScreenWindow::ScreenWindow(WindowId id, EventBuffer& events, const Caret& caret, int bar_size,
                           PlayerState& player)
    : m_id(id),
      m_events(events),
      m_caret(caret),
      m_bar_size(bar_size),
      m_canvas(new Canvas(*this, events, caret)),
      m_h_bar(new QScrollBar(Qt::Horizontal, this)),
      m_v_bar(new QScrollBar(Qt::Vertical, this)),
      m_player(player),
      m_note_timer(new QTimer(this)) {
    m_note_timer->setSingleShot(true);
    connect(m_note_timer, &QTimer::timeout, this, [this] {
        m_note.clear();
        refresh_title();
    });
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    for (const ScrollBar which : {ScrollBar::horizontal, ScrollBar::vertical}) {
        QScrollBar* bar = bar_of(which);
        bar->setFocusPolicy(Qt::NoFocus);
        bar->hide();
        bar->installEventFilter(this);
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

void ScreenWindow::push_hold(Hold hold, bool on) {
    NativeEvent e = event(on ? NativeEvent::Kind::hold : NativeEvent::Kind::release);
    e.hold = hold;
    m_events.push(e);
}

QScrollBar* ScreenWindow::bar_of(ScrollBar which) const {
    return which == ScrollBar::horizontal ? m_h_bar : m_v_bar;
}

QSize ScreenWindow::scaled_inner(Size client) const {
    return {client.width * m_player.scale + (m_v_shown ? m_bar_size : 0),
            client.height * m_player.scale + (m_h_shown ? m_bar_size : 0)};
}

void ScreenWindow::apply(const WindowView& view) {
    m_view = view;
    m_view.menu = &m_menu;  // the copy below outlives the window system's call
    if (view.title != m_title) {
        m_title = view.title;
        refresh_title();
    }
    if (view.menu != &m_menu) m_menu = view.menu != nullptr ? *view.menu : std::vector<MenuItem>{};

    m_h_info = view.h_scroll;
    m_v_info = view.v_scroll;
    m_h_shown = view.h_bar_shown && !m_fullscreen;
    m_v_shown = view.v_bar_shown && !m_fullscreen;
    apply_bar(m_h_bar, m_h_info);
    apply_bar(m_v_bar, m_v_info);

    // Before the window first shows: a remembered scale too large for this screen gives way to
    // the largest that fits, so that the window is mapped at its size (sized after it, it would
    // keep the place where Qt put it before the manager framed it).
    const bool starting = view.visible && !view.minimized && !m_shown_once;
    if (starting) {
        m_shown_once = true;
        if (!m_player.scale_chosen) {
            if (const QScreen* s = screen()) {
                const QSize room = s->availableGeometry().size();
                m_player.scale = start_scale(view.client, {0, 0}, {room.width(), room.height()});
            }
        }
        const int asked = m_player.scale;
        while (m_player.scale > 1 && !fits_screen(scaled_inner(view.client))) --m_player.scale;
        if (m_player.scale != asked) {
            show_note(
                QCoreApplication::translate("ScreenWindow", "%1× does not fit on the screen").arg(asked));
            if (m_player.scale_on_command_line) {
                const QString line =
                    QCoreApplication::translate(
                        "ScreenWindow", "%1: --scale %2 does not fit this screen; the window opens at %3")
                        .arg(QString::fromStdString(m_player.program_name))
                        .arg(asked)
                        .arg(m_player.scale);
                std::fprintf(stderr, "%s\n", line.toUtf8().constData());
            }
        }
    }
    const QSize inner = scaled_inner(view.client);
    m_inner = inner;  // first, so that the resize below is not reported back as the user's
    const int bar_w = m_v_shown ? m_bar_size : 0;
    const int bar_h = m_h_shown ? m_bar_size : 0;
    const QSize max = view.max_inner.width > 0 && view.max_inner.height > 0 && !m_fullscreen
                          ? QSize((view.max_inner.width - bar_w) * m_player.scale + bar_w,
                                  (view.max_inner.height - bar_h) * m_player.scale + bar_h)
                          : QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    if (maximumSize() != max) setMaximumSize(max);
    // A maximised or full-screen window has the size its manager gave; one larger than the
    // view shows the view at its top-left corner (centred, when fullscreen).
    const bool manager_sized =
        m_fullscreen || m_restoring || (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) != 0;
    if (size() != inner && !manager_sized) resize(inner);
    lay_out(manager_sized ? size() : inner);

    // The position is that of the frame's top-left corner, which QWidget::move places. Only a
    // new position is applied: the window manager's own moves are the user's.
    if (view.position.x != use_default && view.position.y != use_default && view.position != m_position) {
        m_position = view.position;
        if (!m_fullscreen) move(view.position.x, view.position.y);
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
        if (m_fullscreen) {
            showFullScreen();
        } else {
            showNormal();
        }
    }
    if (starting && m_player.fullscreen_at_start) toggle_fullscreen();
}

void ScreenWindow::refit() {
    apply(m_view);
}

bool ScreenWindow::fits_screen(QSize inner) const {
    const QScreen* s = screen();
    if (s == nullptr) return true;
    const QSize room = s->availableGeometry().size();
    // The frame as the manager draws it, once it has; none before.
    const QSize frame = isVisible() ? frameGeometry().size() - geometry().size() : QSize(0, 0);
    return inner.width() + frame.width() <= room.width() && inner.height() + frame.height() <= room.height();
}

Size ScreenWindow::whole_picture() const {
    // The largest inner size is the whole picture with no bar showing.
    const Size max = m_view.max_inner;
    return max.width > 0 && max.height > 0 ? max : m_view.client;
}

bool ScreenWindow::scale_fits(int scale) const {
    const Size whole = whole_picture();
    return fits_screen(QSize(whole.width * scale, whole.height * scale));
}

void ScreenWindow::choose_scale(int scale, bool remember) {
    scale = std::clamp(scale, 1, max_display_scale);
    if (!m_fullscreen && !scale_fits(scale)) {
        show_note(QCoreApplication::translate("ScreenWindow", "%1× does not fit on the screen").arg(scale));
        return;
    }
    m_player.scale = scale;
    if (remember) save_display_scale(scale);
    if (m_fullscreen) {
        show_note(QCoreApplication::translate("ScreenWindow", "%1× when back in a window").arg(scale));
        return;
    }
    // The whole picture at the new scale, whatever size the window was given by hand: the
    // window system hears the whole size and answers with the window at it.
    NativeEvent n = event(NativeEvent::Kind::resize);
    n.size = whole_picture();
    m_events.push(n);
    refit();
}

void ScreenWindow::toggle_fullscreen() {
    m_fullscreen = !m_fullscreen;
    if (m_fullscreen) {
        m_restoring = false;
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        showFullScreen();
        refit();
        return;
    }
    // The manager gives the window its place and size from before; sizing it before that would
    // put it where the fullscreen window was, its frame off the screen. So the size follows
    // the manager's first answer (or a moment, when there is none).
    m_restoring = true;
    showNormal();
    lay_out(size());
    QTimer::singleShot(300, this, [this] { end_restoring(); });
}

void ScreenWindow::end_restoring() {
    if (!m_restoring) return;
    m_restoring = false;
    refit();
}

void ScreenWindow::set_paused(bool paused) {
    m_canvas->set_paused(paused);
    refresh_title();
}

void ScreenWindow::show_note(const QString& note) {
    m_note = note;
    refresh_title();
    m_note_timer->start(2000);
}

void ScreenWindow::refresh_title() {
    QString title = to_qstring(m_title);
    if (m_player.paused)
        title += QStringLiteral(" — ") + QCoreApplication::translate("ScreenWindow", "Paused");
    if (!m_note.isEmpty()) title += QStringLiteral(" — ") + m_note;
    setWindowTitle(title);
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
    if (m_fullscreen) {
        // The whole screen is the canvas: the client at the largest scale that fits, centred.
        const QSize room = size();
        const int scale = largest_fitting_scale(m_view.client, {room.width(), room.height()});
        m_canvas->setGeometry(0, 0, room.width(), room.height());
        m_canvas->set_scale(scale, QPoint((room.width() - m_view.client.width * scale) / 2,
                                          (room.height() - m_view.client.height * scale) / 2));
        m_v_bar->setVisible(false);
        m_h_bar->setVisible(false);
        return;
    }
    const int bar_w = m_v_shown ? m_bar_size : 0;
    const int bar_h = m_h_shown ? m_bar_size : 0;
    const int w = std::max(0, inner.width() - bar_w);
    const int h = std::max(0, inner.height() - bar_h);
    m_canvas->setGeometry(0, 0, w, h);
    m_canvas->set_scale(m_player.scale, QPoint(0, 0));
    if (m_v_shown) m_v_bar->setGeometry(w, 0, bar_w, h);
    if (m_h_shown) m_h_bar->setGeometry(0, h, w, bar_h);
    m_v_bar->setVisible(m_v_shown);
    m_h_bar->setVisible(m_h_shown);
}

void ScreenWindow::show_picture(const Surface& picture, const Rect& damage) {
    m_canvas->show_picture(&picture, damage);
}

void ScreenWindow::update_client(const Rect& r) {
    if (!r.empty()) m_canvas->update(m_canvas->to_widget(r));
}

void ScreenWindow::open_menu(QPoint canvas_point) {
    if (m_open_menu && m_open_menu->isVisible()) return;
    m_open_menu = std::make_unique<QMenu>(this);
    add_items(*m_open_menu, m_menu, m_id, m_events);
    if (!m_menu.empty()) m_open_menu->addSeparator();
    add_player_entries(*m_open_menu);
    m_open_menu->addSeparator();
    connect(m_open_menu->addAction(QCoreApplication::translate("ScreenWindow", "&Close")),
            &QAction::triggered, m_open_menu.get(),
            [this] { m_events.push(event(NativeEvent::Kind::close)); });
    // The menu holds the program from its opening to its closing, as a modal menu loop would;
    // the closing comes before the entry chosen, which then finds the program held no more.
    push_hold(Hold::menu, true);
    connect(m_open_menu.get(), &QMenu::aboutToHide, this, [this] { push_hold(Hold::menu, false); });
    m_open_menu->popup(m_canvas->mapToGlobal(canvas_point));
}

void ScreenWindow::add_player_entries(QMenu& menu) {
    QMenu* view = menu.addMenu(QCoreApplication::translate("ScreenWindow", "&View"));
    for (int n = 1; n <= max_display_scale; ++n) {
        // A scale whose whole picture does not fit this screen is shown, disabled, with why.
        const bool fits = m_fullscreen || n == 1 || scale_fits(n);
        QAction* a = view->addAction(
            fits ? QCoreApplication::translate("ScreenWindow", "&%1×\tCtrl+%1").arg(n)
                 : QCoreApplication::translate("ScreenWindow", "%1× — does not fit on the screen\tCtrl+%1")
                       .arg(n));
        a->setEnabled(fits);
        a->setCheckable(true);
        a->setChecked(m_player.scale == n);
        connect(a, &QAction::triggered, this, [this, n] { choose_scale(n, true); });
    }
    view->addSeparator();
    QAction* full = view->addAction(QCoreApplication::translate("ScreenWindow", "&Fullscreen\tF11"));
    full->setCheckable(true);
    full->setChecked(m_fullscreen);
    connect(full, &QAction::triggered, this, [this] { toggle_fullscreen(); });

    QAction* pause = menu.addAction(QCoreApplication::translate("ScreenWindow", "&Pause\tPause, Alt+P"));
    pause->setCheckable(true);
    pause->setChecked(m_player.paused);
    connect(pause, &QAction::triggered, this, [this] {
        m_events.push(event(m_player.paused ? NativeEvent::Kind::resume : NativeEvent::Kind::pause));
    });
    QAction* automatic =
        menu.addAction(QCoreApplication::translate("ScreenWindow", "&Auto-pause when minimized or inactive"));
    automatic->setCheckable(true);
    automatic->setChecked(m_player.auto_pause);
    connect(automatic, &QAction::triggered, this, [this](bool on) {
        m_player.auto_pause = on;
        save_auto_pause(on);
    });
    connect(menu.addAction(QCoreApplication::translate("ScreenWindow", "&Screenshot\tF12")),
            &QAction::triggered, this, [this] { m_events.push(event(NativeEvent::Kind::screenshot)); });
    connect(menu.addAction(QCoreApplication::translate("ScreenWindow", "&Keys…")), &QAction::triggered, this,
            [this] { show_keys(); });
    connect(menu.addAction(QCoreApplication::translate("ScreenWindow", "&Turn keys…")), &QAction::triggered,
            this, [this] { show_turn_keys(); });
}

namespace {

QString escaped(const std::string& utf8) {
    return QString::fromStdString(utf8).toHtmlEscaped();
}

QString row(const QString& keys, const QString& what) {
    return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(keys, what);
}

// The window's own keys, for any program on the runtime: the keys, then what they do.
QString window_keys_html() {
    const std::pair<const char*, const char*> rows[] = {
        {"<b>Pause</b>, <b>Alt+P</b>", QT_TRANSLATE_NOOP("ScreenWindow", "pause, resume")},
        {"<b>F11</b>, <b>Alt+Enter</b>", QT_TRANSLATE_NOOP("ScreenWindow", "fullscreen, window")},
        {"<b>Ctrl+1</b> … <b>Ctrl+4</b>", QT_TRANSLATE_NOOP("ScreenWindow", "scale 1× to 4×")},
        {"<b>F12</b>", QT_TRANSLATE_NOOP("ScreenWindow", "screenshot to the Pictures folder")},
        {QT_TRANSLATE_NOOP("ScreenWindow", "<b>Right-click</b>, <b>Menu</b>, <b>Shift+F10</b>"),
         QT_TRANSLATE_NOOP("ScreenWindow", "the window menu")},
        {"<b>Alt+F4</b>", QT_TRANSLATE_NOOP("ScreenWindow", "close")},
    };
    QString html;
    for (const auto& [keys, what] : rows) {
        html += row(QCoreApplication::translate("ScreenWindow", keys),
                    QCoreApplication::translate("ScreenWindow", what));
    }
    return html;
}

// The player's turn keys, when they are not 4 and 6, and the gamepad's buttons: each key a
// button gives, with the buttons that give it, as the table of the pad has them now.
QString turn_and_pad_keys_html(const TurnKeys& turn_keys) {
    QString html;
    const TurnKeys defaults;
    if (turn_keys.key_ccw != defaults.key_ccw || turn_keys.key_cw != defaults.key_cw) {
        html += row(QStringLiteral("<b>%1</b>").arg(turn_key_text(turn_keys.key_ccw)),
                    QCoreApplication::translate("ScreenWindow", "the turn key: as 4"));
        html += row(QStringLiteral("<b>%1</b>").arg(turn_key_text(turn_keys.key_cw)),
                    QCoreApplication::translate("ScreenWindow", "the turn key: as 6"));
    }
    const std::pair<int, const char*> roles[] = {
        {'4', QT_TRANSLATE_NOOP("ScreenWindow", "as 4 (turn counter-clockwise)")},
        {'6', QT_TRANSLATE_NOOP("ScreenWindow", "as 6 (turn clockwise)")},
        {'Y', QT_TRANSLATE_NOOP("ScreenWindow", "as Y")},
        {'N', QT_TRANSLATE_NOOP("ScreenWindow", "as N")},
        {vk::space, QT_TRANSLATE_NOOP("ScreenWindow", "as the space bar (any key)")},
        {vk::pause, QT_TRANSLATE_NOOP("ScreenWindow", "as Pause: pause, resume")},
    };
    // The d-pad first, then the shoulders, the face buttons, Start and Back, the rest.
    constexpr PadButton order[] = {
        PadButton::dpad_left,
        PadButton::dpad_right,
        PadButton::left_shoulder,
        PadButton::right_shoulder,
        PadButton::a,
        PadButton::b,
        PadButton::x,
        PadButton::y,
        PadButton::start,
        PadButton::back,
        PadButton::dpad_up,
        PadButton::dpad_down,
        PadButton::left_stick,
        PadButton::right_stick,
    };
    for (const auto& [key, what] : roles) {
        QStringList buttons;
        for (const PadButton b : order) {
            const std::optional<NativeEvent> e = pad_key_event(turn_keys, b, true);
            if (e && e->key == key)
                buttons << QStringLiteral("<b>%1</b>").arg(pad_button_text(b).toHtmlEscaped());
        }
        if (!buttons.isEmpty())
            html +=
                row(buttons.join(QStringLiteral(", ")), QCoreApplication::translate("ScreenWindow", what));
    }
    return html;
}

}  // namespace

void ScreenWindow::show_keys() {
    // Not modal, but the program is held while the player reads, as by the menu.
    if (m_keys == nullptr) {
        auto* dialog = new QDialog(this);
        dialog->setWindowTitle(QCoreApplication::translate("ScreenWindow", "Keys"));
        auto* layout = new QVBoxLayout(dialog);
        m_keys_text = new QLabel;
        m_keys_text->setTextFormat(Qt::RichText);
        layout->addWidget(m_keys_text);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
        connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
        layout->addWidget(buttons);
        connect(dialog, &QDialog::finished, this, [this] { dialog_closed(); });
        m_keys = dialog;
    }
    QString html = QStringLiteral("<table cellspacing=6>");
    if (!m_player.program_keys.empty()) {
        html += QStringLiteral("<tr><td colspan=2><b>%1</b></td></tr>")
                    .arg(QCoreApplication::translate("ScreenWindow", "%1 — the program's keys")
                             .arg(to_qstring(m_title).toHtmlEscaped()));
        // The program tells both languages: English, or Japanese with the English beside it.
        for (const KeyHelp& k : m_player.program_keys) {
            const QString what = m_player.japanese
                                     ? escaped(k.japanese) + QStringLiteral(" (%1)").arg(escaped(k.english))
                                     : escaped(k.english);
            html += QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>").arg(escaped(k.keys), what);
        }
    }
    // The turn keys and the pad as of now: the player may have chosen others since last time.
    html += QStringLiteral("<tr><td colspan=2><br><b>%1</b></td></tr>")
                .arg(QCoreApplication::translate("ScreenWindow", "the turn keys and the gamepad"));
    html += turn_and_pad_keys_html(m_player.turn_keys);
    html += QStringLiteral("<tr><td colspan=2><br><b>%1</b></td></tr>")
                .arg(QCoreApplication::translate("ScreenWindow", "the window's keys"));
    html += window_keys_html() + QStringLiteral("</table>");
    m_keys_text->setText(html);
    if (!m_keys->isVisible()) dialog_opened();
    m_keys->show();
    m_keys->raise();
    m_keys->activateWindow();
}

void ScreenWindow::show_turn_keys() {
    // Like the keys dialog: not modal, the program held while it is open.
    if (m_turn_keys == nullptr) {
        m_turn_keys = new TurnKeysDialog(m_player.turn_keys, this);
        connect(m_turn_keys, &QDialog::accepted, this, [this] {
            m_player.turn_keys = usable(m_turn_keys->chosen());
            if (!save_turn_keys(m_player.turn_keys))
                show_note(QCoreApplication::translate("ScreenWindow", "turn keys not remembered"));
        });
        connect(m_turn_keys, &QDialog::finished, this, [this] { dialog_closed(); });
    }
    if (!m_turn_keys->isVisible()) {
        m_turn_keys->show_choice(m_player.turn_keys);
        dialog_opened();
    }
    m_turn_keys->show();
    m_turn_keys->raise();
    m_turn_keys->activateWindow();
}

void ScreenWindow::dialog_opened() {
    if (m_dialogs_open++ == 0) push_hold(Hold::dialog, true);
}

void ScreenWindow::dialog_closed() {
    if (m_dialogs_open > 0 && --m_dialogs_open == 0) push_hold(Hold::dialog, false);
}

void ScreenWindow::auto_pause(bool lost) {
    if (lost) {
        if (m_player.auto_pause && !m_player.paused && !m_player.auto_paused) {
            m_player.auto_paused = true;
            m_events.push(event(NativeEvent::Kind::pause));
        }
    } else if (m_player.auto_paused) {
        m_player.auto_paused = false;
        m_events.push(event(NativeEvent::Kind::resume));
    }
}

QPoint ScreenWindow::keyboard_menu_point() const {
    const QRect client = m_canvas->rect();
    if (client.isEmpty()) return {0, 0};
    if (m_caret.visible() && m_caret.owner == m_id) {
        // A caret scrolled out of the view still opens the menu on the client area.
        const QRect caret = m_canvas->to_widget({m_caret.position.x, m_caret.position.y, m_caret.position.x,
                                                 m_caret.position.y + m_caret.size.height});
        return {std::clamp(caret.left(), 0, client.right()),
                std::clamp(caret.bottom() + 1, 0, client.bottom())};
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
            // A move that is no drag (the wheel goes around the bar, see eventFilter): a line.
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

void ScreenWindow::wheelEvent(QWheelEvent* e) {
    e->accept();
    const QPoint turned = e->angleDelta();
    const bool shift = (e->modifiers() & Qt::ShiftModifier) != 0;
    for (const ScrollBar which : {ScrollBar::vertical, ScrollBar::horizontal}) {
        const int delta = which == ScrollBar::vertical ? turned.y() : turned.x();
        if (delta == 0) continue;
        NativeEvent n = event(NativeEvent::Kind::wheel);
        n.bar = which;
        n.delta = delta;
        n.shift = shift;
        n.lines = QApplication::wheelScrollLines();
        m_events.push(n);
    }
}

bool ScreenWindow::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Wheel && (watched == m_h_bar || watched == m_v_bar)) {
        wheelEvent(static_cast<QWheelEvent*>(e));
        return true;
    }
    return QWidget::eventFilter(watched, e);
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
            auto_pause(minimized);
        }
    }
    QWidget::changeEvent(e);
}

void ScreenWindow::resizeEvent(QResizeEvent* e) {
    // Until the window system answers, the bars keep to the edges of the new size.
    lay_out(e->size());
    // Fullscreen is the player's view of the same client: the program gets no new size.
    if (m_fullscreen) return;
    if (m_restoring) {
        // The manager's answer to the end of fullscreen: now the window takes its own size.
        QTimer::singleShot(0, this, [this] { end_restoring(); });
        return;
    }
    if (e->size() != m_inner) {
        m_inner = e->size();
        // In client units: the part beyond the bars divided by the scale.
        const int bar_w = m_v_shown ? m_bar_size : 0;
        const int bar_h = m_h_shown ? m_bar_size : 0;
        NativeEvent n = event(NativeEvent::Kind::resize);
        n.size = {std::max(0, m_inner.width() - bar_w) / m_player.scale + bar_w,
                  std::max(0, m_inner.height() - bar_h) / m_player.scale + bar_h};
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
    const bool shift = (e->modifiers() & Qt::ShiftModifier) != 0;
    NativeEvent n = event(NativeEvent::Kind::key_down);
    n.key = m.virtual_key;
    n.ctrl = k.ctrl;
    n.shift = shift;
    n.alt = k.alt || m.virtual_key == vk::menu;
    n.text_length = static_cast<std::uint8_t>(std::min<std::size_t>(m.text_cp932.size(), sizeof n.text));
    std::memcpy(n.text, m.text_cp932.data(), n.text_length);
    // The player's own turn keys reach the window system as 4 and 6.
    n = translate_turn_key(m_player.turn_keys, n);
    // A player's key held down does its command once (the window system takes the key); a key
    // the program asks for repeats as any other.
    if (e->isAutoRepeat() && player_key_left(n.key, k.alt, k.ctrl, shift) != PlayerKey::none) return;
    m_events.set_key(n.key, true);
    m_events.push(n);  // one per press, and one per repeat; the Menu key opens the menu there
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
    n.ctrl = k.ctrl;
    n.shift = (e->modifiers() & Qt::ShiftModifier) != 0;
    n = translate_turn_key(m_player.turn_keys, n);
    m_events.set_key(n.key, false);
    m_events.push(n);
}

void ScreenWindow::focusInEvent(QFocusEvent* e) {
    if (e->reason() != Qt::PopupFocusReason) {
        m_events.push(event(NativeEvent::Kind::focus_in));
        auto_pause(false);
    }
    QWidget::focusInEvent(e);
}

void ScreenWindow::focusOutEvent(QFocusEvent* e) {
    if (e->reason() != Qt::PopupFocusReason) {
        m_events.release_all_keys();
        m_events.push(event(NativeEvent::Kind::focus_out));
        auto_pause(true);
    }
    QWidget::focusOutEvent(e);
}

}  // namespace platform::qt

// The runtime's own main window on a real display: start-up, window procedure, view and scroll
// bars as the game gets them, under a program body that draws a box on the picture's outer
// pixels, puts the cursor on at column 10, row 5 and then serves the window until it is closed.
// A real-window test drives it from outside and reads what it prints:
//
//   bar N                  once: the thickness of a scroll bar
//   frame_rect WxH         once: the window size computed at creation
//   state client WxH hbar H vbar V canvas WxH shown H V max WxH
//                          at every change: the runtime's client rectangle and its scroll bars,
//                          then what the real window shows: the size of the widget that paints
//                          the picture, which of its scroll bars are visible, its size limit
//   menu X,Y               when the window menu opens: its top-left in client coordinates
//   menu closed            when it has closed (both told from Qt's events: the program itself
//                          is held while the menu is open)
//   corners C C C C        after the key P: the colours (RRGGBB) of the four corner pixels of the
//                          client area, read back from the X server
//   box RRGGBB             once: the colour of the box
//   wheel N                once: the lines a notch of the mouse wheel scrolls on this desktop
//   view C R               at every change: the first column and row the view shows, as the
//                          scroll bars' positions say
//   cursor on|off          after the key C, which switches the cursor off and on
//
// Exit status 0 when the window was closed.

#include <QApplication>
#include <QMenu>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>

#include <cstdio>
#include <string>

#include "embed.h"
#include "entry.h"
#include "host.h"
#include "lang.h"
#include "platform/windows/backend.h"
#include "platform/windows/window_system.h"
#include "screen.h"

namespace {

constexpr std::uint16_t box_colour = 6;

const rt::ModuleRecord probe_module = rt::make_module("Probe");

// The top-level widget of the main window (popups are top-level widgets too).
QWidget* main_widget() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->windowType() == Qt::Window) return w;
    }
    return nullptr;
}

QWidget* canvas_of(QWidget* top) {
    return top != nullptr ? top->childAt(0, 0) : nullptr;
}

bool bar_visible(QWidget* top, Qt::Orientation o) {
    for (QScrollBar* bar : top->findChildren<QScrollBar*>()) {
        if (bar->orientation() == o) return bar->isVisibleTo(top);
    }
    return false;
}

std::string state_line() {
    const platform::WindowId w = rt::embed::main_window();
    if (w == 0 || !platform::is_window(w)) return {};
    const platform::Rect client = platform::client_rect(w);
    QWidget* top = main_widget();
    QWidget* canvas = canvas_of(top);
    if (top == nullptr || canvas == nullptr) return {};
    const auto shown = [w](platform::ScrollBar bar) {
        return platform::scroll_info(w, bar).visible() ? 1 : 0;
    };
    char line[200];
    std::snprintf(line, sizeof line, "state client %dx%d hbar %d vbar %d canvas %dx%d shown %d %d max %dx%d",
                  client.width(), client.height(), shown(platform::ScrollBar::horizontal),
                  shown(platform::ScrollBar::vertical), canvas->width(), canvas->height(),
                  bar_visible(top, Qt::Horizontal) ? 1 : 0, bar_visible(top, Qt::Vertical) ? 1 : 0,
                  top->maximumWidth(), top->maximumHeight());
    return line;
}

void say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Tells when a menu shows and hides.
class MenuWatcher final : public QObject {
public:
    bool eventFilter(QObject* object, QEvent* e) override {
        auto* menu = qobject_cast<QMenu*>(object);
        if (menu == nullptr || menu->parentWidget() == nullptr || menu->parentWidget()->isWindow() == false) {
            return false;
        }
        if (e->type() == QEvent::Show) {
            QWidget* canvas = canvas_of(main_widget());
            if (canvas == nullptr) return false;
            const QPoint at = canvas->mapFromGlobal(menu->geometry().topLeft());
            say("menu " + std::to_string(at.x()) + "," + std::to_string(at.y()));
        } else if (e->type() == QEvent::Hide) {
            say("menu closed");
        }
        return false;
    }
};

// The client area as the X server holds it, after the window has painted what it has.
void report_corners() {
    platform::present_all();
    QWidget* top = main_widget();
    QWidget* canvas = canvas_of(top);
    if (canvas == nullptr) return;
    top->repaint();
    const QImage image =
        top->screen()->grabWindow(top->winId(), 0, 0, canvas->width(), canvas->height()).toImage();
    if (image.isNull()) return;
    const int r = image.width() - 1;
    const int b = image.height() - 1;
    char line[80];
    std::snprintf(line, sizeof line, "corners %06X %06X %06X %06X", image.pixel(0, 0) & 0xFFFFFF,
                  image.pixel(r, 0) & 0xFFFFFF, image.pixel(0, b) & 0xFFFFFF, image.pixel(r, b) & 0xFFFFFF);
    say(line);
}

void probe_body() {
    rt::set_current_module(&probe_module);
    rt::set_main_module(&probe_module);
    const platform::WindowId w = rt::embed::main_window();

    rt::statement();
    rt::cls(0, 0);
    rt::statement();
    rt::line_draw(0, 0, 0, 0, 0, 639, 431, 65535, box_colour, rt::shape_box, 0, 65535,
                  rt::line_first | rt::line_second | rt::line_colour);
    rt::statement();
    std::uint16_t cursor = 1;
    rt::locate(0, 10, 5, cursor, rt::locate_column | rt::locate_row | rt::locate_cursor);

    say("bar " + std::to_string(platform::backend().scroll_bar_size()));
    const platform::Rect frame = platform::window_rect(w);
    say("frame_rect " + std::to_string(frame.width()) + "x" + std::to_string(frame.height()));
    char colour[32];
    std::snprintf(colour, sizeof colour, "box %06X",
                  rt::embed::capture_screen()->bitmap->pixel(0, 0) & 0xFFFFFF);
    say(colour);
    say("wheel " + std::to_string(QApplication::wheelScrollLines()));

    qApp->installEventFilter(new MenuWatcher);
    std::string last_state;
    std::string last_view;
    rt::StringDescriptor key;
    for (;;) {
        rt::statement();
        rt::inkey_s(0);
        rt::str_assign(key);
        if (key.length == 1 && (key.data[0] == 'p' || key.data[0] == 'P')) report_corners();
        if (key.length == 1 && (key.data[0] == 'c' || key.data[0] == 'C')) {
            cursor = cursor == 1 ? 0 : 1;
            rt::locate(0, 0, 0, cursor, rt::locate_cursor);
            say(cursor == 1 ? "cursor on" : "cursor off");
        }
        if (const std::string line = state_line(); !line.empty() && line != last_state) {
            last_state = line;
            say(line);
        }
        const std::string view =
            "view " + std::to_string(platform::scroll_info(w, platform::ScrollBar::horizontal).pos) + " " +
            std::to_string(platform::scroll_info(w, platform::ScrollBar::vertical).pos);
        if (view != last_view) {
            last_view = view;
            say(view);
        }
        rt::wait(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return rt::run_in_window(argc, argv, &probe_body);
}

#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLibraryInfo>
#include <QStyle>
#include <QTimer>

#include <time.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "platform/clock.h"
#include "platform/qt/event_buffer.h"
#include "platform/qt/message_box.h"
#include "platform/qt/poll_clock.h"
#include "platform/qt/screen_window.h"
#include "platform/qt/window_icon.h"

namespace platform::qt {

namespace {

// An idle processEvents() costs about 0.6 us; the pump may ask many times a millisecond.
constexpr std::uint64_t poll_interval_us = 1000;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

bool can_connect_x(const std::string& display) {
    int screen = 0;
    xcb_connection_t* c = xcb_connect(display.c_str(), &screen);
    const bool ok = xcb_connection_has_error(c) == 0;
    xcb_disconnect(c);
    return ok;
}

bool have_wayland_plugin() {
    const QDir dir(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !dir.entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
}

// Why Qt could not open a window here, or empty when it can. Qt itself aborts the process
// when its platform plugin finds no display, so this is decided before QApplication exists.
std::string display_problem() {
    const std::string display = env("DISPLAY");
    std::string platform = env("QT_QPA_PLATFORM");
    platform = platform.substr(0, platform.find(':'));
    if (platform.empty()) {
        if (!display.empty()) {
            return can_connect_x(display) ? "" : "cannot connect to display " + display;
        }
        if (!env("WAYLAND_DISPLAY").empty() && have_wayland_plugin()) return "";
        return "no display (set DISPLAY)";
    }
    if (platform == "xcb") {
        if (display.empty()) return "no display (set DISPLAY)";
        return can_connect_x(display) ? "" : "cannot connect to display " + display;
    }
    if (platform.starts_with("wayland") && env("WAYLAND_DISPLAY").empty()) {
        return "no display (set WAYLAND_DISPLAY)";
    }
    return "";  // offscreen, vnc and the others need nothing from the environment
}

std::string program_name(int argc, char** argv) {
    if (argc < 1 || argv[0] == nullptr) return "ptpn98";
    std::string name = argv[0];
    const auto slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

Rect caret_rect(const Caret& c) {
    return {c.position.x, c.position.y, c.position.x + c.size.width, c.position.y + c.size.height};
}

// The real window. Calls come from the one program thread; Qt runs only inside poll_events,
// wait_events and message_box, and its handlers only collect events, which are delivered
// after Qt returns.
class QtBackend final : public Backend {
public:
    QtBackend(int& argc, char** argv) : m_app(argc, argv), m_clock(poll_interval_us) {
        QApplication::setQuitOnLastWindowClosed(false);
        // The window class's icon; Qt's default stays when it is not found.
        if (const QIcon icon = program_icon(); !icon.isNull()) QApplication::setWindowIcon(icon);
        m_wake.setSingleShot(true);
        m_wake.setTimerType(Qt::PreciseTimer);
        m_bar_size = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    }
    ~QtBackend() override { m_windows.clear(); }

    // The frame belongs to the window manager, which draws it outside the window it was given:
    // the runtime's sizes (start size, largest size, scroll bars) are those of the inner area.
    // Frames learned once a manager has framed a window would change the sizes mid-run.
    Rect frame_margins(std::uint32_t) const override { return {}; }
    int scroll_bar_size() const override { return m_bar_size; }

    void window_created(const WindowView& view) override {
        auto w = std::make_unique<ScreenWindow>(view.id, m_events, m_caret, m_bar_size);
        w->apply(view);
        m_windows[view.id] = std::move(w);
    }
    void window_changed(const WindowView& view) override {
        if (ScreenWindow* w = find(view.id)) w->apply(view);
    }
    void window_destroyed(WindowId id) override {
        const auto it = m_windows.find(id);
        if (it == m_windows.end()) return;
        it->second->hide();
        m_windows.erase(it);
    }
    void present(WindowId id, const Surface& picture, const Rect& damage) override {
        if (ScreenWindow* w = find(id)) w->show_picture(picture, damage);
    }
    void caret_changed(const Caret& caret) override {
        const Caret old = m_caret;
        m_caret = caret;
        if (ScreenWindow* w = find(old.owner)) w->update_client(caret_rect(old));
        if (ScreenWindow* w = find(caret.owner)) w->update_client(caret_rect(caret));
    }

    void poll_events(EventSink& sink) override {
        if (m_clock.due()) pump(QEventLoop::AllEvents);
        m_events.deliver(sink);
    }
    void wait_events(EventSink& sink, std::uint64_t max_us) override {
        if (m_events.empty()) pump(QEventLoop::AllEvents);
        const std::uint64_t start = monotonic_us();
        while (m_events.empty()) {
            const std::uint64_t waited = monotonic_us() - start;
            if (waited >= max_us) break;
            const std::uint64_t left_ms = (max_us - waited + 999) / 1000;
            m_wake.start(static_cast<int>(std::min<std::uint64_t>(left_ms, 1u << 30)));
            pump(QEventLoop::WaitForMoreEvents);
        }
        m_wake.stop();
        m_clock.restart();
        m_events.deliver(sink);
    }
    bool key_down_now(int virtual_key) const override { return m_events.key_down(virtual_key); }

    LocalTime local_time() override { return system_local_time(); }
    std::uint64_t monotonic_us() override { return system_monotonic_us(); }
    // Sleeps without looking at events: the window is not serviced meanwhile.
    void sleep_ms(std::uint32_t ms) override { system_sleep_ms(ms); }

    void set_clipboard_text(const std::string& utf8) override {
        QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
    }
    void set_clipboard_image(const Surface& image) override {
        const QImage view(reinterpret_cast<const uchar*>(image.data()), image.width(), image.height(),
                          image.width() * 4, QImage::Format_RGB32);
        QGuiApplication::clipboard()->setImage(view.copy());  // the clipboard outlives the surface
    }
    BoxAnswer message_box(WindowId owner, std::string_view text_utf8, std::string_view caption_utf8,
                          BoxIcon icon, BoxButtons buttons, EventSink& sink) override {
        const BoxAnswer answer = run_message_box(
            find(owner), text_utf8, caption_utf8, icon, buttons,
            [this, owner] {
                NativeEvent e;
                e.kind = NativeEvent::Kind::help;
                e.window = owner;
                m_events.push(e);
            },
            [this, &sink] { m_events.deliver(sink); });
        m_clock.restart();
        return answer;
    }
    void beep() override { QApplication::beep(); }

private:
    ScreenWindow* find(WindowId id) const {
        const auto it = m_windows.find(id);
        return it == m_windows.end() ? nullptr : it->second.get();
    }
    void pump(QEventLoop::ProcessEventsFlags flags) {
        QCoreApplication::processEvents(flags);
        // Outside a running event loop Qt never deletes deferred objects by itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QApplication m_app;  // first: constructed before and destroyed after everything of Qt
    PollClock m_clock;
    QTimer m_wake;
    EventBuffer m_events;
    Caret m_caret;
    std::map<WindowId, std::unique_ptr<ScreenWindow>> m_windows;
    int m_bar_size = 16;
};

}  // namespace

std::unique_ptr<Backend> make_backend(int& argc, char** argv) {
    const std::string problem = display_problem();
    if (!problem.empty()) {
        std::fprintf(stderr, "%s: cannot open a window: %s\n", program_name(argc, argv).c_str(),
                     problem.c_str());
        return nullptr;
    }
    return std::make_unique<QtBackend>(argc, argv);
}

}  // namespace platform::qt

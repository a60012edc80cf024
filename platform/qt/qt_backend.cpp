// The Qt backend: the display connection, Qt's event processing, windows, boxes, clipboard.
#include "platform/qt/qt_backend.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QLibraryInfo>
#include <QStringList>
#include <QStyle>
#include <QTimer>
#include <QTranslator>

#include <time.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/qt/display_settings.h"
#include "platform/qt/gamepads.h"
#include "platform/qt/message_box.h"
#include "platform/qt/player_state.h"
#include "platform/qt/player_texts.h"
#include "platform/qt/poll_clock.h"
#include "platform/qt/scale.h"
#include "platform/qt/screen_window.h"
#include "platform/qt/wait_timer.h"
#include "platform/qt/window_icon.h"
#include "platform/windows/clock.h"
#include "platform/windows/event_buffer.h"

namespace platform::qt {

namespace {

// An idle processEvents() costs about 0.6 us; the pump may ask many times a millisecond.
constexpr std::uint64_t poll_interval_us = 1000;

std::string env(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

// An X connection kept open until Qt has its own: a server whose last client leaves resets and
// refuses connections meanwhile, so that closing the trial connection could fail Qt's.
class HeldConnection {
public:
    HeldConnection() = default;
    HeldConnection(const HeldConnection&) = delete;
    HeldConnection& operator=(const HeldConnection&) = delete;
    ~HeldConnection() {
        if (m_connection != nullptr) xcb_disconnect(m_connection);
    }

    // Whether the display takes a connection; the first good one is kept (Qt's X platform has
    // one display, however often the platform list names it).
    bool connect(const std::string& display) {
        if (m_connection != nullptr) return true;
        int screen = 0;
        xcb_connection_t* c = xcb_connect(display.c_str(), &screen);
        if (xcb_connection_has_error(c) != 0) {
            xcb_disconnect(c);
            return false;
        }
        m_connection = c;
        return true;
    }

private:
    xcb_connection_t* m_connection = nullptr;
};

// The value of Qt's option NAME ("-platform", "-display") on the command line, which Qt also
// takes with two dashes; the last one counts, as in Qt. OTHERWISE when there is none.
std::string qt_option(int argc, char** argv, std::string_view name, std::string otherwise) {
    for (int i = 1; i + 1 < argc; ++i) {
        std::string_view arg = argv[i] != nullptr ? argv[i] : "";
        if (arg.starts_with("--")) arg.remove_prefix(1);
        if (arg == name) otherwise = argv[++i] != nullptr ? argv[i] : "";
    }
    return otherwise;
}

// Whether a Wayland platform plugin is where Qt looks for one: its own plugin folder, those
// of QT_PLUGIN_PATH, and QT_QPA_PLATFORM_PLUGIN_PATH (or -platformpluginpath).
bool have_wayland_plugin(int argc, char** argv) {
    QStringList dirs{QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms")};
    for (const QString& dir : QString::fromLocal8Bit(env("QT_PLUGIN_PATH")).split(u':', Qt::SkipEmptyParts)) {
        dirs << dir + QStringLiteral("/platforms");
    }
    const std::string platform_dir =
        qt_option(argc, argv, "-platformpluginpath", env("QT_QPA_PLATFORM_PLUGIN_PATH"));
    if (!platform_dir.empty()) dirs << QString::fromLocal8Bit(platform_dir.c_str());
    return std::any_of(dirs.begin(), dirs.end(), [](const QString& dir) {
        return !QDir(dir).entryList({QStringLiteral("libqwayland*")}, QDir::Files).isEmpty();
    });
}

// The platforms Qt tries in turn, without their arguments ("xcb:foo" is xcb): the list that
// -platform or QT_QPA_PLATFORM names ("wayland;xcb"), else Wayland first when WAYLAND_DISPLAY
// or the session type asks for it, then X.
std::vector<std::string> platforms_to_try(int argc, char** argv) {
    const std::string names = qt_option(argc, argv, "-platform", env("QT_QPA_PLATFORM"));
    std::vector<std::string> platforms;
    if (names.empty()) {
        if (!env("WAYLAND_DISPLAY").empty() || env("XDG_SESSION_TYPE") == "wayland") {
            platforms.emplace_back("wayland");
        }
        platforms.emplace_back("xcb");
        return platforms;
    }
    std::size_t start = 0;
    while (start <= names.size()) {
        const std::size_t end = std::min(names.find(';', start), names.size());
        const std::string entry = names.substr(start, end - start);
        if (!entry.empty()) platforms.push_back(entry.substr(0, entry.find(':')));
        start = end + 1;
    }
    return platforms;
}

// Why Qt's platform PLATFORM could not open a window here, or empty when it can.
std::string platform_problem(const std::string& platform, const std::string& x_display, int argc, char** argv,
                             HeldConnection& held) {
    if (platform == "xcb") {
        if (x_display.empty()) return "no display (set DISPLAY)";
        return held.connect(x_display) ? "" : "cannot connect to display " + x_display;
    }
    if (platform.starts_with("wayland")) {
        if (!have_wayland_plugin(argc, argv)) return "the Wayland platform plugin of Qt is not installed";
        if (env("WAYLAND_DISPLAY").empty()) return "no display (set WAYLAND_DISPLAY)";
    }
    return "";  // offscreen, vnc and the others need nothing from the environment
}

// Why Qt could not open a window here, or empty when it can: each platform it would try has a
// problem. Qt itself aborts the process when none of them starts, so this is decided before
// QApplication exists; HELD keeps the X connection that was tried.
std::string display_problem(int argc, char** argv, HeldConnection& held) {
    const std::string x_display = qt_option(argc, argv, "-display", env("DISPLAY"));
    std::string problems;
    for (const std::string& platform : platforms_to_try(argc, argv)) {
        const std::string problem = platform_problem(platform, x_display, argc, argv, held);
        if (problem.empty()) return "";
        if (problems.find(problem) == std::string::npos) {
            problems += (problems.empty() ? "" : "; ") + problem;
        }
    }
    return problems;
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
    QtBackend(int& argc, char** argv, const DisplayOptions& options)
        : m_app(argc, argv), m_clock(poll_interval_us) {
        m_player.japanese = load_player_texts(m_texts);
        if (m_player.japanese) QCoreApplication::installTranslator(&m_texts);
        const DisplaySettings settings = load_display_settings();
        m_player.scale_on_command_line = options.scale >= 1 && options.scale <= max_display_scale;
        m_player.scale_chosen = m_player.scale_on_command_line || settings.scale.has_value();
        m_player.scale = m_player.scale_on_command_line ? options.scale : settings.scale.value_or(1);
        m_player.program_name = program_name(argc, argv);
        m_player.auto_pause = settings.auto_pause;
        m_player.fullscreen_at_start = options.fullscreen;
        m_player.turn_keys = load_turn_keys();
        m_gamepads = std::make_unique<Gamepads>(m_events, m_player);
        QApplication::setQuitOnLastWindowClosed(false);
        // The window class's icon; Qt's default stays when it is not found.
        if (const QIcon icon = program_icon(); !icon.isNull()) QApplication::setWindowIcon(icon);
        m_wake.setSingleShot(true);
        m_wake.setTimerType(Qt::PreciseTimer);
        m_bar_size = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        count_statements_into(&m_statements, 1);
    }
    ~QtBackend() override {
        m_gamepads.reset();
        m_windows.clear();
    }

    // The frame belongs to the window manager, which draws it outside the window it was given:
    // the runtime's sizes (start size, largest size, scroll bars) are those of the inner area.
    // Frames learned once a manager has framed a window would change the sizes mid-run.
    Rect frame_margins(std::uint32_t) const override { return {}; }
    int scroll_bar_size() const override { return m_bar_size; }

    void window_created(const WindowView& view) override {
        auto w = std::make_unique<ScreenWindow>(view.id, m_events, m_caret, m_bar_size, m_player);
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
    // A PRINT hides and shows the caret around its text, many times between two pumps: the
    // repaints are asked for at the pump, for where the caret was painted and where it is now.
    void caret_changed(const Caret& caret) override { m_caret = caret; }

    void poll_events(EventSink& sink) override {
        if (m_clock.due()) {
            pump(QEventLoop::AllEvents);
            // Half the statements of the last poll interval: the pumps within them skip their
            // poll, and the next native poll still comes about when the clock says.
            m_quiet = (m_statements - m_statements_at_poll) / 2;
            m_statements_at_poll = m_statements;
        }
        m_events.deliver(sink);
    }
    // Events come only from a native poll, so none can come before the clock is due again.
    std::uint64_t quiet_statements() override { return m_quiet; }
    void wait_events(EventSink& sink, std::uint64_t max_us) override {
        if (m_events.empty()) pump(QEventLoop::AllEvents);
        const std::uint64_t start = monotonic_us();
        while (m_events.empty()) {
            const std::uint64_t waited = monotonic_us() - start;
            if (waited >= max_us) break;
            // A wait without end sleeps in Qt until an event comes, with no timer to wake it.
            if (const std::optional<int> ms = wake_after_ms(max_us, waited)) m_wake.start(*ms);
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
        repaint_caret();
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

    void pause_changed(bool paused) override {
        m_player.paused = paused;
        if (!paused) m_player.auto_paused = false;
        for (const auto& [id, w] : m_windows) w->set_paused(paused);
    }
    void open_menu(WindowId id) override {
        if (ScreenWindow* w = find(id)) w->open_keyboard_menu();
    }
    void program_keys_changed(const std::vector<KeyHelp>& keys) override { m_player.program_keys = keys; }
    std::string translate(const char* context, const char* english) const override {
        return QCoreApplication::translate(context, english).toStdString();
    }
    void show_note(WindowId id, const std::string& utf8) override {
        if (ScreenWindow* w = find(id)) w->show_note(QString::fromStdString(utf8));
    }
    void display_command(WindowId id, DisplayCommand command) override {
        ScreenWindow* w = find(id);
        if (w == nullptr) return;
        if (command == DisplayCommand::toggle_fullscreen) {
            w->toggle_fullscreen();
        } else {
            w->choose_scale(static_cast<int>(command) - static_cast<int>(DisplayCommand::scale_1) + 1, true);
        }
    }

private:
    ScreenWindow* find(WindowId id) const {
        const auto it = m_windows.find(id);
        return it == m_windows.end() ? nullptr : it->second.get();
    }
    void pump(QEventLoop::ProcessEventsFlags flags) {
        repaint_caret();
        QCoreApplication::processEvents(flags);
        // Outside a running event loop Qt never deletes deferred objects by itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The caret's old and new places, when it changed since the last repaint asked for.
    void repaint_caret() {
        const Caret& now = m_caret;
        const Caret& was = m_caret_painted;
        if (now.owner == was.owner && now.visible() == was.visible() && now.position == was.position &&
            now.size == was.size)
            return;
        if (was.visible())
            if (ScreenWindow* w = find(was.owner)) w->update_client(caret_rect(was));
        if (now.visible())
            if (ScreenWindow* w = find(now.owner)) w->update_client(caret_rect(now));
        m_caret_painted = m_caret;
    }

    QApplication m_app;   // first: constructed before and destroyed after everything of Qt
    QTranslator m_texts;  // the window's own texts in Japanese, when the locale is
    PollClock m_clock;
    std::uint64_t m_statements = 0;  // counted so far
    std::uint64_t m_statements_at_poll = 0;
    std::uint64_t m_quiet = 0;
    QTimer m_wake;
    EventBuffer m_events;
    Caret m_caret;          // as the window system has it; the windows paint this one
    Caret m_caret_painted;  // as it was when its repaint was last asked for
    std::map<WindowId, std::unique_ptr<ScreenWindow>> m_windows;
    int m_bar_size = 16;
    PlayerState m_player;
    std::unique_ptr<Gamepads> m_gamepads;  // after the buffer and the player's state it reads
};

}  // namespace

std::unique_ptr<Backend> make_backend(int& argc, char** argv, const DisplayOptions& options) {
    HeldConnection held;  // until QApplication has connected
    const std::string problem = display_problem(argc, argv, held);
    if (!problem.empty()) {
        const QString line =
            player_text("Backend", "%1: cannot open a window: %2")
                .arg(QString::fromStdString(program_name(argc, argv)), QString::fromStdString(problem));
        std::fprintf(stderr, "%s\n", line.toStdString().c_str());
        return nullptr;
    }
    return std::make_unique<QtBackend>(argc, argv, options);
}

}  // namespace platform::qt

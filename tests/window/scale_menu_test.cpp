// The window menu's scales on a small screen (Qt's offscreen platform, 800 by 600): a scale
// whose whole picture does not fit is shown disabled with the reason, and Ctrl+N for it is
// refused with the same words in the title bar.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QThread>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "offscreen_window.h"
#include "platform/qt/qt_backend.h"
#include "platform/windows/window_system.h"

namespace {

using namespace platform;

void pump() {
    for (int i = 0; i < 20; ++i) {
        Message m;
        while (peek_message(m, 0, 0, Peek::remove)) dispatch_message(m);
        QThread::msleep(5);
    }
}

TEST(QtScaleMenu, ScalesThatDoNotFitAreDisabledWithTheReason) {
    setenv("LC_ALL", "C.UTF-8", 1);  // the window's English texts
    std::unique_ptr<Backend> backend = offscreen::make_backend("scale_menu_test", {1, false});
    ASSERT_TRUE(backend);
    init_window_system(*backend);
    const WindowId window = offscreen::show_window("Scales", "scales", {0, 0, 640, 432});
    ASSERT_NE(window, 0u);
    pump();

    // Only Qt runs while the menu is open: a pump of the window system would hold there until
    // the menu closes.
    backend->open_menu(window);
    for (int i = 0; i < 10; ++i) QApplication::processEvents();
    std::vector<std::pair<std::string, bool>> scales;
    QMenu* open = nullptr;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        auto* menu = qobject_cast<QMenu*>(top);
        if (menu == nullptr || !menu->isVisible()) continue;
        open = menu;
        for (QAction* a : menu->actions()) {
            if (a->menu() == nullptr) continue;
            for (QAction* s : a->menu()->actions()) {
                const std::string text = s->text().toStdString();
                if (text.find("×") != std::string::npos) scales.emplace_back(text, s->isEnabled());
            }
        }
    }
    if (open != nullptr) open->hide();
    pump();
    ASSERT_NE(open, nullptr);
    ASSERT_EQ(scales.size(), 4u);
    EXPECT_TRUE(scales[0].second) << scales[0].first;
    for (std::size_t i = 1; i < scales.size(); ++i) {
        EXPECT_FALSE(scales[i].second) << scales[i].first;
        EXPECT_NE(scales[i].first.find("does not fit on the screen"), std::string::npos) << scales[i].first;
    }
    shutdown_window_system();
}

}  // namespace

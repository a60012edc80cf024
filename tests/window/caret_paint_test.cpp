// The real window's caret on the window's own pixels (Qt's offscreen platform keeps them in its
// backing store): painted where it is after the pump, gone from where it was, and still shown
// when a PRINT hid and showed it again between two pumps.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <cstdlib>
#include <memory>

#include "offscreen_window.h"
#include "platform/qt/canvas.h"
#include "platform/qt/qt_backend.h"
#include "platform/windows/window_system.h"

namespace {

using namespace platform;

class QtCaret : public ::testing::Test {
protected:
    void SetUp() override {
        backend = offscreen::make_backend("caret_paint_test", {1, false});  // the caret at 1:1
        ASSERT_TRUE(backend);
        init_window_system(*backend);
        window = offscreen::show_window("Caret", "caret", {0, 0, 160, 64});
        ASSERT_NE(window, 0u);
        set_focus(window);
        ASSERT_TRUE(create_caret(window, {2, 16}));
    }
    void TearDown() override {
        if (backend) shutdown_window_system();
    }

    // The canvas's pixels as the window's backing store holds them, after pumps until
    // `wanted` holds of them (or two seconds); the last picture either way.
    template <typename Wanted>
    QImage shown_when(Wanted wanted) {
        QImage image;
        for (int i = 0; i < 200; ++i) {
            Message m;
            while (peek_message(m, 0, 0, Peek::remove)) dispatch_message(m);
            image = canvas_pixels();
            if (!image.isNull() && wanted(image)) break;
            QThread::msleep(10);
        }
        return image;
    }
    QImage canvas_pixels() const {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (QWidget* child : top->findChildren<QWidget*>()) {
                if (dynamic_cast<qt::Canvas*>(child) == nullptr) continue;
                const QPoint at = child->mapTo(top, QPoint(0, 0));
                const QPixmap all = QApplication::primaryScreen()->grabWindow(top->winId());
                return all.toImage().copy(QRect(at, child->size())).convertToFormat(QImage::Format_RGB32);
            }
        }
        return {};
    }
    // The caret's bar: 2 by 16 pixels at x, all white over the black picture.
    static bool bar_at(const QImage& image, int x) {
        for (int y = 0; y < 16; ++y)
            for (int dx = 0; dx < 2; ++dx)
                if ((image.pixel(x + dx, y) & 0xFFFFFF) != 0xFFFFFF) return false;
        return true;
    }
    static bool clear_at(const QImage& image, int x) {
        for (int y = 0; y < 16; ++y)
            for (int dx = 0; dx < 2; ++dx)
                if ((image.pixel(x + dx, y) & 0xFFFFFF) != 0) return false;
        return true;
    }

    std::unique_ptr<Backend> backend;
    WindowId window = 0;
};

TEST_F(QtCaret, IsPaintedWhereItIsAndGoneFromWhereItWas) {
    set_caret_position({10, 0});
    show_caret(window);
    QImage image = shown_when([](const QImage& i) { return bar_at(i, 10); });
    ASSERT_TRUE(bar_at(image, 10));

    set_caret_position({40, 0});
    image = shown_when([](const QImage& i) { return bar_at(i, 40) && clear_at(i, 10); });
    EXPECT_TRUE(bar_at(image, 40));
    EXPECT_TRUE(clear_at(image, 10));

    // As a PRINT does: hidden, moved and shown again before the next pump.
    hide_caret(window);
    set_caret_position({80, 0});
    show_caret(window);
    hide_caret(window);
    show_caret(window);
    image = shown_when([](const QImage& i) { return bar_at(i, 80) && clear_at(i, 40); });
    EXPECT_TRUE(bar_at(image, 80));
    EXPECT_TRUE(clear_at(image, 40));

    hide_caret(window);
    image = shown_when([](const QImage& i) { return clear_at(i, 80); });
    EXPECT_TRUE(clear_at(image, 80));
}

}  // namespace

// Message boxes on QMessageBox with the runtime's icons, buttons and Help.
#include "platform/qt/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace platform::qt {

namespace {

QMessageBox::Icon qt_icon(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::error:
            return QMessageBox::Critical;
        case BoxIcon::exclamation:
            return QMessageBox::Warning;
        case BoxIcon::information:
            return QMessageBox::Information;
        case BoxIcon::none:
            break;
    }
    return QMessageBox::NoIcon;
}

QString qt_string(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

}  // namespace

BoxAnswer run_message_box(QWidget* owner, std::string_view text_utf8, std::string_view caption_utf8,
                          BoxIcon icon, BoxButtons buttons, const std::function<void()>& on_help,
                          const std::function<void()>& after_events) {
    // On the heap and watched: destroying the owner while the box is up takes the box along.
    QPointer<QMessageBox> box = new QMessageBox(qt_icon(icon), qt_string(caption_utf8), qt_string(text_utf8),
                                                QMessageBox::NoButton, owner);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::ApplicationModal);
    QPushButton* ok = box->addButton(QMessageBox::Ok);
    QPushButton* help = buttons == BoxButtons::ok_help ? box->addButton(QMessageBox::Help) : nullptr;
    box->setDefaultButton(ok);
    QAbstractButton* clicked = nullptr;
    QObject::connect(box, &QMessageBox::buttonClicked, box, [&clicked](QAbstractButton* b) { clicked = b; });

    BoxAnswer answer = BoxAnswer::closed;
    for (;;) {
        clicked = nullptr;
        ok->setFocus();  // else Enter would press Help again, the button last pressed
        box->show();
        while (box && box->isVisible()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            after_events();
        }
        if (!box) break;
        // Every button closes a QMessageBox; Help shows it again.
        if (help != nullptr && clicked == help) {
            on_help();
            after_events();
            continue;
        }
        answer = clicked == ok ? BoxAnswer::ok : BoxAnswer::closed;
        break;
    }
    delete box.data();
    return answer;
}

}  // namespace platform::qt

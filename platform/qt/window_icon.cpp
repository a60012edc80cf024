#include "platform/qt/window_icon.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

namespace platform::qt {

namespace {

// Adds the two sizes found under a hicolor-style folder; false when the 32 by 32 one is missing.
bool add_hicolor(QIcon& icon, const QString& dir) {
    const QString big = dir + QStringLiteral("/32x32/apps/Z1o0dflt.png");
    if (!QFileInfo::exists(big)) return false;
    icon.addFile(big, QSize(32, 32));
    const QString small = dir + QStringLiteral("/16x16/apps/Z1o0dflt.png");
    if (QFileInfo::exists(small)) icon.addFile(small, QSize(16, 16));
    return true;
}

}  // namespace

QIcon program_icon() {
    QIcon icon;
    QStringList hicolor;
#ifdef Z1O0_INSTALLED_ICON_DIR
    hicolor << QStringLiteral(Z1O0_INSTALLED_ICON_DIR);
#endif
    hicolor << QCoreApplication::applicationDirPath() + QStringLiteral("/../share/icons/hicolor");
    for (const QString& dir : hicolor) {
        if (add_hicolor(icon, dir)) return icon;
    }
#ifdef Z1O0_SOURCE_ICON_DIR
    const QString source = QStringLiteral(Z1O0_SOURCE_ICON_DIR);
    if (QFileInfo::exists(source + QStringLiteral("/Z1o0dflt-32.png"))) {
        icon.addFile(source + QStringLiteral("/Z1o0dflt-32.png"), QSize(32, 32));
        icon.addFile(source + QStringLiteral("/Z1o0dflt-16.png"), QSize(16, 16));
    }
#endif
    return icon;
}

}  // namespace platform::qt

// Finding the program's icon images where it is installed or in the source tree.
#include "platform/qt/window_icon.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

namespace platform::qt {

namespace {

// Adds the two images found in a folder; false when the 32 by 32 one is missing.
bool add_images(QIcon& icon, const QString& dir) {
    const QString big = dir + QStringLiteral("/Z1o0dflt-32.png");
    if (!QFileInfo::exists(big)) return false;
    icon.addFile(big, QSize(32, 32));
    const QString small = dir + QStringLiteral("/Z1o0dflt-16.png");
    if (QFileInfo::exists(small)) icon.addFile(small, QSize(16, 16));
    return true;
}

// True for a program that runs from the build's own folder of executables. Only such a
// program reads the source tree; an installed one shows what was installed with it.
[[maybe_unused]] bool runs_from_build(const QString& exe_dir) {
#ifdef Z1O0_BUILD_BIN_DIR
    const QString build_bin = QDir(QStringLiteral(Z1O0_BUILD_BIN_DIR)).canonicalPath();
    return !build_bin.isEmpty() && QDir(exe_dir).canonicalPath() == build_bin;
#else
    (void)exe_dir;
    return false;
#endif
}

}  // namespace

QIcon program_icon() {
    QIcon icon;
    const QString exe_dir = QCoreApplication::applicationDirPath();
    QStringList dirs;
#ifdef Z1O0_INSTALLED_ICON_DIR
    dirs << QStringLiteral(Z1O0_INSTALLED_ICON_DIR);
#endif
#ifdef Z1O0_ICON_DIR_FROM_BIN
    dirs << exe_dir + QStringLiteral("/") + QStringLiteral(Z1O0_ICON_DIR_FROM_BIN);
#endif
#ifdef Z1O0_SOURCE_ICON_DIR
    if (runs_from_build(exe_dir)) dirs << QStringLiteral(Z1O0_SOURCE_ICON_DIR);
#endif
    for (const QString& dir : dirs) {
        if (add_images(icon, dir)) return icon;
    }
    return icon;
}

}  // namespace platform::qt

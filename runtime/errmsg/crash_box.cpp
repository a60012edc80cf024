// ptpn98-crashbox CAPTION TEXT: the box of the runtime's crash filter. The crashing program
// cannot show a window from its signal handler, so it starts this program and waits for it.
// Both arguments are CP932 bytes. Without a display it shows nothing and ends at once.

#include <iconv.h>

#include <cstdlib>
#include <string>

#include <QApplication>
#include <QMessageBox>

namespace {

QString from_cp932(const char* bytes) {
    std::string in(bytes);
    iconv_t cd = ::iconv_open("UTF-8", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1)) return QString::fromLatin1(bytes);
    std::string out(in.size() * 4 + 4, '\0');
    char* in_ptr = in.data();
    std::size_t in_left = in.size();
    char* out_ptr = out.data();
    std::size_t out_left = out.size();
    while (in_left > 0) {
        if (::iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1)) break;
        if (out_left < 3) break;
        // A byte that does not convert shows as "?".
        *out_ptr++ = '?';
        --out_left;
        ++in_ptr;
        --in_left;
    }
    ::iconv_close(cd);
    out.resize(out.size() - out_left);
    return QString::fromUtf8(out.data(), static_cast<qsizetype>(out.size()));
}

bool has_display() {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x != nullptr && *x != '\0') || (wayland != nullptr && *wayland != '\0');
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || !has_display()) return 0;
    const QString caption = from_cp932(argv[1]);
    const QString text = from_cp932(argv[2]);
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
    return 0;
}

#include "tools/snapshot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/draw/png.h"
#include "platform/files/partial_file.h"
#include "platform/windows/window_system.h"

namespace runner {

namespace {

// Writes all of `text` to the open file; false on any error.
bool write_all(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Written beside the target and renamed over it, as the pictures are: a failure leaves no
// partial file, and a link planted under the name is replaced, never followed.
bool replace_file(const std::string& path, const std::string& text) {
    std::string temp;
    const int fd = platform::open_partial_file(path, temp);
    if (fd < 0) return false;
    bool ok = write_all(fd, text);
    ok = ok && fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    unlink(temp.c_str());
    return false;
}

}  // namespace

bool write_text_file(const std::string& path, const std::string& text) {
    if (!replace_file(path, text)) {
        std::fprintf(stderr, "ptpn98-headless: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool write_snapshot(const ScreenCopy& copy, const std::string& dir, const std::string& name) {
    const std::string base = dir + "/" + name;
    bool ok = true;
    if (!platform::write_png(copy.picture, base + ".png")) {
        std::fprintf(stderr, "ptpn98-headless: cannot write %s.png\n", base.c_str());
        ok = false;
    }
    if (copy.bitmap && !platform::write_png(*copy.bitmap, base + "-bitmap.png")) {
        std::fprintf(stderr, "ptpn98-headless: cannot write %s-bitmap.png\n", base.c_str());
        ok = false;
    }
    return write_text_file(base + ".txt", copy.text) && ok;
}

}  // namespace runner

// PNG files in the page: the page's pictures are encoded by the browser (the copied picture),
// and a page has no folder of pictures to write a screenshot to, so writing and reading PNG
// files answers that it cannot.
#include "platform/draw/png.h"

#include <cerrno>

namespace platform {

bool write_png(const Surface&, const std::string&) {
    errno = ENOTSUP;  // what the player's note tells
    return false;
}

bool read_png(const std::string&, Surface&) {
    return false;
}

}  // namespace platform

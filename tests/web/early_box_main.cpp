// A message box before any window shows, as a start-up failure shows one: the page's dialog is
// answered and the program goes on to its end. Built as the page z1o0-early-box
// (index.html?program=early-box), for the page's tests.
#include <cstdio>

#include "platform/base/sjis.h"
#include "platform/web/web_backend.h"
#include "platform/windows/window_system.h"

int main() {
    auto backend = platform::web::make_backend();
    platform::init_window_system(*backend);
    const platform::BoxAnswer answer =
        platform::message_box(0, platform::sjis::from_utf8("ウィンドウの前の箱"), "early-box",
                              platform::BoxIcon::error, platform::BoxButtons::ok);
    std::printf("early-box answered %d\n", static_cast<int>(answer));
    platform::shutdown_window_system();
    platform::web::show_program_ended(answer == platform::BoxAnswer::ok ? 0 : 1);
    return 0;
}

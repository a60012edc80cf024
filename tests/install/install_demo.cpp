// install_demo: the error demonstration on the headless backend, for the test of an installed
// tree. Its program body (demo/demo_body.h) prints a line and then gives COLOR a colour above
// 15, which raises error 5 at line 40 of module "Demo". In the report F1 is pressed (help at
// the error), then a key ends it.
//
// install_demo [--zorix DIR]
//
// --zorix first sets the registry value "Zorix" to DIR (in the registry file of Z1O0_REGISTRY).
// Prints, in UTF-8, the text grid's rows as the report left them ("text: ROW", trailing blanks
// removed) and the first line of every message box ("box: LINE"); exits with the program's code.

#include <cstdio>
#include <string>
#include <string_view>

#include "demo/demo_body.h"
#include "embed.h"
#include "platform/files/registry.h"
#include "platform/headless/headless_backend.h"
#include "platform/windows/window_system.h"

namespace {

int bad_usage() {
    std::fputs("usage: install_demo [--zorix DIR]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--zorix") {
        platform::Registry registry;
        if (!registry.create_key(rt::embed::environment_key) ||
            !registry.set(rt::embed::environment_key, rt::embed::directory_value, std::string(argv[2]))) {
            std::fprintf(stderr, "install_demo: cannot write the registry %s\n", registry.file().c_str());
            return 2;
        }
    } else if (argc != 1) {
        return bad_usage();
    }

    platform::headless::HeadlessBackend backend;
    // Long after the body has raised its error, on the virtual clock: the wait takes them.
    backend.press_key("F1", 1'000'000);
    backend.press_key("A", 2'000'000);
    platform::init_window_system(backend);
    const int code = rt::embed::run_program(&demo::demo_body_with_text_dump, platform::Show::normal);
    platform::shutdown_window_system();

    for (const platform::headless::ShownBox& box : backend.boxes())
        std::printf("box: %s\n", box.text.substr(0, box.text.find('\n')).c_str());
    std::fflush(stdout);
    return code;
}

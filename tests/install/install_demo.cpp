// install_demo: the error demonstration on the headless backend, for the test of an installed
// tree. Its program body prints a line and then gives COLOR a colour above 15, which raises
// error 5 at line 40 of module "Demo". In the report F1 is pressed (help at the error), then a
// key ends it.
//
// install_demo [--zorix DIR]
//
// --zorix first sets the registry value "Zorix" to DIR (in the registry file of Z1O0_REGISTRY).
// Prints, in UTF-8, the text grid's rows as the report left them ("text: ROW", trailing blanks
// removed) and the first line of every message box ("box: LINE"); exits with the program's code.

#include <cstdio>
#include <string>
#include <string_view>

#include "host.h"
#include "host/end_path.h"
#include "host/message_library.h"
#include "host/registers.h"
#include "host/startup.h"
#include "host/window_record.h"
#include "lang.h"
#include "platform/headless/headless_backend.h"
#include "platform/registry.h"
#include "platform/sjis.h"
#include "platform/window_system.h"
#include "screen.h"
#include "screen/text_grid.h"

namespace {

const rt::ModuleRecord demo_module = rt::make_module("Demo");
constexpr char hello_bytes[] = "HELLO FROM THE DEMO";
const rt::StringDescriptor k_hello = rt::string_constant(hello_bytes);

void dump_text_grid() {
    const rt::host::WindowRecord* rec = rt::host::window_record(rt::host::registers().main_window);
    if (rec == nullptr || rec->text_grid == nullptr) return;
    const rt::screen::TextGrid& grid = *rec->text_grid;
    for (int r = 0; r < grid.rows(); ++r) {
        std::string row(reinterpret_cast<const char*>(grid.row(r)), static_cast<std::size_t>(grid.columns()));
        row.erase(row.find_last_not_of(' ') + 1);
        std::printf("text: %s\n", platform::sjis::to_utf8(row).c_str());
    }
}

void body() {
    rt::set_current_module(&demo_module);
    rt::set_main_module(&demo_module);
    try {
        rt::line(30);
        rt::statement();
        rt::print_start(0);
        rt::push_const(k_hello);
        rt::print_item(rt::separator_none);
        rt::print_end();

        rt::line(40);
        rt::statement();
        rt::color(0, 16, 0, 0, 0, rt::color_foreground);

        rt::line(50);
        rt::statement();
        rt::end(0);
    } catch (const rt::host::ProgramEnd&) {
        dump_text_grid();
        throw;
    }
}

int bad_usage() {
    std::fputs("usage: install_demo [--zorix DIR]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--zorix") {
        platform::Registry registry;
        if (!registry.create_key(rt::host::environment_key) ||
            !registry.set(rt::host::environment_key, rt::host::directory_value, std::string(argv[2]))) {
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
    const int code = rt::host::start_program(&body, platform::Show::normal);
    platform::shutdown_window_system();

    for (const platform::headless::ShownBox& box : backend.boxes())
        std::printf("box: %s\n", box.text.substr(0, box.text.find('\n')).c_str());
    std::fflush(stdout);
    return code;
}

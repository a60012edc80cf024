/*
 * Plays a small numbered program straight through the runtime's calls, giving each line its number
 * before the statement runs. An error leaves the body as an exception, which the dumping wrapper
 * catches to print the screen before passing it on.
 */
#include "demo/demo_body.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "embed.h"
#include "host.h"
#include "lang.h"
#include "platform/base/sjis.h"
#include "screen.h"

namespace demo {

namespace {

const rt::ModuleRecord demo_module = rt::make_module("Demo");
constexpr char hello_bytes[] = "HELLO FROM THE DEMO";
const rt::StringDescriptor k_hello = rt::string_constant(hello_bytes);

}  // namespace

void demo_body() {
    rt::set_current_module(&demo_module);
    rt::set_main_module(&demo_module);

    rt::line(10);
    rt::statement();
    rt::cls(0, 0);

    rt::line(20);
    rt::statement();
    rt::line_draw(0, 0, 320, 200, 0, 500, 300, 65535, 4, rt::shape_box, 0, 65535,
                  rt::line_first | rt::line_second | rt::line_colour);

    rt::line(30);
    rt::statement();
    rt::print_start(0);
    rt::push_const(k_hello);
    rt::print_item(rt::separator_none);
    rt::print_end();

    rt::line(40);
    rt::statement();
    if (std::getenv("Z1O0_DEMO_CRASH") != nullptr) std::raise(SIGSEGV);
    rt::color(0, 16, 0, 0, 0, rt::color_foreground);

    rt::line(50);
    rt::statement();
    rt::end(0);
}

void dump_text_grid() {
    const auto capture = rt::embed::capture_screen();
    if (!capture) return;
    std::size_t at = 0;
    // A row counts only with its newline: for "A\nB\n" `at` goes 0, 2, 4, then the search fails;
    // an unterminated tail is not printed.
    for (std::size_t end; (end = capture->text.find('\n', at)) != std::string::npos; at = end + 1)
        std::printf("text: %s\n", capture->text.substr(at, end - at).c_str());
    std::fflush(stdout);
}

void demo_body_with_text_dump() {
    try {
        demo_body();
    } catch (...) {
        // The way to the end path: the screen still shows the report.
        dump_text_grid();
        // Rethrows the same exception, so the caller ends the run as it would without the dump.
        throw;
    }
}

}  // namespace demo

// The process entry of a program in a browser tab: the page backend, then the runtime and its
// body. The page has no command line; the program's folder is laid out in the page's file
// system as the build tree has it, so the runtime finds its outside components as it does there.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "entry.h"
#include "host/startup.h"
#include "platform/web/web_backend.h"
#include "platform/windows/window_system.h"

namespace rt {

namespace {

// The program's file and the message library's: the message library is linked into the page
// and found by its file name, which must name a file there as it does on the desktop. The help
// file comes with the page's preloaded files.
constexpr const char* program_file = "/app/bin/ptpn98";
constexpr const char* component_folder = "/app/lib";
constexpr const char* message_library_file = "/app/lib/Z1O0ER50.DLL";

void touch(const char* path) {
    if (std::FILE* f = std::fopen(path, "a")) std::fclose(f);
}

void lay_out_program_folder() {
    ::mkdir("/app", 0755);
    ::mkdir("/app/bin", 0755);
    ::mkdir(component_folder, 0755);
    touch(program_file);
    touch(message_library_file);
    ::unlink("/proc/self/exe");
    ::symlink(program_file, "/proc/self/exe");
}

int run_in_page(ProgramBody body) {
    lay_out_program_folder();
    auto backend = platform::web::make_backend();
    platform::init_window_system(*backend);
    const int code = host::start_program(body, platform::Show::normal);
    platform::shutdown_window_system();
    platform::web::show_program_ended(code);
    return code;
}

}  // namespace

int run_in_window(int, char**, ProgramBody body) {
    return run_in_page(body);
}

int run_in_window(int, char**, ProgramBody body, const ProgramInfo&) {
    return run_in_page(body);
}

}  // namespace rt

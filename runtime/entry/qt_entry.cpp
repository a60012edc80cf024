// The process entry of a program in the real window: the Qt backend, then the runtime and its body.
#include <cstdio>
#include <cstring>

#include "entry.h"
#include "host/startup.h"
#include "platform/qt/player_texts.h"
#include "platform/qt/qt_backend.h"
#include "platform/windows/window_system.h"

namespace rt {

namespace {

constexpr int usage_error = 2;

// The display options of the command line, taken out of argv: --scale N (or --scale=N) with N
// from 1 to 4, and --fullscreen. False, after a line on standard error, for a bad scale.
bool take_display_options(int& argc, char** argv, const char* name, platform::qt::DisplayOptions& options) {
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* value = nullptr;
        if (std::strcmp(arg, "--fullscreen") == 0) {
            options.fullscreen = true;
            continue;
        }
        if (std::strcmp(arg, "--scale") == 0) {
            value = i + 1 < argc ? argv[++i] : "";
        } else if (std::strncmp(arg, "--scale=", 8) == 0) {
            value = arg + 8;
        } else {
            argv[kept++] = argv[i];
            continue;
        }
        if (value[0] < '1' || value[0] > '4' || value[1] != 0) {
            const QString line =
                platform::qt::player_text("Entry", "%1: --scale takes 1, 2, 3 or 4\nTry '%1 --help'.")
                    .arg(name);
            std::fprintf(stderr, "%s\n", line.toUtf8().constData());
            return false;
        }
        options.scale = value[0] - '0';
    }
    argc = kept;
    argv[argc] = nullptr;
    return true;
}

int run_on(platform::Backend& backend, ProgramBody body) {
    platform::init_window_system(backend);
    const int code = host::start_program(body, platform::Show::normal);
    platform::shutdown_window_system();
    return code;
}

}  // namespace

int run_in_window(int argc, char** argv, ProgramBody body) {
    platform::qt::DisplayOptions display;
    const char* name = argc > 0 && argv[0] != nullptr ? argv[0] : "program";
    if (!take_display_options(argc, argv, name, display)) return usage_error;
    auto backend = platform::qt::make_backend(argc, argv, display);
    if (!backend) return 1;
    return run_on(*backend, body);
}

int run_in_window(int argc, char** argv, ProgramBody body, const ProgramInfo& info) {
    // Looked at before Qt starts, so that they need no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(info.usage, stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("%s %s\n", info.name, info.version);
            return 0;
        }
    }
    platform::qt::DisplayOptions display;
    if (!take_display_options(argc, argv, info.name, display)) return usage_error;
    auto backend = platform::qt::make_backend(argc, argv, display);
    if (!backend) return 1;
    // Qt has taken its own options out of argv: what is left is for no one.
    if (argc > 1) {
        const QString line =
            (argv[1][0] == '-'
                 ? platform::qt::player_text("Entry", "%1: unknown option '%2'\nTry '%1 --help'.")
                 : platform::qt::player_text("Entry", "%1: unknown argument '%2'\nTry '%1 --help'."))
                .arg(QString::fromUtf8(info.name), QString::fromLocal8Bit(argv[1]));
        std::fprintf(stderr, "%s\n", line.toUtf8().constData());
        return usage_error;
    }
    return run_on(*backend, body);
}

}  // namespace rt

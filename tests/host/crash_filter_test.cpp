/*
 * Crashes forked children on purpose and checks what the crash filter leaves behind: the signal
 * that ended the child, the line on its standard error and the arguments its box helper received.
 * Each test hands run_child a body that sets the module and line, installs the filter and then
 * faults or raises a signal. Helper scripts write their arguments to a record file, which the
 * parent reads after the child has ended. Environment and signal changes stay in the child, so the
 * cases do not affect each other.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "host.h"
#include "host/crash_filter.h"
#include "host/program_name.h"
#include "platform/base/process.h"
#include "platform/base/sjis.h"
#include "support/runtime_harness.h"

namespace {

using platform::sjis::operator""_sjis;
namespace fs = std::filesystem;

const std::string output_dir = std::string(Z1O0_TEST_OUTPUT_DIR) + "/crash_filter";

struct Death {
    bool signalled = false;
    int signal_number = 0;
    // Raw bytes, in CP932 or UTF-8 depending on the child's locale.
    std::string standard_error;
};

// Runs `crash` in a child process with its standard error in a pipe, and tells how it died.
Death run_child(const std::function<void()>& crash) {
    int pipe_fds[2];
    // The empty result has signalled false, so a test that expects a death by signal fails here
    // too.
    if (::pipe(pipe_fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe_fds[0]);
        ::dup2(pipe_fds[1], STDERR_FILENO);
        const rlimit no_core{0, 0};
        ::setrlimit(RLIMIT_CORE, &no_core);
        // No box appears on a developer's display.
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        // The body runs between fork and _exit, so the child never returns into the test runner.
        crash();
        ::_exit(100);  // still alive: the filter let it live
    }
    ::close(pipe_fds[1]);
    Death d;
    char buffer[512];
    ssize_t n;
    // Reads to the end of the pipe before waiting for the child; the other way round, a child that
    // filled the pipe would block and never end. The end comes only once every write end is
    // closed, the parent's own included.
    while ((n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0)
        d.standard_error.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    d.signalled = WIFSIGNALED(status);
    // WTERMSIG has a meaning only for a child killed by a signal; a normal exit leaves 0.
    d.signal_number = d.signalled ? WTERMSIG(status) : 0;
    return d;
}

const rt::ModuleRecord module_m = rt::make_module("M");

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // Moves on by one byte after each match, so overlapping matches count too: "aa" occurs twice
    // in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// A helper that records its two arguments instead of showing a box.
std::string recording_helper(const std::string& record) {
    fs::create_directories(output_dir);
    // One script per record: tests run side by side.
    const std::string path = record + ".sh";
    // The temporary stream closes at the end of this statement, so the script is complete before a
    // child can run it. The "|" separates the caption from the text in the record.
    std::ofstream(path) << "#!/bin/sh\nprintf '%s|%s' \"$1\" \"$2\" > '" << record << "'\n";
    ::chmod(path.c_str(), 0755);
    return path;
}

// A file that is missing gives an empty string, so a helper that never ran fails the comparison.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(CrashFilter, EveryFatalSignalShowsTheLineOnceAndStillKills) {
    // In CP932, because the child sets LC_ALL to C.
    const std::string expected = "続行不可能なエラーが発生しました M [33行]\n"_sjis;
    for (const int signal_number : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
        SCOPED_TRACE(signal_number);
        const Death d = run_child([signal_number] {
            ::setenv("LC_ALL", "C", 1);
            rt::set_current_module(&module_m);
            rt::line(33);
            rt::host::install_crash_filter(output_dir + "/no-such-helper");
            std::raise(signal_number);
        });
        EXPECT_TRUE(d.signalled);
        EXPECT_EQ(d.signal_number, signal_number);
        // Comparing the whole output also rules out a second copy of the line.
        EXPECT_EQ(d.standard_error, expected);
    }
}

TEST(CrashFilter, RealFaultDiesOfItsSignal) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer takes real faults before the crash filter";
#endif
    const Death d = run_child([] {
        ::setenv("LC_ALL", "C", 1);
        rt::set_current_module(&module_m);
        rt::line(33);
        rt::host::install_crash_filter(output_dir + "/no-such-helper");
        // Being volatile, the address is not a known null to the compiler, which could otherwise
        // drop or replace the store.
        volatile std::uintptr_t address = 0;
        *reinterpret_cast<volatile int*>(address) = 1;
    });
    EXPECT_TRUE(d.signalled);
    EXPECT_EQ(d.signal_number, SIGSEGV);
    EXPECT_EQ(count(d.standard_error, "M [33行]"_sjis), 1u);
}

// In a terminal whose locale is UTF-8 the line on standard error is UTF-8, module name and all;
// elsewhere it stays CP932. The box gets CP932 either way.
TEST(CrashFilter, TheLineOnStandardErrorFollowsTheLocalesCodeset) {
    struct Case {
        // A null pointer here or in lang leaves that variable unset.
        const char* lc_all;
        const char* lang;
        bool utf8;
    };
    const Case cases[] = {
        {"C", nullptr, false},
        {"POSIX", "C.UTF-8", false},  // LC_ALL wins
        {"C.UTF-8", nullptr, true},
        {nullptr, "C.UTF-8", true},
        {nullptr, "C.utf8", true},
        {nullptr, "xx_XX.utf8@euro", true},  // not installed: its name still tells
        {nullptr, "xx_XX.eucJP", false},
    };
    const std::string module_name = "迷路ｱ"_sjis + "\x82";  // a lead byte without its trail at the end
    const rt::ModuleRecord module = rt::make_module(module_name.c_str());
    const std::string record = output_dir + "/locale-box.txt";
    const std::string helper = recording_helper(record);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lc_all ? c.lc_all : "-") + " " + (c.lang ? c.lang : "-"));
        // Otherwise the record of the previous case could pass for this one's.
        fs::remove(record);
        const Death d = run_child([&] {
            // Clears what the child inherited, so that only the case's own values choose the
            // codeset.
            for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) ::unsetenv(variable);
            if (c.lc_all) ::setenv("LC_ALL", c.lc_all, 1);
            if (c.lang) ::setenv("LANG", c.lang, 1);
            rt::set_current_module(&module);
            rt::line(33);
            rt::host::install_crash_filter(helper);
            std::raise(SIGSEGV);
        });
        EXPECT_EQ(d.signal_number, SIGSEGV);
        // The lone lead byte is followed by a space, which cannot be a trail byte, so U+FFFD
        // replaces that byte alone and the space stays.
        const std::string utf8 = "続行不可能なエラーが発生しました 迷路ｱ\uFFFD [33行]\n";
        const std::string box_text = "続行不可能なエラーが発生しました "_sjis + module_name + " [33行]"_sjis;
        EXPECT_EQ(d.standard_error, c.utf8 ? utf8 : box_text + "\n");
        // No main window, so the caption is empty.
        EXPECT_EQ(read_all(record), std::string("|") + box_text);
    }
}

// Under the runtime the box's caption is the main window's title; the helper gets both texts.
TEST(CrashFilter, HelperGetsTheCaptionAndTheText) {
    const std::string record = output_dir + "/box.txt";
    const std::string helper = recording_helper(record);
    fs::remove(record);
    const Death d = run_child([&] {
        // Built inside the child, so the harness and its window belong to the process that
        // crashes.
        test_support::RuntimeHarness h;
        h.run([&] {
            rt::set_current_module(&module_m);
            rt::line(33);
            rt::statement();
            rt::host::install_crash_filter(helper);
            std::raise(SIGSEGV);
        });
    });
    EXPECT_EQ(d.signal_number, SIGSEGV);
    // The parent can work out the title itself: a forked child still runs the same executable.
    const std::string title = rt::host::program_name_from_path(platform::module_file_name());
    EXPECT_EQ(read_all(record), title + "|" + "続行不可能なエラーが発生しました M [33行]"_sjis);
}

TEST(CrashFilter, RemovingRestoresThePreviousAction) {
    const Death d = run_child([] {
        // An ignored SIGFPE is an action that can be told apart from the default: once it is
        // restored, raise returns and the child exits normally, while the default action would
        // kill it.
        std::signal(SIGFPE, SIG_IGN);
        rt::host::install_crash_filter(output_dir + "/no-such-helper");
        rt::host::remove_crash_filter();
        std::raise(SIGFPE);
        ::_exit(0);
    });
    EXPECT_FALSE(d.signalled);
    EXPECT_EQ(d.standard_error, "");
}

}  // namespace

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "core/end_path.h"
#include "core/raise.h"
#include "core/run_context.h"
#include "host.h"
#include "host/error_log.h"
#include "host/help.h"
#include "host/message_library.h"
#include "host_test_support.h"
#include "platform/base/sjis.h"
#include "platform/files/registry.h"
#include "screen/console.h"
#include "support/runtime_harness.h"

namespace {

using platform::sjis::operator""_sjis;
using test_support::RuntimeHarness;
namespace fs = std::filesystem;

const std::string output_dir = Z1O0_TEST_OUTPUT_DIR;
// The message library and the help file as the build places them, with the trailing "/" the
// registry value carries.
const std::string library_dir = fs::weakly_canonical(output_dir + "/../lib").string() + "/";

const rt::ModuleRecord module_m = rt::make_module("M");

platform::Registry registry() {
    return platform::Registry();
}

// Every test starts from a registry of its own, never the user's, and an empty one.
class ErrorReport : public ::testing::Test {
protected:
    // A file per test, since the test runner may run the tests of this program side by side.
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string file = output_dir + "/host_error_report_test." + test->test_suite_name() + "." +
                                 test->name() + ".registry";
        ::setenv("Z1O0_REGISTRY", file.c_str(), 1);
        fs::remove(file);
    }

    static void set_directory(const std::string& value) {
        platform::Registry r = registry();
        ASSERT_TRUE(r.create_key(rt::host::environment_key));
        ASSERT_TRUE(r.set(rt::host::environment_key, rt::host::directory_value, value));
    }

    // No message library and no help file: the registry names a folder without them, which
    // wins over the components that the build places beside the test programs.
    static void without_components() { set_directory(fixture_dir("empty")); }

    // A folder of test-output made for this test alone.
    static std::string fixture_dir(const std::string& name) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string dir =
            output_dir + "/error_report/" + test->test_suite_name() + "." + test->name() + "/" + name + "/";
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir;
    }
};

// The rows of the text grid, each cut after its last non-blank byte.
std::vector<std::string> grid_rows(int count) {
    const rt::screen::TextGrid& g = RuntimeHarness::grid();
    std::vector<std::string> rows;
    for (int r = 0; r < count; ++r) {
        std::string row(reinterpret_cast<const char*>(g.row(r)), static_cast<std::size_t>(g.columns()));
        row.erase(row.find_last_not_of(' ') + 1);
        rows.push_back(row);
    }
    return rows;
}

struct Screen {
    std::vector<std::string> rows;
    int cursor_col = -1;
    int cursor_row = -1;
};

Screen take_screen() {
    Screen s;
    s.rows = grid_rows(4);
    s.cursor_col = RuntimeHarness::screen().cursor_col;
    s.cursor_row = RuntimeHarness::screen().cursor_row;
    return s;
}

void write(std::string_view bytes) {
    rt::screen::console_write(
        {RuntimeHarness::main_window(), &host_test::host_record(), rt::screen::kind_main_window}, bytes);
}

struct ReportRun {
    int exit_code = -1;
    std::optional<Screen> screen;  // as the report left it, before the end path closed the window
    bool time_limit_reached = false;
    std::size_t events_left = 0;
};

// Runs a body that raises error `number` at line `line` of module M after writing "AB" on the
// first row, with `schedule` adding the events that the wait sees. The screen is taken when
// the raise leaves for the end path, while the window still exists.
ReportRun run_error(RuntimeHarness& h, std::uint16_t number, std::uint16_t line,
                    const std::function<void(platform::headless::HeadlessBackend&)>& schedule,
                    std::uint32_t at = rt::core::site(rt::core::Operation{0x34}, 1)) {
    ReportRun result;
    h.backend().set_time_limit(600'000'000);
    h.backend().on_time_limit = [&] { result.time_limit_reached = true; };
    result.exit_code = h.run([&] {
        rt::set_current_module(&module_m);
        rt::set_main_module(&module_m);
        rt::line(line);
        rt::statement();
        write("AB");
        schedule(h.backend());
        try {
            rt::core::raise_error(static_cast<rt::core::Error>(number), at);
        } catch (const rt::core::ProgramEnd&) {
            if (platform::is_window(RuntimeHarness::main_window())) result.screen = take_screen();
            throw;
        }
    });
    result.events_left = h.backend().pending_events();
    return result;
}

void key_at(platform::headless::HeadlessBackend& b, const std::string& key, std::uint64_t us) {
    ASSERT_TRUE(b.press_key(key, b.now_us() + us)) << key;
}

const std::string prompt = "任意のキーを押してください"_sjis;

TEST_F(ErrorReport, WritesTheNumberLineAndThePromptAndEndsAfterAKey) {
    without_components();
    RuntimeHarness h;
    const ReportRun run = run_error(h, 5, 120, [](auto& b) { key_at(b, "A", 5'000'000); });
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_TRUE(run.screen);
    const std::vector<std::string> expected = {"AB", "M [120行]:エラー[5]"_sjis, prompt, ""};
    EXPECT_EQ(run.screen->rows, expected);
    // The key ended the wait and the last line break was written after it.
    EXPECT_EQ(run.screen->cursor_row, 3);
    EXPECT_EQ(run.screen->cursor_col, 0);
    EXPECT_EQ(run.events_left, 0u);
    EXPECT_FALSE(run.time_limit_reached);
}

TEST_F(ErrorReport, LogsTheErrorInTheRegistry) {
    platform::headless::Options options;
    options.start_time = {1999, 9, 5, 8, 7, 6, 0};
    options.quantum_us = 0;
    RuntimeHarness h(options);
    run_error(
        h, 5, 120, [](auto& b) { key_at(b, "A", 1000); }, rt::core::site(rt::core::Operation{0x34}, 2));

    const platform::Registry r = registry();
    using V = platform::RegistryValue;
    const char* key = rt::host::error_log_key;
    EXPECT_EQ(r.query(key, "MODL"), V(std::string("M")));
    EXPECT_EQ(r.query(key, "LINE"), V(120u));
    EXPECT_EQ(r.query(key, "CODE"), V(5u));
    EXPECT_EQ(r.query(key, "FUNC"), V(0x34u));
    EXPECT_EQ(r.query(key, "INFO"), V(2u));
    EXPECT_EQ(r.query(key, "TIME"), V(std::string("1999/09/05 08:07:06")));
}

TEST_F(ErrorReport, TimeTextPadsEveryFieldButTheYear) {
    EXPECT_EQ(rt::host::log_time_text({2026, 1, 2, 3, 4, 5, 0}), "2026/01/02 03:04:05");
    EXPECT_EQ(rt::host::log_time_text({1999, 12, 31, 23, 59, 58, 999}), "1999/12/31 23:59:58");
}

TEST_F(ErrorReport, ShowsTheLibraryTextBetweenTheNumberLineAndThePrompt) {
    set_directory(library_dir);
    RuntimeHarness h;
    const ReportRun run = run_error(h, 5, 120, [](auto& b) { key_at(b, "A", 1000); });
    ASSERT_TRUE(run.screen);
    const std::vector<std::string> expected = {"AB", "M [120行]:エラー[5]"_sjis,
                                               "引数の値が正しくありません"_sjis, prompt};
    EXPECT_EQ(run.screen->rows, expected);
}

// Each way the message library can fail leaves the number line alone.
TEST_F(ErrorReport, EveryFailureOfTheLibraryShowsTheNumberLineAlone) {
    const std::string not_a_library = fixture_dir("not-a-library");
    std::ofstream(not_a_library + rt::host::message_library_name) << "not a library\n";
    std::string too_long = library_dir;
    while (too_long.size() < rt::host::directory_buffer_size) too_long += "./";

    struct Case {
        const char* name;
        std::string directory;
        std::uint16_t number;
    };
    const std::vector<Case> cases = {
        {"wrong directory", output_dir + "/no-such-directory/", 5},
        {"folder without the library", fixture_dir("empty"), 5},
        {"not a library", not_a_library, 5},
        {"library without the export", output_dir + "/fixtures/without-export/", 5},
        {"export answering 0", output_dir + "/fixtures/misbehaving/", 5},
        {"number without a text", library_dir, 999},
        {"value longer than its buffer", too_long, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        set_directory(c.directory);
        RuntimeHarness h;
        const ReportRun run = run_error(h, c.number, 120, [](auto& b) { key_at(b, "A", 1000); });
        EXPECT_EQ(run.exit_code, 0);
        ASSERT_TRUE(run.screen);
        const std::string number_line = "M [120行]:エラー["_sjis + std::to_string(c.number) + "]";
        EXPECT_EQ(run.screen->rows, (std::vector<std::string>{"AB", number_line, prompt, ""}));
    }
}

// Without the registry value the test program, in the build's bin folder, finds the components
// that the build places in its lib folder: the report shows the library's text and F1 opens
// help from the help file there. An "ENV" key without the value is the same.
TEST_F(ErrorReport, WithoutTheValueTheBuildsComponentsAreFound) {
    for (const bool key_without_value : {false, true}) {
        SCOPED_TRACE(key_without_value ? "key without the value" : "no key");
        SetUp();
        if (key_without_value) {
            ASSERT_TRUE(registry().create_key(rt::host::environment_key));
        }
        EXPECT_EQ(rt::host::outside_components_directory(), library_dir);
        RuntimeHarness h;
        const ReportRun run = run_error(h, 5, 120, [](auto& b) {
            key_at(b, "F1", 1000);
            key_at(b, "A", 1'000'000);
        });
        ASSERT_TRUE(run.screen);
        const std::vector<std::string> expected = {"AB", "M [120行]:エラー[5]"_sjis,
                                                   "引数の値が正しくありません"_sjis, prompt};
        EXPECT_EQ(run.screen->rows, expected);
        ASSERT_EQ(h.backend().boxes().size(), 1u);
        const std::string& help = h.backend().boxes()[0].text;
        EXPECT_EQ(help.substr(0, help.find('\n')), "エラー 5：引数の値が正しくありません");
    }
}

TEST_F(ErrorReport, DirectoryValueFitsItsBufferWithItsNul) {
    // Padded with "./" to exactly 259 bytes, the value still names the library's folder.
    std::string fits = library_dir;
    while (fits.size() < rt::host::directory_buffer_size - 1)
        fits += fits.size() + 2 <= rt::host::directory_buffer_size - 1 ? "./" : "/";
    ASSERT_EQ(fits.size(), rt::host::directory_buffer_size - 1);
    set_directory(fits);
    EXPECT_EQ(rt::host::outside_components_directory(), fits);
    char text[260];
    EXPECT_TRUE(rt::host::error_message(5, text, sizeof text));

    // One byte more, though it names the same folder, is refused.
    set_directory(fits + "/");
    EXPECT_EQ(rt::host::outside_components_directory(), std::nullopt);
    EXPECT_FALSE(rt::host::error_message(5, text, sizeof text));
}

// An empty value names the current folder, for the library as for the help file; the loader's
// search path, which a bare file name would send it down, is never used.
TEST_F(ErrorReport, EmptyDirectoryValueNamesTheCurrentFolder) {
    set_directory("");
    const fs::path before = fs::current_path();
    fs::current_path(library_dir);
    char text[260];
    const bool found = rt::host::error_message(5, text, sizeof text);
    fs::current_path(before);
    ASSERT_TRUE(found);
    EXPECT_EQ(std::string(text), "引数の値が正しくありません"_sjis);
}

TEST_F(ErrorReport, DirectoryMustBeAString) {
    platform::Registry r = registry();
    ASSERT_TRUE(r.create_key(rt::host::environment_key));
    ASSERT_TRUE(r.set(rt::host::environment_key, rt::host::directory_value, 7u));
    EXPECT_EQ(rt::host::outside_components_directory(), std::nullopt);
}

TEST_F(ErrorReport, LibraryTextIsAlwaysCutAtItsBuffer) {
    set_directory(output_dir + "/fixtures/misbehaving/");
    char text[16];
    ASSERT_TRUE(rt::host::error_message(1, text, sizeof text));
    EXPECT_EQ(std::string(text), std::string(15, 'x'));

    set_directory(library_dir);
    // "引数の値が…": whole characters only, and the NUL within the buffer.
    char small[8] = {1, 1, 1, 1, 1, 1, 1, 1};
    ASSERT_TRUE(rt::host::error_message(5, small, sizeof small));
    EXPECT_EQ(std::string(small), "引数の"_sjis);
}

// The library ships a text, and the help file a topic, for every error number the runtime
// and its periphery raise.
TEST_F(ErrorReport, ShippedComponentsCoverEveryErrorNumber) {
    set_directory(library_dir);
    std::ifstream in(library_dir + rt::host::help_file_name, std::ios::binary);
    ASSERT_TRUE(in);
    const std::string help((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::uint16_t numbers[] = {2,  3,  4,  5,  6,    7,    9,    10, 11, 13, 16, 19, 27,
                                     32, 76, 82, 89, 1000, 1002, 1006, 51, 53, 59, 60, 90, 1005,
                                     63, 66, 75, 71, 72,   67,   73,   54, 28, 64, 61, 55};
    for (const std::uint16_t n : numbers) {
        SCOPED_TRACE(n);
        char text[260];
        ASSERT_TRUE(rt::host::error_message(n, text, sizeof text));
        const std::optional<std::string> topic = rt::host::find_help_topic(help, *rt::host::help_context(n));
        ASSERT_TRUE(topic);
        // A topic starts with its error's number and the library's text.
        const std::string title = "エラー " + std::to_string(n) + "：" + platform::sjis::to_utf8(text);
        EXPECT_EQ(topic->substr(0, topic->find('\n')), title);
    }
}

TEST_F(ErrorReport, BreakWritesTheBreakTextAndLogsNothing) {
    RuntimeHarness h;
    std::optional<Screen> screen;
    const int code = h.run([&] {
        rt::set_current_module(&module_m);
        rt::set_main_module(&module_m);
        rt::line(57);
        h.backend().press_key("Ctrl+C", h.backend().now_us() + 1000);
        h.backend().press_key("A", h.backend().now_us() + 2'000'000);
        try {
            for (;;) rt::statement();
        } catch (const rt::core::ProgramEnd&) {
            if (platform::is_window(RuntimeHarness::main_window())) screen = take_screen();
            throw;
        }
    });
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(screen);
    // "\r\n中断しました M[57行] \r\n任意のキーを押してください", then the line break after the key.
    const std::vector<std::string> expected = {"", "中断しました M[57行]"_sjis, prompt, ""};
    EXPECT_EQ(screen->rows, expected);
    EXPECT_EQ(screen->cursor_row, 3);
    EXPECT_EQ(h.backend().pending_events(), 0u);
    EXPECT_FALSE(registry().key_exists(rt::host::error_log_key));
}

TEST_F(ErrorReport, ClosingTheWindowDuringTheWaitEndsTheProgramAtOnce) {
    RuntimeHarness h;
    const ReportRun run = run_error(h, 5, 120, [](platform::headless::HeadlessBackend& b) {
        platform::NativeEvent close;
        close.kind = platform::NativeEvent::Kind::close;
        close.window = RuntimeHarness::main_window();
        b.schedule(b.now_us() + 1'000'000, close);
        key_at(b, "A", 2'000'000);
    });
    EXPECT_EQ(run.exit_code, 0);
    // The window was gone when the wait left for the end path; the later key was never needed.
    EXPECT_FALSE(run.screen);
    EXPECT_FALSE(run.time_limit_reached);
    EXPECT_GT(run.events_left, 0u);
}

TEST_F(ErrorReport, DoubleClickEndsTheWait) {
    without_components();
    RuntimeHarness h;
    const ReportRun run = run_error(h, 5, 120, [](platform::headless::HeadlessBackend& b) {
        platform::NativeEvent click;
        click.kind = platform::NativeEvent::Kind::double_click;
        click.window = RuntimeHarness::main_window();
        click.point = {10, 10};
        b.schedule(b.now_us() + 1'000'000, click);
    });
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_TRUE(run.screen);
    EXPECT_EQ(run.screen->cursor_row, 3);
    EXPECT_FALSE(run.time_limit_reached);
}

// Shift and Ctrl queue nothing, so they do not end the wait; the key after them does.
TEST_F(ErrorReport, KeysThatQueueNothingDoNotEndTheWait) {
    without_components();
    RuntimeHarness h;
    const ReportRun run = run_error(h, 5, 120, [](auto& b) {
        platform::NativeEvent shift;
        shift.kind = platform::NativeEvent::Kind::key_down;
        shift.key = platform::vk::shift;
        b.schedule(b.now_us() + 1000, shift);
        platform::NativeEvent ctrl = shift;
        ctrl.key = platform::vk::control;
        b.schedule(b.now_us() + 2000, ctrl);
        key_at(b, "F5", 3000);
        key_at(b, "Escape", 1'000'000);
    });
    ASSERT_TRUE(run.screen);
    EXPECT_EQ(run.screen->cursor_row, 3);
    EXPECT_EQ(run.events_left, 0u);
}

// A pipe in place of a component's file. A report that opened it for reading and waited for a
// writer would hang; the thread here is that writer, so instead the wait gets a help topic
// ("#5", "from the pipe") and the end of the file, and the test fails rather than hangs. The
// pipe's opens for reading are counted as the kernel tells them.
class Pipe {
public:
    static constexpr const char* topic = "#5\nfrom the pipe\n";

    explicit Pipe(const std::string& path) : m_path(path) {
        if (::mkfifo(path.c_str(), 0600) != 0) return;
        m_watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        // A close of a descriptor that was not open for writing: a reader's, never the writer's.
        if (m_watch >= 0 && ::inotify_add_watch(m_watch, path.c_str(), IN_CLOSE_NOWRITE) < 0) {
            ::close(m_watch);
            m_watch = -1;
        }
        m_writer = std::thread([path] {
            // A reader that has gone makes the write fail instead of ending the test program.
            sigset_t pipe_signal;
            sigemptyset(&pipe_signal);
            sigaddset(&pipe_signal, SIGPIPE);
            pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
            const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);  // waits for a reader
            if (fd < 0) return;
            const std::string_view text = topic;
            [[maybe_unused]] const ssize_t n = ::write(fd, text.data(), text.size());
            ::close(fd);
        });
    }
    ~Pipe() {
        // A reader of our own lets the writer's open return, if no one else did.
        const int fd = ::open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (m_writer.joinable()) m_writer.join();
        if (fd >= 0) ::close(fd);
        if (m_watch >= 0) ::close(m_watch);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;

    bool made() const { return m_watch >= 0 && m_writer.joinable(); }

    // How many times the pipe has been opened for reading and closed again so far.
    int reads_closed() {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(m_watch, buffer, sizeof buffer);
            if (n <= 0) return count;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((e->mask & IN_CLOSE_NOWRITE) != 0) ++count;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }

private:
    std::string m_path;
    int m_watch = -1;
    std::thread m_writer;
};

// The components are used only as regular files (links to them count). A folder, /dev/zero, a
// pipe or a help file over its size limit in their place shows no help or no library text, and
// the report still waits and ends on a key: nothing throws, runs out of memory or blocks. Only
// the help file that is too large is told, in one line on standard error.
TEST_F(ErrorReport, OnlyRegularComponentFilesAreUsed) {
    const std::string help = rt::host::help_file_name;
    const std::string library = rt::host::message_library_name;
    const std::size_t cap = rt::host::help_file_max_size;
    const std::string topic = "#5\nTopic five\n#6\n";
    const auto help_file_of_size = [&](const std::string& path, std::size_t size) {
        std::ofstream(path, std::ios::binary) << topic;
        fs::resize_file(path, size);  // the rest reads as NULs inside topic 6
    };
    const std::string elsewhere = fixture_dir("elsewhere");
    std::ofstream(elsewhere + help, std::ios::binary) << topic;

    enum class Made { file, folder, link_to_zero, link, pipe };
    struct Case {
        const char* name;
        std::string file;  // the component's name in F
        Made made;
        std::size_t size;    // of a help file made as a file
        std::string target;  // of a link
        bool help_shown;
        bool library_text;
    };
    const std::vector<Case> cases = {
        {"help file", help, Made::file, topic.size(), {}, true, false},
        {"help file at its size limit", help, Made::file, cap, {}, true, false},
        {"help file over its size limit", help, Made::file, cap + 1, {}, false, false},
        {"help file of 200 MiB", help, Made::file, 200u << 20, {}, false, false},
        {"link to a help file", help, Made::link, 0, elsewhere + help, true, false},
        {"folder as the help file", help, Made::folder, 0, {}, false, false},
        {"help file linked to /dev/zero", help, Made::link_to_zero, 0, {}, false, false},
        {"pipe as the help file", help, Made::pipe, 0, {}, false, false},
        {"link to the library", library, Made::link, 0, library_dir + library, false, true},
        {"folder as the library", library, Made::folder, 0, {}, false, false},
        {"library linked to /dev/zero", library, Made::link_to_zero, 0, {}, false, false},
        {"pipe as the library", library, Made::pipe, 0, {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const std::string folder = fixture_dir("F");
        const std::string path = folder + c.file;
        std::unique_ptr<Pipe> pipe;
        switch (c.made) {
            case Made::file:
                help_file_of_size(path, c.size);
                break;
            case Made::folder:
                fs::create_directory(path);
                break;
            case Made::link_to_zero:
                fs::create_symlink("/dev/zero", path);
                break;
            case Made::link:
                fs::create_symlink(c.target, path);
                break;
            case Made::pipe:
                pipe = std::make_unique<Pipe>(path);
                ASSERT_TRUE(pipe->made());
                break;
        }
        set_directory(folder);

        RuntimeHarness h;
        testing::internal::CaptureStderr();
        const ReportRun run = run_error(h, 5, 120, [](auto& b) {
            key_at(b, "F1", 1000);
            key_at(b, "A", 1'000'000);
        });
        const std::string errors = testing::internal::GetCapturedStderr();

        EXPECT_EQ(run.exit_code, 0);
        EXPECT_FALSE(run.time_limit_reached);
        EXPECT_EQ(run.events_left, 0u);
        ASSERT_TRUE(run.screen);
        std::vector<std::string> rows = {"AB", "M [120行]:エラー[5]"_sjis};
        if (c.library_text) rows.push_back("引数の値が正しくありません"_sjis);
        rows.push_back(prompt);
        rows.resize(4);
        EXPECT_EQ(run.screen->rows, rows);
        // The key ended the wait: the line break after it was written.
        EXPECT_EQ(run.screen->cursor_row, c.library_text ? 4 : 3);
        EXPECT_EQ(h.backend().boxes().size(), c.help_shown ? 1u : 0u);
        if (c.help_shown && !h.backend().boxes().empty()) {
            EXPECT_EQ(h.backend().boxes()[0].text, "Topic five");
        }

        const bool too_large = c.made == Made::file && c.size > cap;
        EXPECT_EQ(errors, too_large ? "z1o0: help file " + path + " is larger than " + std::to_string(cap) +
                                          " bytes; not shown\n"
                                    : std::string());
        // The loader is never given a pipe: it would wait for a writer.
        if (pipe && c.file == library) {
            EXPECT_EQ(pipe->reads_closed(), 0);
        }
    }
}

class Help : public ErrorReport {
protected:
    // A help file of two topics only, in a folder without a message library.
    void SetUp() override {
        ErrorReport::SetUp();
        const std::string dir = fixture_dir("help");
        std::ofstream(dir + rt::host::help_file_name)
            << "header\n#5\nTopic five\nsecond line\n\n#100000\nNo window\n";
        set_directory(dir);
    }

    static std::vector<std::string> box_texts(RuntimeHarness& h) {
        std::vector<std::string> texts;
        for (const auto& b : h.backend().boxes()) texts.push_back(b.text);
        return texts;
    }
};

TEST_F(Help, ContextIsTheErrorNumberAndTheWindowErrorsMoveUp) {
    struct Case {
        std::uint16_t number;
        std::optional<std::uint32_t> context;
    };
    const Case cases[] = {{0, std::nullopt}, {5, 5},         {999, 999},   {1000, 100000},
                          {1006, 100006},    {1019, 100019}, {1020, 1020}, {65535, 65535}};
    for (const Case& c : cases) EXPECT_EQ(rt::host::help_context(c.number), c.context) << c.number;
}

TEST_F(Help, TopicRunsToTheNextTopicLine) {
    const std::string text = "intro\n#5\r\nfive\r\n\r\n#50\nfifty\n#5x\nstill fifty\n#500\n";
    EXPECT_EQ(rt::host::find_help_topic(text, 5), "five");
    EXPECT_EQ(rt::host::find_help_topic(text, 50), "fifty\n#5x\nstill fifty");
    EXPECT_EQ(rt::host::find_help_topic(text, 500), "");
    EXPECT_EQ(rt::host::find_help_topic(text, 6), std::nullopt);
}

TEST_F(Help, F1DuringAnErrorWaitOpensHelpAtTheError) {
    RuntimeHarness h;
    const ReportRun run = run_error(h, 5, 120, [](auto& b) {
        key_at(b, "F1", 1000);
        key_at(b, "A", 1'000'000);
    });
    EXPECT_EQ(box_texts(h), (std::vector<std::string>{"Topic five\nsecond line"}));
    ASSERT_FALSE(h.backend().boxes().empty());
    EXPECT_EQ(h.backend().boxes()[0].caption, rt::core::context().program_name + ".EXE");
    // F1 did not end the wait: the key after it did.
    ASSERT_TRUE(run.screen);
    EXPECT_EQ(run.screen->cursor_row, 3);
    EXPECT_EQ(run.events_left, 0u);
}

// The help box is modal and takes the release of the F1 that opened it, so that release never
// reaches the main window. Each press opens help once; the click and the key after it go on as
// usual, and the key ends the wait.
TEST_F(Help, F1ReleasedInTheHelpBoxOpensHelpOncePerPress) {
    RuntimeHarness h;
    bool stuck = false;
    const ReportRun run = run_error(h, 5, 120, [&stuck](platform::headless::HeadlessBackend& b) {
        using Kind = platform::NativeEvent::Kind;
        const platform::WindowId main = RuntimeHarness::main_window();
        const platform::WindowId help_box = main + 100;  // no window of the program
        const auto press_f1 = [&](std::uint64_t us) {
            platform::NativeEvent down;
            down.kind = Kind::key_down;
            down.key = platform::vk::f1;
            down.window = main;
            b.schedule(b.now_us() + us, down);
            platform::NativeEvent up = down;
            up.kind = Kind::key_up;
            up.window = help_box;
            b.schedule(b.now_us() + us, up);
        };
        const auto click = [&](std::uint64_t us) {
            platform::NativeEvent e;
            e.window = main;
            e.point = {10, 10};
            for (const Kind k : {Kind::button_down, Kind::button_up}) {
                e.kind = k;
                b.schedule(b.now_us() + us, e);
            }
        };
        press_f1(1000);
        click(1'000'000);
        press_f1(2'000'000);
        click(3'000'000);
        key_at(b, "A", 4'000'000);
        // Were F1 still held, every message would open help and nothing would end the wait.
        b.on_time_limit = [&stuck] {
            stuck = true;
            platform::destroy_window(RuntimeHarness::main_window());
        };
    });
    EXPECT_FALSE(stuck);
    const std::string topic = "Topic five\nsecond line";
    EXPECT_EQ(box_texts(h), (std::vector<std::string>{topic, topic}));
    EXPECT_EQ(run.exit_code, 0);
    ASSERT_TRUE(run.screen);
    EXPECT_EQ(run.screen->cursor_row, 3);
    EXPECT_EQ(run.events_left, 0u);
}

TEST_F(Help, ErrorOneThousandOpensContextOneHundredThousand) {
    RuntimeHarness h;
    run_error(h, 1000, 120, [](auto& b) {
        key_at(b, "F1", 1000);
        key_at(b, "A", 1'000'000);
    });
    EXPECT_EQ(box_texts(h), (std::vector<std::string>{"No window"}));
}

TEST_F(Help, ErrorWithoutATopicOpensNothing) {
    RuntimeHarness h;
    run_error(h, 6, 120, [](auto& b) {
        key_at(b, "F1", 1000);
        key_at(b, "A", 1'000'000);
    });
    EXPECT_TRUE(h.backend().boxes().empty());
}

TEST_F(Help, F1DuringABreakWaitDoesNothing) {
    RuntimeHarness h;
    const int code = h.run([&] {
        rt::set_current_module(&module_m);
        rt::line(57);
        h.backend().press_key("Ctrl+C", h.backend().now_us() + 1000);
        h.backend().press_key("F1", h.backend().now_us() + 1'000'000);
        h.backend().press_key("A", h.backend().now_us() + 2'000'000);
        for (;;) rt::statement();
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(h.backend().boxes().empty());
    // Neither did F1 end the wait: the key after it was taken too.
    EXPECT_EQ(h.backend().pending_events(), 0u);
}

// Without the main window the report is a box with OK and Help, and nothing waits for a key.
TEST_F(ErrorReport, ReportsInABoxWhenTheMainWindowIsGone) {
    set_directory(library_dir);
    RuntimeHarness h;
    const int code = h.run([] {
        rt::set_current_module(&module_m);
        rt::line(120);
        platform::destroy_window(RuntimeHarness::main_window());
        rt::core::raise_error(rt::core::Error{5}, rt::core::site(rt::core::Operation{0x34}, 1));
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(h.backend().boxes().size(), 1u);
    const platform::headless::ShownBox& box = h.backend().boxes()[0];
    EXPECT_EQ(box.text, "\r\nM [120行]:エラー[5]\n引数の値が正しくありません");
    EXPECT_EQ(box.caption, rt::core::context().program_name + ".EXE");
    EXPECT_EQ(box.icon, platform::BoxIcon::exclamation);
    EXPECT_EQ(box.buttons, platform::BoxButtons::ok_help);
    EXPECT_EQ(box.owner, 0u);
    EXPECT_EQ(registry().query(rt::host::error_log_key, "CODE"), platform::RegistryValue(5u));
}

// A window that does not map pixels one to one takes no text: the box's Help button opens
// help at the error over that window.
TEST_F(Help, HelpButtonOfTheReportBoxOpensHelp) {
    RuntimeHarness h;
    h.backend().box_answers.push_back({platform::BoxAnswer::ok, true});
    const int code = h.run([] {
        rt::set_current_module(&module_m);
        rt::line(120);
        rt::statement();
        RuntimeHarness::screen().map_mode = 1;
        rt::core::raise_error(rt::core::Error{5}, rt::core::site(rt::core::Operation{0x34}, 1));
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(box_texts(h), (std::vector<std::string>{"\r\nM [120行]:エラー[5]", "Topic five\nsecond line"}));
}

TEST_F(ErrorReport, BreakReportIsABoxWhenTheWindowTakesNoText) {
    RuntimeHarness h;
    const int code = h.run([&] {
        rt::set_current_module(&module_m);
        rt::line(57);
        rt::statement();
        RuntimeHarness::screen().map_mode = 1;
        h.backend().press_key("Ctrl+C", h.backend().now_us() + 1000);
        for (;;) rt::statement();
    });
    EXPECT_EQ(code, 0);
    ASSERT_EQ(h.backend().boxes().size(), 1u);
    const platform::headless::ShownBox& box = h.backend().boxes()[0];
    EXPECT_EQ(box.text, "\r\n中断しました M[57行] \r\n任意のキーを押してください");
    EXPECT_EQ(box.icon, platform::BoxIcon::exclamation);
    EXPECT_EQ(box.buttons, platform::BoxButtons::ok);
}

}  // namespace

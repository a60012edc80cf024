#include "platform/base/process.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using platform::Library;

TEST(ModuleFileName, IsTheFullPathOfThisTest) {
    const std::string path = platform::module_file_name();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.front(), '/');
    EXPECT_EQ(fs::path(path).filename(), "platform_process_test");
    EXPECT_TRUE(fs::equivalent(path, "/proc/self/exe"));
}

// Run on its own this checks the plain path; the test below runs copies of this program from
// folders with other names and tells each copy the bytes to expect.
TEST(ModuleFileName, MatchesTheExpectedBytes) {
    const char* expected = std::getenv("Z1O0_EXPECTED_MODULE_FILE");
    EXPECT_EQ(platform::module_file_name(),
              expected ? std::string(expected) : fs::read_symlink("/proc/self/exe").string());
}

TEST(ModuleFileName, ComesAsCp932WhenThePathConvertsElseAsItsBytes) {
    std::string pattern = (fs::temp_directory_path() / "z1o0-module-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    struct Case {
        std::string folder;    // as named on disk, in UTF-8 where it is text
        std::string expected;  // the folder's bytes in the answer
    };
    const Case cases[] = {
        {"\xE3\x81\xBD\xE3\x81\x9F", "\x82\xDB\x82\xBD"},  // ぽた
        {"bad\xFF", "bad\xFF"},                            // no UTF-8
        {"\xC3\xA9", "\xC3\xA9"},                          // é: no CP932 form
    };
    for (const Case& c : cases) {
        const fs::path copy = root / c.folder / "platform_process_test";
        fs::create_directories(copy.parent_path());
        fs::copy_file("/proc/self/exe", copy);
        const std::string expected = root.string() + "/" + c.expected + "/platform_process_test";
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::setenv("Z1O0_EXPECTED_MODULE_FILE", expected.c_str(), 1);
            ::execl(copy.c_str(), copy.c_str(), "--gtest_filter=ModuleFileName.MatchesTheExpectedBytes",
                    nullptr);
            ::_exit(127);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.expected;
    }
    fs::remove_all(root);
}

class LibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "z1o0-library-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(m_folder, ignored);
    }

    fs::path m_folder;
};

TEST_F(LibraryTest, AFailedLoadIsQuietlyNotLoaded) {
    std::ofstream(m_folder / "Z1O0ER50.DLL") << "MZ this is no shared object\n";
    fs::create_directory(m_folder / "folder.so");
    const std::string cases[] = {
        (m_folder / "missing.so").string(),     (m_folder / "Z1O0ER50.DLL").string(),
        (m_folder / "folder.so").string(),      "",
        std::string("libm.so.6\0trailing", 18),
    };
    for (const std::string& path : cases) {
        testing::internal::CaptureStderr();
        Library library(path);
        EXPECT_FALSE(library.loaded()) << path;
        EXPECT_EQ(library.handle(), nullptr);
        EXPECT_EQ(library.symbol("cos"), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
}

// Only a regular file is handed to the loader. A pipe would make the loader wait for a
// writer: this one has a writer (the test holds it open for reading and writing, with a
// kilobyte waiting for each load that would read its header), so a load that opened it would
// read bytes and fail instead of hanging.
TEST_F(LibraryTest, OnlyARegularFileIsLoaded) {
    const fs::path pipe = m_folder / "pipe.so";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const int pipe_fd = ::open(pipe.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(pipe_fd, 0);
    const std::string waiting(4 * 1024, 'x');
    ASSERT_EQ(::write(pipe_fd, waiting.data(), waiting.size()), static_cast<ssize_t>(waiting.size()));
    fs::create_symlink("/dev/zero", m_folder / "zero.so");
    fs::create_symlink(m_folder / "pipe.so", m_folder / "link-to-pipe.so");

    // A link to a real library is loaded: what counts is the file it leads to.
    const Library libm("libm.so.6");
    ASSERT_TRUE(libm.loaded());
    Dl_info info{};
    ASSERT_NE(::dladdr(libm.symbol("cos"), &info), 0);
    ASSERT_NE(info.dli_fname, nullptr);
    fs::create_symlink(info.dli_fname, m_folder / "link-to-libm.so");

    struct Case {
        const char* name;
        fs::path path;
        bool loaded;
    };
    const Case cases[] = {
        {"pipe", pipe, false},
        {"link to a pipe", m_folder / "link-to-pipe.so", false},
        {"/dev/zero", "/dev/zero", false},
        {"link to /dev/zero", m_folder / "zero.so", false},
        {"folder", m_folder, false},
        {"link to libm", m_folder / "link-to-libm.so", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Library library(c.path.string());
        EXPECT_EQ(library.loaded(), c.loaded);
        EXPECT_EQ(library.symbol("cos") != nullptr, c.loaded);
    }
    // Nothing read the pipe.
    std::string left(2 * waiting.size(), '\0');
    EXPECT_EQ(::read(pipe_fd, left.data(), left.size()), static_cast<ssize_t>(waiting.size()));
    ::close(pipe_fd);
}

TEST_F(LibraryTest, LoadsLibmAndFindsCos) {
    Library libm("libm.so.6");
    ASSERT_TRUE(libm.loaded());
    auto* cos_address = reinterpret_cast<double (*)(double)>(libm.symbol("cos"));
    ASSERT_NE(cos_address, nullptr);
    EXPECT_EQ(cos_address(0.0), 1.0);
    EXPECT_EQ(cos_address(1.0), std::cos(1.0));
    EXPECT_EQ(libm.symbol("$PbGetErrMsg"), nullptr);
    EXPECT_EQ(libm.symbol("no_such_function_here"), nullptr);
}

}  // namespace

// A home of a test's own: HOME points into the test output, with its own configuration folder
// (XDG_CONFIG_HOME unset, so that it follows HOME, and XDG_PICTURES_DIR unset, so that the
// pictures folder does too), for as long as the object lives.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "support/image_compare.h"

namespace test_support {

class ScratchHome {
public:
    // A fresh folder FOLDER/TEST under the test output, named after the running test.
    explicit ScratchHome(const std::string& folder)
        : m_path(output_dir() + "/" + folder + "/" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name()),
          m_old_home(value_of("HOME")),
          m_old_config(value_of("XDG_CONFIG_HOME")),
          m_old_pictures(value_of("XDG_PICTURES_DIR")) {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path + "/.config");
        ::setenv("HOME", m_path.c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_PICTURES_DIR");
    }
    ~ScratchHome() {
        restore("HOME", m_old_home);
        restore("XDG_CONFIG_HOME", m_old_config);
        restore("XDG_PICTURES_DIR", m_old_pictures);
    }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    const std::string& path() const { return m_path; }

private:
    static std::optional<std::string> value_of(const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr ? std::optional<std::string>(v) : std::nullopt;
    }
    static void restore(const char* name, const std::optional<std::string>& v) {
        if (v) {
            ::setenv(name, v->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    std::string m_path;
    std::optional<std::string> m_old_home;
    std::optional<std::string> m_old_config;
    std::optional<std::string> m_old_pictures;
};

}  // namespace test_support

#pragma once

// What the end-to-end tests need to run a program through the shell and read what it wrote.

#include <fstream>
#include <sstream>
#include <string>

namespace test_support {

// The whole file, or an empty string when it cannot be read.
inline std::string read_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// One shell word that stands for exactly `s`.
inline std::string shell_quoted(const std::string& s) {
    std::string q = "'";
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace test_support

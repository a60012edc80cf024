#pragma once

// What the end-to-end tests need to run a program through the shell and read what it wrote.

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// A program's run through the shell: its exit status (-1 when it did not exit) and what it
// wrote, kept in `dir`.
struct ProgramRun {
    int status = -1;
    std::string out;
    std::string err;
    std::string dir;
};

// Runs `command` (shell words, quoted already) with `args` quoted after it, its standard output
// and error going to DIR/stdout.txt and DIR/stderr.txt, and reads them back.
inline ProgramRun run_program_in(const std::string& dir, std::string command,
                                 const std::vector<std::string>& args) {
    ProgramRun r;
    r.dir = dir;
    for (const std::string& a : args) command.append(" ").append(shell_quoted(a));
    command.append(" >").append(shell_quoted(dir + "/stdout.txt"));
    command.append(" 2>").append(shell_quoted(dir + "/stderr.txt"));
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = read_file(dir + "/stdout.txt");
    r.err = read_file(dir + "/stderr.txt");
    return r;
}

}  // namespace test_support

// A program body that only counts its statements, in the real window: it prints
// "statements N" at every 2^22 statements, so that a real-window test sees whether it runs.
#include <cstdio>

#include "entry.h"
#include "host.h"

namespace {

constexpr std::uint64_t tick = std::uint64_t{1} << 22;

void body() {
    std::uint64_t next = tick;
    for (;;) {
        rt::statement();
        if (rt::statements_run() >= next) {
            std::printf("statements %llu\n", static_cast<unsigned long long>(rt::statements_run()));
            std::fflush(stdout);
            next += tick;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    return rt::run_in_window(argc, argv, &body);
}

#pragma once

#include <functional>
#include <memory>

#include "core/run_context.h"
#include "platform/headless/headless_backend.h"
#include "screen/screen_state.h"
#include "screen/text_grid.h"
#include "screen/window_screen.h"

namespace test_support {

// Runs program bodies under the runtime on a fresh headless backend, one per harness.
class RuntimeHarness {
public:
    explicit RuntimeHarness(platform::headless::Options options = {});
    ~RuntimeHarness();

    platform::headless::HeadlessBackend& backend() { return *m_backend; }

    // Starts the program with `body` as its program body and returns the exit code.
    int run(std::function<void()> body);

    // While a body runs: the main window and its parts.
    static platform::WindowId main_window();
    static rt::screen::WindowScreen& record();
    static rt::screen::ScreenState& screen();
    static platform::Surface& picture();
    static platform::Surface& bitmap();
    static rt::screen::TextGrid& grid();

private:
    std::unique_ptr<platform::headless::HeadlessBackend> m_backend;
};

// Runs statements until the main window's queue of posted messages has been pumped.
void pump_once();

}  // namespace test_support

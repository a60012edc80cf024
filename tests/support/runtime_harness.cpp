/*
 * Brings the runtime and the window system up on a headless backend for one test and takes them
 * down again. The accessors look everything up through the main window in the global run context,
 * so they need a running body.
 */
#include "support/runtime_harness.h"

#include "core/run_context.h"
#include "embed.h"
#include "host.h"
#include "platform/windows/window_system.h"

namespace test_support {

namespace {
// The runtime is given a plain function, which cannot carry captures, so the body waits here for
// call_body; only one run can be under way at a time.
std::function<void()> g_body;
void call_body() {
    g_body();
}
}  // namespace

RuntimeHarness::RuntimeHarness(platform::headless::Options options)
    : m_backend(std::make_unique<platform::headless::HeadlessBackend>(options)) {
    rt::embed::reset_runtime();
    platform::init_window_system(*m_backend);
}

RuntimeHarness::~RuntimeHarness() {
    // Comes before the members are destroyed, while the backend it was started with still exists.
    platform::shutdown_window_system();
    rt::embed::reset_runtime();
}

int RuntimeHarness::run(std::function<void()> body) {
    g_body = std::move(body);
    const int code = rt::embed::run_program(&call_body, platform::Show::normal);
    g_body = nullptr;
    return code;
}

platform::WindowId RuntimeHarness::main_window() {
    return rt::core::context().main_window;
}
rt::screen::WindowScreen& RuntimeHarness::record() {
    return *rt::screen::window_screen(main_window());
}
rt::screen::ScreenState& RuntimeHarness::screen() {
    return *record().screen;
}
platform::Surface& RuntimeHarness::picture() {
    return platform::window_surface(main_window());
}
platform::Surface& RuntimeHarness::bitmap() {
    return *record().backing_bitmap;
}
rt::screen::TextGrid& RuntimeHarness::grid() {
    return *record().text_grid;
}

void pump_once() {
    // The next statement pumps.
    rt::host_detail::set_pump_countdown(0);
    rt::statement();
}

}  // namespace test_support

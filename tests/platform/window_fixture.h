#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/windows/window_system.h"

namespace window_fixture {

struct Received {
    platform::WindowId window;
    std::uint32_t kind;
    std::uintptr_t wparam;
    std::intptr_t lparam;
};

// What the test procedure saw, and what it does: a hook may answer a message itself
// (returning true and setting result); everything else goes to the default procedure.
struct Script {
    std::vector<Received> received;
    std::function<bool(const Received&, std::intptr_t& result)> hook;
};

inline Script& script() {
    static Script s;
    return s;
}

inline std::intptr_t test_proc(platform::WindowId w, std::uint32_t kind, std::uintptr_t wparam,
                               std::intptr_t lparam) {
    const Received r{w, kind, wparam, lparam};
    script().received.push_back(r);
    std::intptr_t result = 0;
    if (script().hook && script().hook(r, result)) return result;
    return platform::default_window_proc(w, kind, wparam, lparam);
}

// A headless window system with one class "Test" whose procedure records every message.
class WindowTest : public ::testing::Test {
protected:
    explicit WindowTest(platform::headless::Options options = {}) : backend(options) {
        script() = Script{};
        platform::init_window_system(backend);
        platform::WindowClass wc;
        wc.name = "Test";
        wc.procedure = test_proc;
        wc.style = platform::class_style::dbl_clks;
        platform::register_class(wc);
    }
    ~WindowTest() override {
        platform::shutdown_window_system();
        script() = Script{};
    }

    // A shown window of the given client size (the headless frame adds nothing).
    platform::WindowId make_window(int width = 64, int height = 32, std::uint32_t style = 0) {
        const platform::WindowId w = platform::create_window("Test", "t", style, {0, 0, width, height}, 0, 0);
        platform::show_window(w, platform::Show::normal);
        return w;
    }

    // The kinds received so far, then forgets them.
    std::vector<std::uint32_t> take_kinds() {
        std::vector<std::uint32_t> kinds;
        for (const Received& r : script().received) kinds.push_back(r.kind);
        script().received.clear();
        return kinds;
    }

    // Takes and dispatches until nothing is left (paint included, which the default validates).
    void pump() {
        platform::Message m;
        while (platform::peek_message(m, 0, 0, platform::Peek::remove)) {
            if (m.kind == platform::msg::quit) break;
            platform::translate_message(m);
            platform::dispatch_message(m);
        }
    }

    platform::headless::HeadlessBackend backend;
};

}  // namespace window_fixture

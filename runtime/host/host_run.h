// The host's part of the run context: options, devices, hooks, keys, idle wait and TIME$.
#pragma once

#include <array>
#include <cstdint>

#include "embed.h"
#include "host/key_queue.h"
#include "host/keyboard_timing.h"
#include "host/settings.h"

namespace rt::host {

// The device table's records: a zeroed block of 272 bytes holding the device name each.
constexpr int device_count = 15;
using DeviceRecord = std::array<char, 272>;

// Everything of a run that the host keeps. Its reset, run by the core's reset_run_context,
// also takes back what start-up left with the window system (the main window's class).
struct HostRun {
    std::array<std::uint16_t, setting_count> options = built_in_settings;  // the option table
    std::array<DeviceRecord*, device_count> devices{};                     // owned, made at start-up
    const embed::RunHooks* hooks = nullptr;                                // while start_program runs
    FunctionKeyStrings function_keys = {};
    IdleState idle;
    TimeText time;
    bool help_showing = false;  // the help box is up: a request from inside it opens nothing more
};

namespace detail {
extern HostRun host_run;
}  // namespace detail

}  // namespace rt::host

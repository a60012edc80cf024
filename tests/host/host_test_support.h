#pragma once

// The host's record of the main window of the program the harness runs.

#include "host/window_record.h"
#include "support/runtime_harness.h"

namespace host_test {

inline rt::host::WindowRecord& host_record() {
    return *rt::host::window_record(test_support::RuntimeHarness::main_window());
}

}  // namespace host_test

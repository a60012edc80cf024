/*
 * Checks how system error numbers become the runtime's error numbers. A table drives the bare
 * lookup, and a second test goes through the call that also leaves the system's number in the
 * registry, reading it back from there. That second test needs a registry file without old values,
 * so it settles on the file and deletes it before it translates.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/error_log.h"
#include "host/system_error.h"
#include "platform/files/registry.h"

namespace {

TEST(SystemError, TranslatesByTheTableAndUnknownValuesGiveTwentySeven) {
    struct Case {
        std::uint32_t system_error;
        std::uint16_t runtime_error;
    };
    const Case cases[] = {
        {1, 5},
        {2, 63},
        {3, 63},
        {4, 66},
        {5, 75},
        {8, 7},
        {11, 71},
        {12, 75},
        {15, 72},
        {16, 72},
        {17, 72},
        {18, 67},
        {19, 73},
        {20, 60},
        {21, 72},
        {26, 71},
        {27, 71},
        {28, 60},
        {29, 67},
        {30, 54},
        {32, 75},
        {33, 75},
        {34, 60},
        {50, 28},
        {80, 64},
        {87, 5},
        {108, 59},
        {110, 63},
        {111, 61},
        {112, 67},
        {113, 66},
        {123, 55},
        {183, 64},
        {65, 55},
        {267, 55},
        // Not in the table.
        {0, 27},
        {6, 27},
        {31, 27},
        {999, 27},
        {0xFFFFFFFF, 27},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rt::host::runtime_error_of_system_error(c.system_error), c.runtime_error) << c.system_error;
}

TEST(SystemError, WritesTheSystemErrorToTheLog) {
    // A registry file of the test's own, never the user's.
    if (std::getenv("Z1O0_REGISTRY") == nullptr)
        ::setenv("Z1O0_REGISTRY", Z1O0_TEST_OUTPUT_DIR "/host_system_error_test.registry", 1);
    // A value left by an earlier run could upset the check below that CODE is absent, so the file
    // goes first.
    std::filesystem::remove(std::getenv("Z1O0_REGISTRY"));
    EXPECT_EQ(rt::host::translate_system_error(32), 75);
    EXPECT_EQ(rt::host::translate_system_error(4242), 27);
    const platform::Registry r;
    // APIERR holds the number of the later call, 4242, and not the 27 it was translated to.
    EXPECT_EQ(r.query(rt::host::error_log_key, "APIERR"), platform::RegistryValue(4242u));
    // The error itself is logged by the report, not here.
    EXPECT_EQ(r.query(rt::host::error_log_key, "CODE"), std::nullopt);
}

}  // namespace

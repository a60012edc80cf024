#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/draw/surface.h"

namespace test_support {

// Compares two surfaces pixel by pixel. On a mismatch the failure names the first differing
// pixel, and both images are written under the test output folder as NAME-actual.png and
// NAME-expected.png.
::testing::AssertionResult same_pixels(const platform::Surface& actual, const platform::Surface& expected,
                                       const std::string& name);

// Checks every pixel of `actual` against a rule computed from the coordinates.
::testing::AssertionResult pixels_follow(const platform::Surface& actual,
                                         const std::function<platform::Rgb(int x, int y)>& expected,
                                         const std::string& name);

// A picture where neighbouring pixels differ, so that any shifted or blended block shows.
platform::Surface busy_pattern(int w, int h);

// The folder for images written by failing tests.
std::string output_dir();

}  // namespace test_support

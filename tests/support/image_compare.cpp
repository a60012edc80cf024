/*
 * Checks images pixel by pixel for the tests and, at the first mismatch, saves the actual and the
 * wanted picture as PNG files for viewing. Comparing two surfaces checks their sizes, then wraps
 * the expected one in a rule and hands over to the rule-based check, which does the scanning and
 * reporting.
 */
#include "support/image_compare.h"

#include <cstdio>
#include <filesystem>

#include "platform/draw/png.h"

namespace test_support {

// The mask wraps each channel at 256: (1, 0) gives (37, 5, 1), and at (7, 0) red is 259, which
// becomes 3.
platform::Surface busy_pattern(int w, int h) {
    platform::Surface s(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            s.set_pixel(x, y,
                        platform::rgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 71) & 0xFF, (x ^ y) & 0xFF));
    return s;
}

std::string output_dir() {
    std::filesystem::create_directories(Z1O0_TEST_OUTPUT_DIR);
    return Z1O0_TEST_OUTPUT_DIR;
}

namespace {

std::string describe(platform::Rgb c) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "(%d, %d, %d)", platform::red_of(c), platform::green_of(c),
                  platform::blue_of(c));
    return buf;
}

}  // namespace

::testing::AssertionResult same_pixels(const platform::Surface& actual, const platform::Surface& expected,
                                       const std::string& name) {
    // The sizes must agree first, because the scan covers only the extent of `actual` and reads
    // `expected` at the same coordinates.
    if (actual.width() != expected.width() || actual.height() != expected.height()) {
        return ::testing::AssertionFailure() << name << ": size " << actual.width() << "x" << actual.height()
                                             << ", expected " << expected.width() << "x" << expected.height();
    }
    return pixels_follow(
        actual, [&](int x, int y) { return expected.pixel(x, y); }, name);
}

::testing::AssertionResult pixels_follow(const platform::Surface& actual,
                                         const std::function<platform::Rgb(int x, int y)>& expected,
                                         const std::string& name) {
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) == expected(x, y)) continue;
            // The rule is asked again for the whole picture and once more for the message, so it
            // must give the same colour for a pixel each time.
            platform::Surface want(actual.width(), actual.height());
            for (int yy = 0; yy < actual.height(); ++yy)
                for (int xx = 0; xx < actual.width(); ++xx) want.set_pixel(xx, yy, expected(xx, yy));
            const std::string base = output_dir() + "/" + name;
            platform::write_png(actual, base + "-actual.png");
            platform::write_png(want, base + "-expected.png");
            return ::testing::AssertionFailure()
                   << name << ": first difference at (" << x << ", " << y
                   << "): " << describe(actual.pixel(x, y)) << ", expected " << describe(expected(x, y))
                   << "; images in " << base << "-*.png";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace test_support

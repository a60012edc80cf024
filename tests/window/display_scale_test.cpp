// The Qt window's display helpers: the whole-number scale and the settings the registry
// remembers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "platform/draw/surface.h"
#include "platform/qt/display_settings.h"
#include "platform/qt/scale.h"
#include "support/image_compare.h"

namespace {

using namespace platform;

using test_support::busy_pattern;

// Every scale by scale block of the enlargement is its source pixel.
bool blocks_match(const Surface& source, const Surface& scaled, int scale) {
    if (scaled.width() != source.width() * scale || scaled.height() != source.height() * scale) return false;
    for (int y = 0; y < scaled.height(); ++y)
        for (int x = 0; x < scaled.width(); ++x)
            if (scaled.pixel(x, y) != source.pixel(x / scale, y / scale)) return false;
    return true;
}

TEST(ScaleNearest, EveryBlockIsItsSourcePixelAtEachScale) {
    const Surface source = busy_pattern(640, 432);
    for (int scale = 1; scale <= max_display_scale + 2; ++scale) {
        SCOPED_TRACE(scale);
        Surface scaled;
        scale_nearest(source, source.bounds(), scale, scaled);
        EXPECT_TRUE(blocks_match(source, scaled, scale));
    }
}

// Once the size is right, only the damaged rectangle is copied, and it is copied exactly.
TEST(ScaleNearest, ADamagedRectangleUpdatesOnlyItsBlocks) {
    Surface source = busy_pattern(64, 48);
    for (int scale = 2; scale <= max_display_scale; ++scale) {
        SCOPED_TRACE(scale);
        Surface scaled;
        scale_nearest(source, source.bounds(), scale, scaled);
        Surface changed = source;
        const Rect damage{5, 7, 30, 21};
        for (int y = damage.top; y < damage.bottom; ++y)
            for (int x = damage.left; x < damage.right; ++x) changed.set_pixel(x, y, rgb(255, x * 4, y * 4));
        // A pixel outside the damage changes too: it stays as it was in the enlargement.
        changed.set_pixel(40, 40, rgb(1, 2, 3));
        scale_nearest(changed, damage, scale, scaled);
        Surface want = changed;
        want.set_pixel(40, 40, source.pixel(40, 40));
        EXPECT_TRUE(blocks_match(want, scaled, scale));
    }
}

// Fullscreen takes the largest whole scale the screen has room for, with no cap.
TEST(LargestFittingScale, IsTheLargestWholeScaleThatFits) {
    const struct {
        Size room;
        int scale;
    } cases[] = {
        {{1920, 1080}, 2}, {{1280, 864}, 2}, {{1279, 864}, 1}, {{2560, 1440}, 3},
        {{3840, 2160}, 5}, {{1024, 768}, 1}, {{600, 400}, 1},  {{7680, 4320}, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(largest_fitting_scale({640, 432}, c.room), c.scale) << c.room.width << "x" << c.room.height;
    }
}

// A first start with no scale chosen opens the largest window, up to 4, that takes two thirds
// of the screen's room each way at most.
TEST(StartScale, FitsTwoThirdsOfTheScreen) {
    const struct {
        Size frame;
        Size room;
        int scale;
    } cases[] = {
        {{0, 0}, {1920, 1080}, 1}, {{0, 0}, {1920, 1296}, 2},  {{0, 0}, {2560, 1440}, 2},
        {{0, 0}, {3840, 2160}, 3}, {{0, 0}, {3840, 2592}, 4},  {{0, 0}, {5120, 2880}, 4},
        {{0, 0}, {7680, 4320}, 4}, {{0, 30}, {3840, 1944}, 2}, {{0, 0}, {3840, 1944}, 3},
        {{0, 0}, {800, 600}, 1},   {{0, 0}, {0, 0}, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(start_scale({640, 432}, c.frame, c.room), c.scale)
            << c.room.width << "x" << c.room.height << " with a frame of " << c.frame.height;
    }
}

TEST(DisplaySettings, TheRegistryRemembersScaleAndAutomaticPause) {
    // Only the suite's own registry file (Z1O0_REGISTRY), never the user's; it starts without
    // the key.
    const char* file = std::getenv("Z1O0_REGISTRY");
    if (file == nullptr || *file == '\0')
        GTEST_SKIP() << "Z1O0_REGISTRY names no registry file of the test's own";
    std::remove(file);
    DisplaySettings s = load_display_settings();
    EXPECT_FALSE(s.scale.has_value());
    EXPECT_FALSE(s.auto_pause);
    EXPECT_TRUE(save_display_scale(3));
    EXPECT_TRUE(save_auto_pause(true));
    s = load_display_settings();
    EXPECT_EQ(s.scale, 3);
    EXPECT_TRUE(s.auto_pause);
    EXPECT_FALSE(save_display_scale(5));
    EXPECT_FALSE(save_display_scale(0));
    EXPECT_EQ(load_display_settings().scale, 3);
}

}  // namespace

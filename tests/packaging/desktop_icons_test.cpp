// The desktop icon "ptpn98" at its six sizes is the drawn icon enlarged by a whole factor:
// every pixel is the drawn pixel it covers, so the picture keeps its sixteen colours and its
// sharp edges at every size.

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "platform/draw/png.h"
#include "platform/draw/surface.h"

namespace {

struct IconSize {
    int size;   // of the desktop icon
    int drawn;  // of the drawing it is enlarged from
};

// Names the ctest cases "256x256 from 32x32".
void PrintTo(const IconSize& c, std::ostream* out) {
    *out << c.size << 'x' << c.size << " from " << c.drawn << 'x' << c.drawn;
}

class DesktopIcon : public ::testing::TestWithParam<IconSize> {};

TEST_P(DesktopIcon, EveryPixelIsTheDrawnPixelItCovers) {
    const IconSize c = GetParam();
    const std::string size = std::to_string(c.size);
    platform::Surface icon;
    platform::Surface drawn;
    ASSERT_TRUE(platform::read_png(Z1O0_DESKTOP_ICON_DIR "/" + size + "x" + size + "/apps/ptpn98.png", icon));
    ASSERT_TRUE(
        platform::read_png(Z1O0_DRAWN_ICON_DIR "/Z1o0dflt-" + std::to_string(c.drawn) + ".png", drawn));
    ASSERT_EQ(icon.width(), c.size);
    ASSERT_EQ(icon.height(), c.size);
    ASSERT_EQ(drawn.width(), c.drawn);
    const int factor = c.size / c.drawn;
    int differing = 0;
    for (int y = 0; y < c.size; ++y)
        for (int x = 0; x < c.size; ++x)
            if (icon.pixel(x, y) != drawn.pixel(x / factor, y / factor)) ++differing;
    EXPECT_EQ(differing, 0) << "pixels that are not the drawn pixel they cover";
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopIcon,
                         ::testing::Values(IconSize{16, 16}, IconSize{32, 32}, IconSize{48, 16},
                                           IconSize{64, 32}, IconSize{128, 32}, IconSize{256, 32}),
                         [](const auto& info) { return std::to_string(info.param.size); });

}  // namespace

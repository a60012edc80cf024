// Reading the text grid back as lines of UTF-8, as screen captures keep it.
#include "screen/grid_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/sjis.h"

namespace {

TEST(GridText, DecodesRowsByTheirByteClasses) {
    using rt::screen::ByteClass;
    rt::screen::TextGrid grid(80, 24);
    grid.clear_rows(0, 24, 7, 4);
    const std::string ball = platform::sjis::from_utf8("●");
    ASSERT_EQ(ball.size(), 2u);
    auto put_text = [&](int col, int row, const std::string& ascii) {
        for (std::size_t i = 0; i < ascii.size(); ++i)
            grid.put(col + static_cast<int>(i), row, static_cast<std::uint8_t>(ascii[i]), 7, 4,
                     ByteClass::single);
    };
    put_text(2, 0, "GOAL");
    grid.put(21, 3, static_cast<std::uint8_t>(ball[0]), 2, 4, ByteClass::lead);
    grid.put(22, 3, static_cast<std::uint8_t>(ball[1]), 2, 4, ByteClass::trail);
    // A trail byte whose lead was overwritten, and a lead at the row's end, show as blanks.
    grid.put(30, 3, 'x', 7, 4, ByteClass::single);
    grid.put(31, 3, static_cast<std::uint8_t>(ball[1]), 2, 4, ByteClass::trail);
    grid.put(79, 3, static_cast<std::uint8_t>(ball[0]), 2, 4, ByteClass::lead);
    grid.put(0, 23, 0x05, 7, 4, ByteClass::single);
    grid.put(1, 23, 0xB1, 7, 4, ByteClass::single);  // half-width katakana "ｱ"

    const std::string text = rt::screen::grid_lines(grid, 80);
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(text.substr(at, nl - at));
    EXPECT_EQ(at, text.size()) << "ends with a line feed";
    ASSERT_EQ(lines.size(), 24u);
    EXPECT_EQ(lines[0], "  GOAL");
    EXPECT_EQ(lines[1], "");
    EXPECT_EQ(lines[3], std::string(21, ' ') + "●" + std::string(7, ' ') + "x");
    EXPECT_EQ(lines[23], " ｱ");
}

}  // namespace

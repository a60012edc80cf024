/*
 * Checks the PNG reader and writer against real files under the test output folder. Most tests
 * start from a freshly emptied folder, write pictures or plant files there, then compare both the
 * pixels read back and the folder's entries, so a stray temporary fails a test as surely as a
 * wrong pixel. Formats that the writer is not asked for are produced with libpng directly.
 */
#include "platform/draw/png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/image_compare.h"

namespace {

namespace fs = std::filesystem;
using platform::Rgb;
using platform::Surface;

// A fresh, empty folder for one test.
fs::path scratch_dir(const std::string& name) {
    // Each caller passes its own name, so no test empties another's folder. Removing the old one
    // first keeps files of an earlier run out of the entry counts.
    const fs::path dir = fs::path(test_support::output_dir()) / ("png_test_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// Hidden files count too, since the iterator skips only the dot and dot-dot entries; a leftover
// temporary therefore shows up.
std::size_t entries_in(const fs::path& dir) {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

// Writes a PNG of another pixel format with libpng itself.
void write_with_format(const fs::path& path, png_uint_32 format, int width, int height,
                       const std::vector<std::uint8_t>& bytes) {
    // libpng needs the unused fields zero, the opaque pointer above all, and the version set
    // before the call.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = format;
    // The first 0 keeps 16-bit samples from being reduced to 8 bits; the second lets libpng work
    // out the row stride from width and format.
    ASSERT_NE(png_image_write_to_file(&image, path.c_str(), 0, bytes.data(), 0, nullptr), 0);
}

TEST(PngTest, RoundTripKeepsEveryPixel) {
    Surface s(5, 3);
    // Red follows x and green follows y, so all 15 pixels differ and swapped axes or channels
    // would show. The far corner (4, 2) gives 240, 240, 53, still within a byte.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) s.set_pixel(x, y, platform::rgb(x * 60, y * 120, 255 - x * 50 - y));
    const fs::path path = scratch_dir("round_trip") / "image.png";
    ASSERT_TRUE(platform::write_png(s, path.string()));
    Surface back;
    ASSERT_TRUE(platform::read_png(path.string(), back));
    EXPECT_TRUE(test_support::same_pixels(back, s, "png_round_trip"));
    EXPECT_EQ(entries_in(path.parent_path()), 1u);  // no temporary left beside it
}

TEST(PngTest, WriteReplacesAnExistingFile) {
    const fs::path path = scratch_dir("replace") / "image.png";
    ASSERT_TRUE(platform::write_png(Surface(2, 2, 0xFF0000), path.string()));
    ASSERT_TRUE(platform::write_png(Surface(3, 1, 0x00FF00), path.string()));
    Surface back;
    ASSERT_TRUE(platform::read_png(path.string(), back));
    EXPECT_TRUE(test_support::same_pixels(back, Surface(3, 1, 0x00FF00), "png_replace"));
}

TEST(PngTest, UnwritablePathsFailAndLeaveNothing) {
    const fs::path dir = scratch_dir("unwritable");
    EXPECT_FALSE(platform::write_png(Surface(2, 2), (dir / "missing" / "image.png").string()));
    // The target is a folder: the file is written but cannot take its name.
    fs::create_directory(dir / "folder.png");
    EXPECT_FALSE(platform::write_png(Surface(2, 2), (dir / "folder.png").string()));
    // The one entry is folder.png itself.
    EXPECT_EQ(entries_in(dir), 1u);
    EXPECT_TRUE(fs::is_empty(dir / "folder.png"));
    EXPECT_FALSE(platform::write_png(Surface(), (dir / "empty.png").string()));
    EXPECT_EQ(entries_in(dir), 1u);
}

TEST(PngTest, ReadsRgbaDroppingTheAlpha) {
    const fs::path path = scratch_dir("rgba") / "image.png";
    // The second pixel has alpha 0 yet must come back as 200, 100, 50: the colour is neither
    // blended nor cleared.
    write_with_format(path, PNG_FORMAT_RGBA, 2, 1, {10, 20, 30, 255, 200, 100, 50, 0});
    Surface back;
    ASSERT_TRUE(platform::read_png(path.string(), back));
    ASSERT_EQ(back.width(), 2);
    ASSERT_EQ(back.height(), 1);
    EXPECT_EQ(back.pixel(0, 0), platform::rgb(10, 20, 30));
    EXPECT_EQ(back.pixel(1, 0), platform::rgb(200, 100, 50));
}

TEST(PngTest, RefusesMissingFilesAndOtherFormats) {
    const fs::path dir = scratch_dir("refused");
    write_with_format(dir / "grey.png", PNG_FORMAT_GRAY, 2, 2, {0, 64, 128, 255});
    // Six bytes make one pixel of three 16-bit channels.
    write_with_format(dir / "wide.png", PNG_FORMAT_LINEAR_RGB, 1, 1, {0, 1, 2, 3, 4, 5});
    std::ofstream(dir / "text.png") << "not a picture";
    const char* names[] = {"missing.png", "grey.png", "wide.png", "text.png"};
    for (const char* name : names) {
        // A known size and colour, so a failed read that touched its output would be noticed.
        Surface out(1, 1, 0x123456);
        EXPECT_FALSE(platform::read_png((dir / name).string(), out)) << name;
        EXPECT_EQ(out.width(), 1) << name;  // left as it was
        EXPECT_EQ(out.pixel(0, 0), Rgb{0x123456}) << name;
    }
}

}  // namespace

namespace {

namespace fs = std::filesystem;

// A picture is written through a hidden temporary named for it, never left under a name like
// the picture's own; the temporaries of it that a dead writer left (a signal during its write)
// are removed at the next write, while one of a writer that still runs is kept.
TEST(PngWrite, TemporariesAreHiddenAndThoseOfDeadWritersRemoved) {
    const fs::path folder = fs::path(test_support::output_dir()) / "png-partial";
    fs::remove_all(folder);
    fs::create_directories(folder);
    // The number is the writer's process id, here above the largest Linux allows, so no running
    // process can own it.
    const fs::path stale = folder / ".shot.png.999999999.AbCdEf.partial";
    const fs::path live = folder / (".shot.png." + std::to_string(::getpid()) + ".AbCdEf.partial");
    // Also a dead writer's, but for another picture: writing shot.png must leave it alone.
    const fs::path other = folder / ".other.png.999999999.AbCdEf.partial";
    for (const fs::path& p : {stale, live, other}) std::ofstream(p) << "x";
    platform::Surface s(2, 2);
    ASSERT_TRUE(platform::write_png(s, (folder / "shot.png").string()));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // Directory order is unspecified; sorted, the dot names come before shot.png.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{other.filename().string(), live.filename().string(), "shot.png"}));
}

}  // namespace

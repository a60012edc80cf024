// PNG files of surfaces through libpng, written under a temporary name and renamed.
#include "platform/draw/png.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/files/partial_file.h"

namespace platform {

namespace {

// Encodes the pixels as RGB into an open file; false on any failure of the encoder.
bool encode_rgb(const Surface& surface, std::FILE* file) {
    // Widening the width first keeps the whole product in size_t, so a large surface does not
    // overflow int. Three bytes go to a pixel with no padding: a 2 by 2 surface takes 12.
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(surface.width()) * surface.height() * 3);
    std::uint8_t* out = rgb.data();
    for (int y = 0; y < surface.height(); ++y) {
        const std::uint32_t* row = surface.row(y);
        for (int x = 0; x < surface.width(); ++x) {
            *out++ = static_cast<std::uint8_t>(red_of(row[x]));
            *out++ = static_cast<std::uint8_t>(green_of(row[x]));
            *out++ = static_cast<std::uint8_t>(blue_of(row[x]));
        }
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(surface.width());
    image.height = static_cast<png_uint_32>(surface.height());
    image.format = PNG_FORMAT_RGB;
    // The zero stride tells libpng that rows are packed end to end, as the loop above laid them
    // out; the samples are 8-bit already, so no conversion is asked for.
    const int ok = png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr);
    png_image_free(&image);
    return ok != 0;
}

}  // namespace

bool write_png(const Surface& surface, const std::string& path) {
    if (surface.width() <= 0 || surface.height() <= 0) return false;
    // Written beside the target and renamed over it, so a failure leaves no partial file.
    std::string temp;
    const int fd = open_partial_file(path, temp);
    if (fd < 0) return false;
    std::FILE* file = fdopen(fd, "wb");
    // Without a stream the descriptor is still ours to close; once fdopen succeeds, fclose closes
    // both.
    if (file == nullptr) {
        close(fd);
        unlink(temp.c_str());
        return false;
    }
    bool ok = encode_rgb(surface, file);
    // The order matters: fflush hands the buffered bytes to the kernel, and fsync can only push
    // out what the kernel has. Each call stands left of `&&`, so it runs even after an earlier
    // failure, and the stream is closed in every case.
    ok = std::fflush(file) == 0 && ok;
    ok = fsync(fd) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return true;
    // Also reached when only the rename failed.
    unlink(temp.c_str());
    return false;
}

bool read_png(const std::string& path, Surface& out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return false;
    // Only 8-bit colour without a palette: RGB, or RGBA whose alpha is dropped.
    const png_uint_32 kind = image.format & ~PNG_FORMAT_FLAG_ALPHA;
    // With the alpha flag masked off, RGB and RGBA both leave just the colour flag, while grey,
    // palette or 16-bit linear images leave something else. Sides up to 32768 pass.
    if (kind != PNG_FORMAT_FLAG_COLOR || image.width == 0 || image.height == 0 || image.width > (1u << 15) ||
        image.height > (1u << 15)) {
        png_image_free(&image);
        return false;
    }
    // Changed between begin and finish, the format asks libpng to convert: RGB files gain an alpha
    // byte too, so one loop stepping 4 bytes serves both kinds.
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    const int width = static_cast<int>(image.width);
    const int height = static_cast<int>(image.height);
    png_image_free(&image);
    Surface result(width, height);
    const std::uint8_t* in = rgba.data();
    for (int y = 0; y < height; ++y) {
        std::uint32_t* row = result.row(y);
        for (int x = 0; x < width; ++x, in += 4) row[x] = rgb(in[0], in[1], in[2]);
    }
    // Assigned last, so a failed read leaves `out` as it was. The new surface carries no damage,
    // since writing through row() records none.
    out = std::move(result);
    return true;
}

}  // namespace platform

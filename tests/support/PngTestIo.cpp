/*
 * Wraps libpng's simplified API, which reads or writes a whole image in one go, and counts the
 * pixels in which two images differ.
 */
#include "PngTestIo.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace PngTestIo {

bool Read(const std::string& path, Image& image)
{
    png_image png;
    memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    // Set after the header is read, which fills in the file's own format; libpng then converts to
    // this one while finishing.
    png.format = PNG_FORMAT_RGBA;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgba.assign(PNG_IMAGE_SIZE(png), 0);
    if (!png_image_finish_read(&png, nullptr, image.rgba.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    return true;
}

bool Write(const std::string& path, const Image& image)
{
    png_image png;
    memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    return png_image_write_to_file(&png, path.c_str(), 0, image.rgba.data(), 0, nullptr) != 0;
}

int CountDifferent(const Image& a, const Image& b, int tolerance)
{
    // One more than the pixel count, so a size mismatch exceeds a limit as large as the whole
    // image: 64 x 64 gives 4097.
    if (a.width != b.width || a.height != b.height) return a.width * a.height + 1;
    int count = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        for (int c = 0; c < 3; ++c) {
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > tolerance) {
                ++count;
                break;
            }
        }
    }
    return count;
}

} // namespace PngTestIo

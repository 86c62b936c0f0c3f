/*
 * Turns a binary PPM into a quarter-size RGBA image and checks it against a golden PNG.
 * MatchesShot first gets the shot through ReadShot, then either rewrites the golden or compares
 * the two block by block, one output pixel standing for 4 x 4 of the shot.
 */
#include "ProgramShots.h"

#include <cstdio>
#include <cstdlib>

#include "TestSupport.h"

namespace TestSupport {

bool ReadShot(const std::string& path, PngTestIo::Image& image)
{
    const std::string data = ReadFileText(path);
    int width = 0, height = 0, depth = 0, used = 0;
    // %n stores how many characters were read and is not counted in sscanf's result, hence 3.
    if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &width, &height, &depth, &used) != 3 || depth != 255 ||
        width <= 0 || height <= 0 || width > 8192 || height > 8192)
        return false;
    // One whitespace byte ends the header: after "P6 1024 600 255" used is 15 and the pixels start
    // at 16.
    const size_t start = static_cast<size_t>(used) + 1;
    if (data.size() < start + static_cast<size_t>(width) * height * 3) return false;
    const unsigned char* pixels = reinterpret_cast<const unsigned char*>(data.data() + start);
    // Rounds down, so up to three columns at the right and three rows at the bottom are left out.
    image.width = width / 4;
    image.height = height / 4;
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 255);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 4; ++dy)
                    for (int dx = 0; dx < 4; ++dx)
                        sum += pixels[((static_cast<size_t>(y) * 4 + dy) * width + x * 4 + dx) * 3 + c];
                // The largest sum is 16 * 255 = 4080, which gives 255 and fits the byte.
                image.rgba[(static_cast<size_t>(y) * image.width + x) * 4 + c] = static_cast<uint8_t>(sum / 16);
            }
    return true;
}

::testing::AssertionResult MatchesShot(const std::string& shotPath, const std::string& goldenPath)
{
    PngTestIo::Image shot;
    if (!ReadShot(shotPath, shot)) return ::testing::AssertionFailure() << "no picture " << shotPath;
    if (std::getenv("TARNWICK_UPDATE_GOLDEN")) {
        PngTestIo::Write(goldenPath, shot);
        return ::testing::AssertionSuccess() << "rewrote " << goldenPath;
    }
    PngTestIo::Image expected;
    if (!PngTestIo::Read(goldenPath, expected)) return ::testing::AssertionFailure() << "no golden " << goldenPath;
    if (expected.width != shot.width || expected.height != shot.height)
        return ::testing::AssertionFailure() << "size differs from " << goldenPath;
    const int different = PngTestIo::CountDifferent(shot, expected, 24);
    // A 1024 x 600 shot shrinks to 256 x 150, or 38400 blocks, of which 1536 may differ.
    const int allowed = shot.width * shot.height / 25;
    if (different <= allowed) return ::testing::AssertionSuccess();
    const size_t dot = shotPath.rfind('.');
    PngTestIo::Write(shotPath.substr(0, dot) + ".png", shot);
    return ::testing::AssertionFailure() << different << " of " << shot.width * shot.height << " blocks differ from "
                                         << goldenPath << " (at most " << allowed << ")";
}

} // namespace TestSupport

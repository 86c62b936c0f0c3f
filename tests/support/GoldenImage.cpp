/*
 * Reads the window of a GL test context into an image and compares it with a PNG on disk. The
 * overload taking a context makes the shot and hands it to the one taking an image, which either
 * rewrites the golden or counts differing pixels. The context must be current, since the pixels
 * come from glReadPixels.
 */
#include "GoldenImage.h"

#include <cstdlib>

#include "GlTestContext.h"

namespace TestSupport {

PngTestIo::Image ReadWindowShot(const GlTestContext& context)
{
    PngTestIo::Image shot;
    shot.width = context.Width();
    shot.height = context.Height();
    shot.rgba = context.ReadWindowAll();
    // Alpha is every fourth byte from index 3. The comparison skips it, so this matters for the
    // PNG that gets written.
    for (size_t i = 3; i < shot.rgba.size(); i += 4) shot.rgba[i] = 255;
    return shot;
}

::testing::AssertionResult MatchesGolden(const PngTestIo::Image& shot, const std::string& goldenPath,
                                         int tolerance, int maxMismatches)
{
    // Tested before the golden is read, so one that does not exist yet can be created.
    if (std::getenv("TARNWICK_UPDATE_GOLDEN")) {
        if (PngTestIo::Write(goldenPath, shot)) return ::testing::AssertionSuccess() << "rewrote " << goldenPath;
        return ::testing::AssertionFailure() << "cannot write " << goldenPath;
    }
    PngTestIo::Image golden;
    if (!PngTestIo::Read(goldenPath, golden)) return ::testing::AssertionFailure() << "missing " << goldenPath;
    if (golden.width != shot.width || golden.height != shot.height)
        return ::testing::AssertionFailure() << goldenPath << " is " << golden.width << "x" << golden.height
                                             << ", the shot " << shot.width << "x" << shot.height;
    int different = PngTestIo::CountDifferent(shot, golden, tolerance);
    if (different <= maxMismatches) return ::testing::AssertionSuccess();
    // Without a slash rfind gives npos, and adding 1 wraps to 0, which keeps the whole path as the
    // name.
    std::string name = goldenPath.substr(goldenPath.rfind('/') + 1);
    std::string kept = ::testing::TempDir() + "/" + name;
    PngTestIo::Write(kept, shot);
    return ::testing::AssertionFailure() << different << " pixels differ by more than " << tolerance << " from "
                                         << goldenPath << " (at most " << maxMismatches << " may); the shot is "
                                         << kept;
}

::testing::AssertionResult MatchesGolden(const GlTestContext& context, const std::string& goldenPath, int tolerance,
                                         int maxMismatches)
{
    return MatchesGolden(ReadWindowShot(context), goldenPath, tolerance, maxMismatches);
}

} // namespace TestSupport

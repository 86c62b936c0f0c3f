#pragma once
// Golden-image checks for the GL tests: the headless window is read back and
// compared with a checked-in PNG. Setting TARNWICK_UPDATE_GOLDEN rewrites the
// PNG instead (after an intended change, reviewed by eye). A failing shot is
// written under the test's temporary folder with the golden file's name.
#include <string>

#include <gtest/gtest.h>

#include "PngTestIo.h"

namespace TestSupport {

class GlTestContext;

// The whole window, top row first, made opaque (the window has no alpha).
PngTestIo::Image ReadWindowShot(const GlTestContext& context);

// Passes when at most maxMismatches pixels differ from the golden file by
// more than tolerance in red, green or blue.
::testing::AssertionResult MatchesGolden(const PngTestIo::Image& shot, const std::string& goldenPath,
                                         int tolerance, int maxMismatches = 0);
::testing::AssertionResult MatchesGolden(const GlTestContext& context, const std::string& goldenPath,
                                         int tolerance, int maxMismatches = 0);

} // namespace TestSupport

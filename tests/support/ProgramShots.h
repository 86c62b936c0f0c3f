#pragma once
// Pictures that a program run took with --shot (binary PPM files), read back
// shrunk and compared with small checked-in goldens. Setting
// TARNWICK_UPDATE_GOLDEN rewrites the golden instead.
#include <string>

#include <gtest/gtest.h>

#include "PngTestIo.h"

namespace TestSupport {

// A shot read back and shrunk by four in each direction (a box average), so
// the goldens stay small and single moving pixels average out. False when
// the file is missing or not a binary PPM.
bool ReadShot(const std::string& path, PngTestIo::Image& image);

// Passes when the shot at shotPath, shrunk, differs from the golden PNG in
// at most one block in 25 by more than 24 in a channel (birds, bugs and the
// villagers wander by chance). A failing shot is written beside the taken
// one as a PNG.
::testing::AssertionResult MatchesShot(const std::string& shotPath, const std::string& goldenPath);

} // namespace TestSupport

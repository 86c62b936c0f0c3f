// A long headless run keeps its memory flat: the peak after the first
// thousand frames is the peak of the whole run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "support/TestSupport.h"

namespace {

// Runs the program headless for frames frames on the saves in saveDir; the
// peak resident size in KiB, or -1 when it did not end normally within the
// time limit.
long PeakAfterFrames(int frames, const std::string& saveDir)
{
    std::string asan = "ASAN_OPTIONS=";
    if (const char* options = std::getenv("ASAN_OPTIONS")) asan += std::string(options) + ":";
    TestSupport::ProgramLaunch launch;
    launch.args = {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", std::to_string(frames),
                   "--save-dir", saveDir};
    // The address sanitizer holds freed memory back in a quarantine of up to
    // 256 MiB, which would read as growth; keep it small.
    launch.env = {"DISPLAY", asan + "quarantine_size_mb=1"};
    const TestSupport::ProgramEnd end = TestSupport::WaitProgram(TestSupport::StartProgram(launch), 240000, [] {});
    return end.how == TestSupport::ProgramEnd::EXITED && end.code == 0 ? end.peakKiB : -1;
}

TEST(HeadlessMemory, PeakDoesNotGrowAfterTheFirstThousandFrames)
{
    TestSupport::ScopedTempDir dir;
    const std::string saves = dir.Path() + "/saves";
    ASSERT_TRUE(TestSupport::MakeDirs(saves));
    // The start-up's loader lanes decode side by side, so how much of their
    // work overlaps, and with it the start-up's peak, differs from run to
    // run by a few MiB; the smaller of two runs of each length is compared.
    long first = std::min(PeakAfterFrames(1000, saves), PeakAfterFrames(1000, saves));
    long whole = std::min(PeakAfterFrames(3000, saves), PeakAfterFrames(3000, saves));
    ASSERT_GT(first, 0);
    ASSERT_GT(whole, 0);
    // Two thousand more frames at even 2 KiB each would add 4 MiB.
    EXPECT_LT(whole - first, 4 * 1024) << "KiB after 1000 frames: " << first << ", after 3000: " << whole;
}

} // namespace

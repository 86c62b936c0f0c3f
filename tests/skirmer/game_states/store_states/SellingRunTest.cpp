// The real program from start-up with the tutorial done: once the village is up, the display's
// energy button opens the out-of-energy screen (full energy at the start of
// a game, so its notice panel), and the notice's close button brings the
// play screen back. Read back from the trace, keyed to its order; the taps
// are renewed so the run holds however long the loads take.
#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {

typedef std::vector<std::string> Lines;

TEST(SellingRun, TheEnergyButtonOpensTheOutOfEnergyScreenAndItsCloseButtonLeavesIt)
{
    TestSupport::ScopedTempDir dir;
    const std::string trace = dir.Path() + "/trace.txt";
    const std::string script = dir.Path() + "/energy.txt";
    // On a 1024 x 600 display the energy counter's plus button lies at
    // (416, 16) and the full-energy notice's close button at (512, 318).
    std::string taps;
    for (int frame = 100; frame <= 1400; frame += 40) {
        taps += "frame " + std::to_string(frame) + " touch 416 16 0\n";
        taps += "frame " + std::to_string(frame + 2) + " release 416 16 0\n";
    }
    for (int frame : {1500, 1540}) {
        taps += "frame " + std::to_string(frame) + " touch 512 318 0\n";
        taps += "frame " + std::to_string(frame + 2) + " release 512 318 0\n";
    }
    taps += "frame 1600 exit\n";
    ASSERT_TRUE(TestSupport::WriteFileText(script, taps));
    ASSERT_TRUE(TestSupport::WriteTutorialDoneProgress(dir.Path() + "/saves"));
    ASSERT_EQ(TestSupport::RunProgram({TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "0", "--script", script,
                          "--trace", trace, "--save-dir", dir.Path() + "/saves", "--seed", "7",
                          "--no-launch-urls"}),
              0);
    const Lines lines = TestSupport::ReadFileLines(trace);
    const int village = TestSupport::FindLine(lines, "play enter village");
    ASSERT_GE(village, 0);
    const int locked = TestSupport::FindLine(lines, "game screen 3", village);
    ASSERT_GE(locked, 0) << "the energy button opens the out-of-energy screen";
    EXPECT_GE(TestSupport::FindLine(lines, "game screen 1", locked), 0) << "its close button goes back to the play screen";
}

} // namespace

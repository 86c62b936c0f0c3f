// The pause menu's weather and daylight choices, made by the real program
// and kept after an orderly end: the modes go to the registry at once and
// reach the settings file where the game saves its settings.
#include <gtest/gtest.h>

#include <string>

#include "GameRun.h"
#include "support/TestSupport.h"

using namespace PlayThrough;

namespace {

// The pause menu's tabs slide in for five quarters of a second; its options
// are shown a while after their tab is tapped.
const int PAUSE_SETTLE = 60;
const int OPTIONS_SHOWN = PAUSE_SETTLE + 40;

} // namespace

TEST(PauseOptionsRun, ChosenModesAreKeptAfterAnOrderlyEnd)
{
    TestSupport::ScopedTempDir dir;
    const std::string runDir = dir.Path();
    TestSupport::MakeDirs(runDir + "/saves");
    ASSERT_TRUE(WritePlayedProgress(runDir, "", ""));
    std::string settings =
        TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/data/save/settings_defaults.xml");
    ASSERT_TRUE(SetSavedKey(settings, "/settings", "weatherMode", "0"));
    ASSERT_TRUE(SetSavedKey(settings, "/settings", "daylightMode", "0"));
    ASSERT_TRUE(WriteSave(runDir, "settings", settings));

    // Weather one on (0 to 1), daylight one back (0 to 2), and the run ends
    // with the menu still open.
    Steps steps;
    steps.TapTraced("play hud button pause", 30);
    steps.TapTraced("pause tab 1", PAUSE_SETTLE);
    steps.TapTraced("pause option 3 1", OPTIONS_SHOWN);
    steps.TapTraced("pause option 4 0", OPTIONS_SHOWN + 20);
    steps.Then(30, "exit");
    const RunResult run = RunScripted(runDir, steps.Text(), {});
    EXPECT_EQ(run.status, 0);
    ASSERT_GE(Find(run.trace, "pause option 4 0"), 0) << "the pause menu opened";

    const std::string saved = ReadSave(runDir, "settings");
    EXPECT_EQ(GetSavedKey(saved, "/settings", "weatherMode"), "1");
    EXPECT_EQ(GetSavedKey(saved, "/settings", "daylightMode"), "2");
}

// A cash pack bought through the sandbox store while the save folder is
// full: a small tmpfs mounted as the save folder and filled up, so every
// write of the store and of the game meets "no space left on device" as on
// a full disk. The store cannot record the approval, so it answers a
// failure: the game shows the failed popup, never the bought one, and once
// room is made the next start finds nothing charged and nothing owed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <unistd.h>

#include <string>
#include <vector>

#include "GameStorage.h"
#include "skirmer/common/CipherKeys.h"
#include "support/FullFolder.h"
#include "support/StoreRunScript.h"
#include "support/TestSupport.h"

namespace {

const int START_COINS = 100;

std::vector<std::string> Args(const std::string& dir, const std::string& name, const std::string& script)
{
    return {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "0", "--script", script, "--trace",
            dir + "/trace-" + name + ".txt", "--save-dir", dir + "/saves", "--seed", "7", "--frame-ms", "25",
            "--store", "sandbox", "--no-launch-urls"};
}

int RunGame(const std::string& dir, const std::string& name, const std::string& script)
{
    const std::string path = dir + "/" + name + ".txt";
    TestSupport::WriteFileText(path, script);
    TestSupport::ProgramLaunch launch;
    launch.args = Args(dir, name, path);
    launch.output = dir + "/out-" + name + ".txt";
    const TestSupport::ProgramEnd end = TestSupport::WaitProgram(TestSupport::StartProgram(launch), 300000);
    return end.how == TestSupport::ProgramEnd::EXITED ? end.code : -1;
}

// The coins of the saved progress, plain or enciphered; -1 when absent.
double SavedCoins(const std::string& saves)
{
    const std::string stored = TestSupport::ReadFileText(saves + "/save_progress.xml");
    std::string progress = SkirmerTest::Decipher(stored, Skirmer::CipherKeys::SAVE_KEY);
    if (progress.empty()) progress = stored;
    size_t at = progress.find("<node name=\"collectible\">");
    if (at == std::string::npos) return -1;
    at = progress.find("<key name=\"2\"", at);
    return at == std::string::npos ? -1 : std::atof(progress.c_str() + progress.find('>', at) + 1);
}

} // namespace

TEST(PurchaseFullFolderRun, APurchaseWithTheSaveFolderFullIsNeitherChargedNorBought)
{
    TestSupport::ScopedTempDir dir;
    const std::string saves = dir.Path() + "/saves";
    ASSERT_TRUE(TestSupport::MakeDirs(saves));
    const TestSupport::SmallFileSystem small(saves, "256k");
    if (!small.Mounted()) GTEST_SKIP() << "a small file system cannot be mounted here: " << small.Error();
    ASSERT_TRUE(TestSupport::WriteTutorialDoneProgress(saves));
    ASSERT_TRUE(TestSupport::FillFileSystem(saves + "/filler"));

    // The store's visit up to the failed popup's button; the page is not
    // traced again after a failure, so the run ends from there.
    std::string lines;
    TestSupport::AppendStoreRun(lines, "cash", "Cash_001", TestSupport::STORE_RUN_FAILED);
    lines.erase(lines.find("after \"store close\""));
    lines += "+40 exit\n";
    ASSERT_EQ(RunGame(dir.Path(), "full", lines), 0) << TestSupport::ReadFileText(dir.Path() + "/out-full.txt");
    const std::vector<std::string> trace = TestSupport::ReadFileLines(dir.Path() + "/trace-full.txt");
    EXPECT_GE(TestSupport::FindLine(trace, "payment-declined "), 0) << "the store could not record it";
    EXPECT_LT(TestSupport::FindLine(trace, "payment-approved "), 0);
    EXPECT_LT(TestSupport::FindLine(trace, "game screen 27"), 0) << "no bought popup";
    EXPECT_GE(TestSupport::FindLine(trace, "popup 32 button"), 0) << "the failed popup";

    // Room again: nothing was charged, so nothing is owed.
    ASSERT_EQ(unlink((saves + "/filler").c_str()), 0);
    ASSERT_EQ(RunGame(dir.Path(), "freed", "after \"play enter village\" 40 exit\n"), 0);
    EXPECT_EQ(SavedCoins(saves), START_COINS);
    EXPECT_TRUE(TestSupport::ReadFileText(saves + "/store_transactions.txt").empty());
    EXPECT_LT(TestSupport::FindLine(TestSupport::ReadFileLines(dir.Path() + "/trace-freed.txt"), "payment-"), 0);
}

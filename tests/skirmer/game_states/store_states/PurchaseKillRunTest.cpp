// The real program killed (SIGKILL) at moments around a purchase, then
// started again: nothing paid for is lost and nothing is granted twice.
// A coin pack bought through the sandbox store is killed around the store's
// approval, while its popup shows and after the store was told it is done;
// a potion bought for coins and gems around the charge and while its
// "drink it now" popup shows. After the second start the saved coins are
// the first balance plus the pack exactly when the store approved it, the
// store holds no unfinished transaction, and a potion whose price was
// saved as paid is running.
//
// KILL_RUNS_EACH runs are made at every kill moment (the soak build makes
// 20, the default build one at a few moments), a few at a time;
// TARNWICK_KILL_MOMENTS names the moments to run instead.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "GameStorage.h"
#include "skirmer/common/CipherKeys.h"
#include "support/StoreRunScript.h"
#include "support/TestSupport.h"

#ifndef KILL_RUNS_EACH
#define KILL_RUNS_EACH 1
#define KILL_SUITE PurchaseKillRun
#else
#define KILL_SUITE PurchaseKillSoak
#endif

namespace {

const int PARALLEL_RUNS = 4;
const int PACK_COINS = 500; // Cash_001
const int START_COINS = 100;
const int POTION_START_COINS = 1000;
const int POTION_START_GEMS = 5;
const char* const POTION = "Potion_Health";

struct Moment {
    const char* name;
    std::string line; // the trace line (prefix) after which the kill comes
    int delayMs;      // how long after it
    // When set, only a line after the first line with this prefix counts.
    std::string after;
    // Among the runs of the default build too (the soak build runs all).
    bool always = false;
};

// A float key of the node named node in a deciphered progress; -1 when
// absent.
double SavedValue(const std::string& progress, const std::string& node, const std::string& key)
{
    size_t at = progress.find("<node name=\"" + node + "\">");
    if (at == std::string::npos) return -1;
    const size_t end = progress.find("</node>", at);
    at = progress.find("<key name=\"" + key + "\"", at);
    if (at == std::string::npos || at > end) return -1;
    at = progress.find('>', at);
    return std::atof(progress.c_str() + at + 1);
}

// The lines of the store's own list of unfinished approvals.
int UnfinishedCount(const std::string& saves)
{
    int count = 0;
    for (const std::string& line : TestSupport::ReadFileLines(saves + "/store_transactions.txt"))
        if (!line.empty()) ++count;
    return count;
}

std::vector<std::string> Args(const std::string& dir, const std::string& script, const std::string& trace)
{
    return {TestSupport::BinaryDir() + "/tarnwick", "--headless", "--frames", "0", "--script", script, "--trace",
            trace, "--save-dir", dir + "/saves", "--seed", "7", "--frame-ms", "25", "--store", "sandbox",
            "--no-launch-urls"};
}

// Runs the program until the trace shows the moment's line, waits its delay
// and kills it. True when the kill came (the line was reached).
bool KilledRun(const std::string& dir, const std::string& script, const Moment& moment)
{
    const std::string trace = dir + "/trace-killed.txt";
    TestSupport::ProgramLaunch launch;
    launch.args = Args(dir, script, trace);
    launch.output = dir + "/out-killed.txt";
    const pid_t pid = TestSupport::StartProgram(launch);
    if (pid < 0) return false;
    bool killed = false;
    bool passed = moment.after.empty();
    std::streamoff read = 0;
    std::string pending;
    TestSupport::WaitProgram(
        pid, 120000,
        [&]() {
            if (killed) return;
            std::ifstream in(trace.c_str(), std::ios::binary);
            if (!in) return;
            in.seekg(read);
            std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            read += static_cast<std::streamoff>(chunk.size());
            pending += chunk;
            size_t start = 0;
            for (size_t nl; (nl = pending.find('\n', start)) != std::string::npos; start = nl + 1) {
                if (!passed) {
                    passed = pending.compare(start, moment.after.size(), moment.after) == 0;
                    continue;
                }
                if (pending.compare(start, moment.line.size(), moment.line) != 0) continue;
                if (moment.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(moment.delayMs));
                kill(pid, SIGKILL);
                killed = true;
                return;
            }
            pending.erase(0, start);
        },
        1);
    return killed;
}

// Starts the game again and lets it reach the village, where the store's
// open ends are settled; its exit status.
int Restart(const std::string& dir)
{
    const std::string script = dir + "/restart.txt";
    TestSupport::WriteFileText(script, "after \"play enter village\" 40 exit\n");
    TestSupport::ProgramLaunch launch;
    launch.args = Args(dir, script, dir + "/trace-restart.txt");
    launch.output = dir + "/out-restart.txt";
    const pid_t pid = TestSupport::StartProgram(launch);
    if (pid < 0) return -1;
    const TestSupport::ProgramEnd end = TestSupport::WaitProgram(pid, 120000);
    return end.how == TestSupport::ProgramEnd::EXITED ? end.code : -1;
}

// The saved progress (the game reads a plain one too).
std::string Progress(const std::string& dir)
{
    const std::string stored = TestSupport::ReadFileText(dir + "/saves/save_progress.xml");
    const std::string plain = SkirmerTest::Decipher(stored, Skirmer::CipherKeys::SAVE_KEY);
    return plain.empty() ? stored : plain;
}

// Runs check(dir, moment) for KILL_RUNS_EACH runs of every moment, the delays
// spread over 0..6 ms, PARALLEL_RUNS at a time.
template <class Check>
void ForEveryKill(const std::vector<Moment>& moments, Check check)
{
    struct Run {
        Moment moment;
        int index;
    };
    // TARNWICK_KILL_MOMENTS="name,name" runs only those moments.
    const char* only = std::getenv("TARNWICK_KILL_MOMENTS");
    std::vector<Run> runs;
    for (const Moment& moment : moments) {
        const bool named = only && ("," + std::string(only) + ",").find("," + std::string(moment.name) + ",") !=
                                       std::string::npos;
        if (only ? !named : KILL_RUNS_EACH == 1 && !moment.always) continue;
        for (int i = 0; i < KILL_RUNS_EACH; ++i) {
            Run run = {moment, i};
            if (KILL_RUNS_EACH > 1) run.moment.delayMs = moment.delayMs + i % 7;
            runs.push_back(run);
        }
    }
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < PARALLEL_RUNS; ++w)
        workers.emplace_back([&]() {
            for (size_t i; (i = next++) < runs.size();) check(runs[i].moment, runs[i].index);
        });
    for (std::thread& worker : workers) worker.join();
}

// The lines that walk to the herbalist and buy the potion from his store:
// its Buy, its Confirm, then the bought popup's button (drink it now).
std::string PotionRun()
{
    const std::string tap = " 10 touch @ 2\n+2 release @ 2\n";
    const std::string cell = std::string("store cell ") + POTION;
    return "after \"play pad 1 stick\" 5 touch 130 515 0\n+1 move 180 508 0\n+1 move 230 500 0\n"
           "after \"play citizen-talks Herbalist\" 0 release 230 500 0\n+10 touch 866 515 1\n+2 release 866 515 1\n"
           "after \"" + cell + " buy\"" + tap + "after \"" + cell + " confirm\"" + tap +
           "after \"popup 27 button\"" + tap + "+40 exit\n";
}

TEST(KILL_SUITE, AnApprovedCoinPackSurvivesAKillAtEveryMomentAndIsGrantedOnce)
{
    const std::string confirm = "store cell Cash_001 confirm";
    const std::vector<Moment> moments = {
        {"confirm tap", "event screen release", 0, confirm, false},
        {"request", "payment-request ", 0, "", false},
        {"approval", "payment-approved ", 0, "", true},
        {"approval+2ms", "payment-approved ", 2, "", false},
        {"approval+4ms", "payment-approved ", 4, "", true},
        {"approval+6ms", "payment-approved ", 6, "", false},
        {"bought popup", "game screen 27", 0, "", true},
        {"finished", "payment-finished ", 0, "", false},
        {"popup button", "event screen touch", 0, "game screen 27", false},
    };
    ForEveryKill(moments, [](const Moment& moment, int index) {
        TestSupport::ScopedTempDir dir;
        std::string lines;
        TestSupport::AppendStoreRun(lines, "cash", "Cash_001", TestSupport::STORE_RUN_BOUGHT);
        lines += "+40 exit\n";
        const std::string script = dir.Path() + "/buy.txt";
        ASSERT_TRUE(TestSupport::WriteFileText(script, lines));
        ASSERT_TRUE(TestSupport::WriteTutorialDoneProgress(dir.Path() + "/saves"));
        const std::string what = std::string(moment.name) + " run " + std::to_string(index);
        ASSERT_TRUE(KilledRun(dir.Path(), script, moment)) << what << ": the moment came";

        // Charged: the store recorded its approval (and the trace, flushed
        // line by line, says so even when the game had already finished it).
        const bool charged =
            UnfinishedCount(dir.Path() + "/saves") > 0 ||
            TestSupport::FindLine(TestSupport::ReadFileLines(dir.Path() + "/trace-killed.txt"), "payment-approved ") >= 0;
        ASSERT_EQ(Restart(dir.Path()), 0) << what;
        const double coins = SavedValue(Progress(dir.Path()), "collectible", "2");
        EXPECT_EQ(coins, START_COINS + (charged ? PACK_COINS : 0)) << what;
        EXPECT_EQ(UnfinishedCount(dir.Path() + "/saves"), 0) << what << ": every approval finished";
        for (const std::string& name : TestSupport::ListDir(dir.Path() + "/saves"))
            EXPECT_EQ(name.find(".tmp."), std::string::npos) << what << ": " << name << " left";
    });
}

TEST(KILL_SUITE, APaidPotionSurvivesAKillAroundItsChargeAndItsPopup)
{
    const std::string confirm = std::string("store cell ") + POTION + " confirm";
    const std::vector<Moment> moments = {
        {"confirm tap", "event screen release", 0, confirm, true},
        {"confirm tap+3ms", "event screen release", 3, confirm, false},
        {"bought popup", "game screen 27", 0, "", true},
        {"bought popup+6ms", "game screen 27", 6, "", false},
        {"popup button tap", "event screen touch", 0, "game screen 27", false},
        {"popup closing", "event screen release", 0, "game screen 27", true},
    };
    ForEveryKill(moments, [](const Moment& moment, int index) {
        TestSupport::ScopedTempDir dir;
        const std::string lines = PotionRun();
        const std::string script = dir.Path() + "/buy.txt";
        ASSERT_TRUE(TestSupport::WriteFileText(script, lines));
        ASSERT_TRUE(TestSupport::WriteTutorialDoneProgress(dir.Path() + "/saves"));
        // Money enough for the potion.
        std::string progress = TestSupport::ReadFileText(dir.Path() + "/saves/save_progress.xml");
        const std::string coinsKey = "<key name=\"2\" type=\"float\">100.0</key>";
        ASSERT_NE(progress.find(coinsKey), std::string::npos);
        progress.replace(progress.find(coinsKey), coinsKey.size(),
                         "<key name=\"2\" type=\"float\">" + std::to_string(POTION_START_COINS) + ".0</key>");
        ASSERT_TRUE(TestSupport::WriteFileText(dir.Path() + "/saves/save_progress.xml", progress));

        const std::string what = std::string(moment.name) + " run " + std::to_string(index);
        ASSERT_TRUE(KilledRun(dir.Path(), script, moment)) << what << ": the moment came";
        ASSERT_EQ(Restart(dir.Path()), 0) << what;
        const std::string saved = Progress(dir.Path());
        const double coins = SavedValue(saved, "collectible", "2");
        const double gems = SavedValue(saved, "collectible", "3");
        const bool paid = coins != POTION_START_COINS;
        if (paid) {
            EXPECT_LT(coins, POTION_START_COINS) << what;
            EXPECT_LT(gems, POTION_START_GEMS) << what;
            // Started: its start time is saved, and it no longer waits.
            EXPECT_GT(SavedValue(saved, POTION, "timestamp"), 0) << what << ": the paid potion runs\n" << saved;
            EXPECT_EQ(saved.find("<node name=\"potions-to-drink\">\n\t\t\t\t<key"), std::string::npos) << what;
        } else {
            EXPECT_EQ(gems, POTION_START_GEMS) << what;
        }
        for (const std::string& name : TestSupport::ListDir(dir.Path() + "/saves"))
            EXPECT_EQ(name.find(".tmp."), std::string::npos) << what << ": " << name << " left";
    });
}

// A save killed between writing its new version in full and putting it in
// place leaves it beside the old file: the next start completes it, and
// removes a leftover that is not a whole save.
TEST(KILL_SUITE, AnInterruptedSaveIsCompletedAtTheNextStart)
{
    TestSupport::ScopedTempDir dir;
    const std::string saves = dir.Path() + "/saves";
    ASSERT_TRUE(TestSupport::WriteTutorialDoneProgress(saves));
    const pid_t gone = fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) _exit(0);
    int status = 0;
    waitpid(gone, &status, 0);
    std::string progress = TestSupport::ReadFileText(saves + "/save_progress.xml");
    const std::string coinsKey = "<key name=\"2\" type=\"float\">100.0</key>";
    ASSERT_NE(progress.find(coinsKey), std::string::npos);
    progress.replace(progress.find(coinsKey), coinsKey.size(), "<key name=\"2\" type=\"float\">600.0</key>");
    const std::string prefix = saves + "/save_progress.xml.tmp." + std::to_string(gone) + "-";
    ASSERT_TRUE(TestSupport::WriteFileText(prefix + "2", progress.substr(0, progress.size() / 2)));
    ASSERT_TRUE(TestSupport::WriteFileText(prefix + "3", progress));
    // Both written after the save file itself.
    struct timespec later[2];
    clock_gettime(CLOCK_REALTIME, &later[0]);
    later[0].tv_sec += 2;
    later[1] = later[0];
    ASSERT_EQ(utimensat(AT_FDCWD, (prefix + "2").c_str(), later, 0), 0);
    later[0].tv_sec += 1;
    later[1] = later[0];
    ASSERT_EQ(utimensat(AT_FDCWD, (prefix + "3").c_str(), later, 0), 0);

    ASSERT_EQ(Restart(dir.Path()), 0);
    EXPECT_EQ(SavedValue(Progress(dir.Path()), "collectible", "2"), 600);
    for (const std::string& name : TestSupport::ListDir(saves))
        EXPECT_EQ(name.find(".tmp."), std::string::npos) << name << " left";
    EXPECT_NE(TestSupport::ReadFileText(dir.Path() + "/out-restart.txt").find("an interrupted save was completed"),
              std::string::npos);
}

} // namespace

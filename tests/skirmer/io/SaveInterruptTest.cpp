// A process killed while it saves leaves the old or the new save file, never
// a broken one.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>
#include <string>

#include "GameStorage.h"
#include "skirmer/common/CipherKeys.h"
#include "skirmer/io/SaveManager.h"
#include "zelk/base/Registry.h"

using Skirmer::Io::SaveManager;

namespace {

std::string KeyLine(int kills) { return "<key name=\"total-kills\" type=\"int\">" + std::to_string(kills) + "</key>"; }

TEST(SaveInterrupt, KilledSaverLeavesAWholeFile)
{
    SkirmerTest::GameStorage storage;
    new SaveManager();
    // A branch big enough that a write takes several system calls.
    for (int i = 0; i < 400; ++i)
        Zelk::g_registry->SetString(("/progress/padding/k" + std::to_string(i)).c_str(), "some saved text to write");
    Zelk::g_registry->SetInt("/progress/total-kills", 0);
    SaveManager::Instance()->SaveProgress();

    std::mt19937 random(29);
    const int rounds = 40;
    int seenNew = 0;
    for (int round = 1; round <= rounds; ++round) {
        int started[2];
        ASSERT_EQ(pipe(started), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves the same branch with rising counts until killed, and says
            // when the first save is complete.
            for (int kills = round * 100000;; ++kills) {
                Zelk::g_registry->SetInt("/progress/total-kills", kills);
                SaveManager::Instance()->SaveProgress();
                if (kills == round * 100000 && write(started[1], "s", 1) != 1) _exit(1);
            }
        }
        close(started[1]);
        char byte = 0;
        ASSERT_EQ(read(started[0], &byte, 1), 1);
        close(started[0]);
        // Somewhere inside one of the following saves.
        usleep(random() % 10000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);

        std::string stored = TestSupport::ReadFileText(storage.SavePath("progress.xml"));
        std::string plain = SkirmerTest::Decipher(stored, Skirmer::CipherKeys::SAVE_KEY);
        ASSERT_FALSE(plain.empty()) << "round " << round << ": a broken save file";
        ASSERT_NE(plain.find("</registry>"), std::string::npos) << "round " << round;
        if (plain.find(KeyLine(0)) == std::string::npos) ++seenNew;
    }
    EXPECT_EQ(seenNew, rounds);
    SaveManager::DeleteInstance();
}

} // namespace

// Saves interrupted by SIGKILL at random moments must never leave a save file
// that is damaged or mixes two saves.
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestSupport.h"
#include "zelk/base/Registry.h"
#include "zelk/vfs/Vfs.h"

using Zelk::Registry;
using Zelk::SmartPtr;

namespace {

const int KEYS = 200;

// Every key of one save holds the same generation number.
[[noreturn]] void SaveForever(bool enciphered)
{
    Zelk::Vfs::Init();
    Zelk::Vfs::MountNative("save/", "save/", 3);
    SmartPtr<Registry> reg(new Registry());
    for (int generation = 1;; ++generation) {
        for (int k = 0; k < KEYS; ++k) {
            Zelk::NarrowString path("/progress/key");
            path << k;
            reg->SetInt(path.c_str(), generation);
        }
        if (enciphered)
            reg->SaveEncrypted("save/save.dat", "crash key", "/progress");
        else
            reg->Save("save/save.dat", "/progress");
    }
}

void CheckConsistent(bool enciphered, int round)
{
    SmartPtr<Registry> reg(new Registry());
    bool loaded = enciphered ? reg->LoadEncrypted("save/save.dat", "crash key", false) : reg->Load("save/save.dat", false);
    if (!loaded) {
        // Only acceptable before the very first save completed.
        EXPECT_FALSE(TestSupport::ReadFileBytes("data/save_save.dat").size() > 0) << "round " << round;
        return;
    }
    int first = reg->GetIntValue("/progress/key0");
    for (int k = 0; k < KEYS; ++k) {
        Zelk::NarrowString path("/progress/key");
        path << k;
        ASSERT_EQ(reg->GetIntValue(path.c_str()), first) << "round " << round << " key " << k;
    }
}

void RunRounds(bool enciphered)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::MakeDirs("data"));
    Zelk::Vfs::Init();
    Zelk::Vfs::MountNative("save/", "save/", 3);
    std::mt19937 random(12345);
    for (int round = 0; round < 25; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) SaveForever(enciphered);
        usleep(2000 + random() % 30000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        CheckConsistent(enciphered, round);
    }
    Zelk::Vfs::Shutdown();
}

} // namespace

TEST(RegistryCrash, PlainSavesSurviveKillAtAnyPoint) { RunRounds(false); }
TEST(RegistryCrash, EncipheredSavesSurviveKillAtAnyPoint) { RunRounds(true); }

// Saves interrupted by SIGKILL at random moments, or racing other saves of the
// same path, must never leave a save file that is damaged or mixes two saves.
#include <gtest/gtest.h>

#include <csignal>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestSupport.h"
#include "zelk/base/Registry.h"
#include "zelk/vfs/Vfs.h"
#include "zelk/vfs/VfsMount.h"

using Zelk::Registry;
using Zelk::SmartPtr;

namespace {

const int KEYS = 200;

// Every key of one save holds the same generation number.
[[noreturn]] void SaveForever(bool enciphered)
{
    Zelk::Vfs::Init();
    Zelk::Vfs::MountSaveFolder("data", "save/", Zelk::VfsMount::FLAG_FALL_THROUGH);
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

// Saves count generations of one writer: every key holds
// writer * WRITER_STEP + generation.
const int WRITER_STEP = 1000000;

void SaveGenerations(bool enciphered, int writer, int generations)
{
    SmartPtr<Registry> reg(new Registry());
    for (int generation = 1; generation <= generations; ++generation) {
        for (int k = 0; k < KEYS; ++k) {
            Zelk::NarrowString path("/progress/key");
            path << k;
            reg->SetInt(path.c_str(), writer * WRITER_STEP + generation);
        }
        bool saved = enciphered ? reg->SaveEncrypted("save/save.dat", "crash key", "/progress")
                                : reg->Save("save/save.dat", "/progress");
        if (!saved) _exit(1);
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
    Zelk::Vfs::MountSaveFolder("data", "save/", Zelk::VfsMount::FLAG_FALL_THROUGH);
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

// Two processes save one path over and over while this one reads it: every
// read finds one whole save of one writer.
void RunConcurrentWriters(bool enciphered)
{
    TestSupport::ScopedTempDir dir;
    ASSERT_TRUE(TestSupport::MakeDirs("data"));
    Zelk::Vfs::Init();
    Zelk::Vfs::MountSaveFolder("data", "save/", Zelk::VfsMount::FLAG_FALL_THROUGH);
    SaveGenerations(enciphered, 0, 1);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            SaveGenerations(enciphered, w + 1, 150);
            _exit(0);
        }
    }
    int reads = 0;
    int running = 2;
    bool seen[3] = {};
    while (running > 0) {
        for (int w = 0; w < 2; ++w) {
            int status = 0;
            if (writers[w] > 0 && waitpid(writers[w], &status, WNOHANG) == writers[w]) {
                EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer " << w << " failed a save";
                writers[w] = 0;
                --running;
            }
        }
        SmartPtr<Registry> reg(new Registry());
        bool loaded = enciphered ? reg->LoadEncrypted("save/save.dat", "crash key", false) : reg->Load("save/save.dat", false);
        ASSERT_TRUE(loaded) << "read " << reads;
        const int first = reg->GetIntValue("/progress/key0");
        for (int k = 1; k < KEYS; ++k) {
            Zelk::NarrowString path("/progress/key");
            path << k;
            ASSERT_EQ(reg->GetIntValue(path.c_str()), first) << "read " << reads << " key " << k;
        }
        seen[first / WRITER_STEP] = true;
        ++reads;
    }
    EXPECT_TRUE(seen[1] || seen[2]) << reads << " reads saw no writer's save";
    EXPECT_EQ(TestSupport::ListDir("data"), std::vector<std::string>{"save_save.dat"}) << "no temporary left";
    Zelk::Vfs::Shutdown();
}

} // namespace

TEST(RegistryCrash, ConcurrentPlainSavesOfOnePathNeverMix) { RunConcurrentWriters(false); }
TEST(RegistryCrash, ConcurrentEncipheredSavesOfOnePathNeverMix) { RunConcurrentWriters(true); }

TEST(RegistryCrash, PlainSavesSurviveKillAtAnyPoint) { RunRounds(false); }
TEST(RegistryCrash, EncipheredSavesSurviveKillAtAnyPoint) { RunRounds(true); }

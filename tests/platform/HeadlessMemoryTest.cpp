// A long headless run keeps its memory flat: the peak after the first
// thousand frames is the peak of the whole run.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/TestSupport.h"

extern char** environ;

namespace {

// Runs the program headless for frames frames on the saves in saveDir; the
// peak resident size in KiB, or -1 when it did not end normally within the
// time limit.
long PeakAfterFrames(int frames, const std::string& saveDir)
{
    std::vector<std::string> env;
    std::string asan = "ASAN_OPTIONS=";
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "ASAN_OPTIONS=", 13) == 0) asan = std::string(*e) + ":";
        else if (std::strncmp(*e, "DISPLAY=", 8) != 0) env.push_back(*e);
    }
    // The address sanitizer holds freed memory back in a quarantine of up to
    // 256 MiB, which would read as growth; keep it small.
    env.push_back(asan + "quarantine_size_mb=1");
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::string program = TestSupport::BinaryDir() + "/tarnwick";
    std::vector<std::string> args = {program, "--headless", "--frames", std::to_string(frames),
                                     "--save-dir", saveDir};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);

    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
    for (int waited = 0; waited < 240000; waited += 10) {
        int status = 0;
        rusage usage = {};
        if (wait4(pid, &status, WNOHANG, &usage) == pid)
            return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
        usleep(10000);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

TEST(HeadlessMemory, PeakDoesNotGrowAfterTheFirstThousandFrames)
{
    TestSupport::ScopedTempDir dir;
    const std::string saves = dir.Path() + "/saves";
    ASSERT_TRUE(TestSupport::MakeDirs(saves));
    long first = PeakAfterFrames(1000, saves);
    long whole = PeakAfterFrames(3000, saves);
    ASSERT_GT(first, 0);
    ASSERT_GT(whole, 0);
    // Two thousand more frames at even 2 KiB each would add 4 MiB.
    EXPECT_LT(whole - first, 4 * 1024) << "KiB after 1000 frames: " << first << ", after 3000: " << whole;
}

} // namespace

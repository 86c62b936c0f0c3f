#pragma once
// Small helpers shared by the test programs.
#include <functional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace TestSupport {

// Makes a fresh directory under the system temporary folder and, while it
// lives, makes it the working directory; removes it (recursively) afterwards.
class ScopedTempDir {
public:
    ScopedTempDir();
    ~ScopedTempDir();
    ScopedTempDir(const ScopedTempDir&) = delete;
    ScopedTempDir& operator=(const ScopedTempDir&) = delete;

    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
    std::string m_previous;
};

// Whole-file helpers on native paths (tests only; the engine goes through its VFS).
bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes);
bool WriteFileText(const std::string& path, const std::string& text);
std::vector<unsigned char> ReadFileBytes(const std::string& path);
std::string ReadFileText(const std::string& path);
// The file's lines without their line feeds (a last line without one counts).
std::vector<std::string> ReadFileLines(const std::string& path);
bool MakeDirs(const std::string& path);
// The names in a directory, sorted; empty when it cannot be read.
std::vector<std::string> ListDir(const std::string& path);

// The frame limit of a run of the real program that ends itself (below)
// when its launch gives none of its own: far more than any such run takes,
// and few enough that a stalled one ends long before its test's time-out.
const int STALL_FRAMES = 6000;

// How a test starts a program (the real tarnwick, mostly).
struct ProgramLaunch {
    std::vector<std::string> args; // args[0] is the program's path
    // Changes to this process's environment: "NAME=value" sets NAME (in
    // place of ours), a bare "NAME" removes it.
    std::vector<std::string> env;
    std::string output; // a file for standard output and error (empty: ours)
    std::string directory; // the program's working directory (empty: ours)
    // A run of the real program that ends itself (its script's exit, a
    // quit, a signal from the test) says so with a last "--frames 0" in its
    // args, or with stallFrames. It runs with --frames stallFrames
    // (STALL_FRAMES when 0) all the same, so a script that waits for a trace
    // line that never comes cannot hold the test up; reaching that limit
    // (the "frame-limit" line of its --trace file) makes its end STALLED.
    int stallFrames = 0;
    // The run's name in the report of a stall (empty: its trace's path).
    std::string name;
    // A player's run: "--frames 0" stays as it is, without any limit (the
    // program then draws its logo while its loader works). Its test ends it
    // and waits for it with a time limit.
    bool noFrameLimit = false;
};

// Starts the program; its process id, or -1 when it could not be started.
pid_t StartProgram(const ProgramLaunch& launch);

// The LSAN_OPTIONS entry that StartProgram gives a program run unless the
// caller chose one: the runs' leak settings with that suppressions file.
std::string ProgramLeakOptions(const std::string& suppressions);

// Makes a launch run as another user (uid, gid, no further groups), who
// may reach no path of the checkout or of the build tree: a checkout in
// root's home is closed to everyone else. folder (made here) gets what the
// run needs, readable by everyone: a copy of the program (launch.args[0])
// with the application files beside it ("app", where the program looks by
// default), the leak suppressions, and a home of the user's own. The launch
// then starts that copy through setpriv, with HOME and the suppressions in
// folder. Needs root. False, with why, when the folder cannot be made ready
// or the user cannot reach the copy through its parent folders.
bool RunAsUser(ProgramLaunch& launch, const std::string& folder, uid_t uid, gid_t gid, std::string& why);

// Whether the user (uid, gid, no further groups) may access path with mode
// (access(2)'s R_OK, W_OK, X_OK), asked in a child process that has taken
// those ids. Needs root.
bool UserMayAccess(const std::string& path, uid_t uid, gid_t gid, int mode);

// How a started program ended. STALLED: a run that ends itself reached the
// frame limit StartProgram gave it (ProgramLaunch::stallFrames).
struct ProgramEnd {
    enum How { EXITED, SIGNALLED, TIMED_OUT, NOT_STARTED, STALLED };
    How how = NOT_STARTED;
    int code = 0;      // the exit status or the signal's number
    long peakKiB = 0;  // the peak resident size
    std::string stall; // when STALLED: the run's name, its limit and its last trace lines
};

// Waits for a started program; while it runs, poll is called between
// pauses of pollMs. After limitMs of pauses (0: no limit; the time poll
// takes does not count) it is killed and reaped, and the end is TIMED_OUT.
// A stalled run is a failure of the running test; one that stalled while a
// test suite was set up is reported as the suite ends (a failure in its
// set-up would skip every test of it, the ones on runs that went well too).
ProgramEnd WaitProgram(pid_t pid, int limitMs = 0, const std::function<void()>& poll = {}, int pollMs = 10);

// Runs a program (args[0] is its path) with this environment and waits for
// it; its exit status, -1 when it did not exit normally (or stalled), -2000
// when it could not be started.
int RunProgram(std::vector<std::string> args);
int RunProgram(const ProgramLaunch& launch);
// The index of the first line from `from` on that starts with prefix; -1
// when there is none.
int FindLine(const std::vector<std::string>& lines, const std::string& prefix, int from = 0);

// Root of the source tree and of the build tree.
std::string SourceDir();
std::string BinaryDir();

// Writes into saveDir the default saved progress with the tutorial marked
// complete (a plain registry document, read when the saved file is not
// enciphered), so a run of the program starts in the village.
bool WriteTutorialDoneProgress(const std::string& saveDir);

} // namespace TestSupport

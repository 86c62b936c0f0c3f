#include "support/TestSupport.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <fcntl.h>
#include <grp.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

extern char** environ;

namespace TestSupport {

ScopedTempDir::ScopedTempDir()
{
    char buf[PATH_MAX];
    if (getcwd(buf, sizeof(buf))) m_previous = buf;
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnwick-test-XXXXXX").string();
    std::vector<char> tmpl(pattern.begin(), pattern.end());
    tmpl.push_back('\0');
    if (mkdtemp(tmpl.data())) {
        m_path = tmpl.data();
        if (chdir(m_path.c_str()) != 0) m_path.clear();
    }
}

ScopedTempDir::~ScopedTempDir()
{
    if (!m_previous.empty() && chdir(m_previous.c_str()) != 0) {
        // Nothing sensible to do; the directory is still removed below.
    }
    if (!m_path.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
}

bool WriteFileBytes(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

bool WriteFileText(const std::string& path, const std::string& text)
{
    return WriteFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

std::vector<unsigned char> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string ReadFileText(const std::string& path)
{
    std::vector<unsigned char> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> ReadFileLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::string text = ReadFileText(path);
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::vector<std::string> ListDir(const std::string& path)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec))
        names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

bool MakeDirs(const std::string& path)
{
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    return !ec;
}

namespace {

// What WaitProgram needs to tell a run that stalled: the frame limit
// StartProgram gave a run that ends itself (0: none), its trace, its name.
struct FrameGuard {
    int frames = 0;
    std::string trace;
    std::string name;
};

std::mutex s_guardsLock;
std::map<pid_t, FrameGuard> s_guards;

// The argument after the last `option` in args; null when there is none.
std::string* LastValue(std::vector<std::string>& args, const std::string& option)
{
    for (size_t i = args.size(); i-- > 1;)
        if (args[i - 1] == option) return &args[i];
    return nullptr;
}

// Gives a run that ends itself its frame limit in args; the guard that
// WaitProgram checks.
FrameGuard LimitFrames(const ProgramLaunch& launch, std::vector<std::string>& args)
{
    FrameGuard guard;
    std::string* frames = LastValue(args, "--frames");
    const bool endsItself = launch.stallFrames > 0 || (frames && *frames == "0");
    if (!endsItself || launch.noFrameLimit) return guard;
    guard.frames = launch.stallFrames > 0 ? launch.stallFrames : STALL_FRAMES;
    if (frames) {
        *frames = std::to_string(guard.frames);
    } else {
        args.push_back("--frames");
        args.push_back(std::to_string(guard.frames));
    }
    if (const std::string* trace = LastValue(args, "--trace")) guard.trace = *trace;
    guard.name = !launch.name.empty() ? launch.name : "the run with trace " + guard.trace;
    return guard;
}

FrameGuard TakeGuard(pid_t pid)
{
    std::lock_guard<std::mutex> lock(s_guardsLock);
    const auto at = s_guards.find(pid);
    if (at == s_guards.end()) return FrameGuard();
    const FrameGuard guard = at->second;
    s_guards.erase(at);
    return guard;
}

// Reports stalled runs. A failure added while a test suite is set up skips
// every test of it, those on the runs that went well too, so a run that
// stalled there is held and reported as the suite ends.
class StallReports : public ::testing::EmptyTestEventListener {
public:
    static void Report(const std::string& stall)
    {
        const ::testing::UnitTest& tests = *::testing::UnitTest::GetInstance();
        if (tests.current_test_info() || !tests.current_test_suite()) {
            ADD_FAILURE() << stall;
            return;
        }
        std::lock_guard<std::mutex> lock(s_lock);
        if (!s_reports) {
            s_reports = new StallReports();
            ::testing::UnitTest::GetInstance()->listeners().Append(s_reports); // it owns it
        }
        s_reports->m_held.push_back(stall);
    }

private:
    void OnTestSuiteEnd(const ::testing::TestSuite&) override
    {
        std::vector<std::string> held;
        {
            std::lock_guard<std::mutex> lock(s_lock);
            held.swap(m_held);
        }
        for (const std::string& stall : held) ADD_FAILURE() << stall;
    }

    static std::mutex s_lock;
    static StallReports* s_reports;
    std::vector<std::string> m_held;
};

std::mutex StallReports::s_lock;
StallReports* StallReports::s_reports = nullptr;

// Marks the end of a run that reached the frame limit its guard gave it as
// STALLED, with where it stood, and reports it.
void CheckStall(const FrameGuard& guard, ProgramEnd& end)
{
    if (guard.frames == 0 || guard.trace.empty()) return;
    const std::vector<std::string> lines = ReadFileLines(guard.trace);
    const auto limit = std::find(lines.begin(), lines.end(), "frame-limit");
    if (limit == lines.end()) return;
    end.how = ProgramEnd::STALLED;
    end.stall = guard.name + ": the run reached its frame limit of " + std::to_string(guard.frames) +
                " frames before it ended itself (by its script's exit, a quit or the test's signal):"
                " it stalled. Its last lines before the limit, each once:";
    // The lines of every frame, of its sounds and of the guides traced every
    // half second (where to hold the stick, where the hero walks) say
    // nothing of where it stood, nor does a line again.
    const auto routine = [](const std::string& line) {
        return line.compare(0, 5, "swap ") == 0 || line.compare(0, 6, "sound ") == 0 ||
               line.compare(0, 13, "play walk at ") == 0 || line.find(" stick ") != std::string::npos;
    };
    std::vector<std::string> last;
    for (auto it = limit; it != lines.begin() && last.size() < 8;) {
        --it;
        if (!routine(*it) && std::find(last.begin(), last.end(), *it) == last.end()) last.push_back(*it);
    }
    for (auto it = last.rbegin(); it != last.rend(); ++it) end.stall += "\n    " + *it;
    StallReports::Report(end.stall);
}

} // namespace

pid_t StartProgram(const ProgramLaunch& launch)
{
    if (launch.args.empty()) return -1;
    auto nameOf = [](const std::string& entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string name = nameOf(*e);
        bool changed = false;
        for (const std::string& change : launch.env) changed |= nameOf(change) == name;
        if (!changed) env.push_back(*e);
    }
    for (const std::string& change : launch.env)
        if (change.find('=') != std::string::npos) env.push_back(change);
    // The leak checker of this toolchain sometimes crashes at the program's
    // exit while it reads the thread-local blocks of the GL driver's
    // libraries (a guess at their bounds that today's C library breaks), so
    // the program's runs skip thread-local storage as a root. The dynamic
    // loader's own records, held only there, are then suppressed; every
    // other leak is reported as before. A caller's or the user's setting wins.
    bool lsanChosen = false;
    for (const std::string& e : env) lsanChosen |= nameOf(e) == "LSAN_OPTIONS";
    if (!lsanChosen) env.push_back(ProgramLeakOptions(SourceDir() + "/tests/support/ProgramRuns.supp"));
    std::vector<std::string> args = launch.args;
    const FrameGuard guard = LimitFrames(launch, args);
    std::vector<char*> argv, envp;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!launch.output.empty()) {
        posix_spawn_file_actions_addopen(&actions, 1, launch.output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    if (!launch.directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, launch.directory.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    std::lock_guard<std::mutex> lock(s_guardsLock);
    s_guards[pid] = guard;
    return pid;
}

std::string ProgramLeakOptions(const std::string& suppressions)
{
    return "LSAN_OPTIONS=use_tls=0:suppressions=" + suppressions;
}

namespace {

// Copies a file or a folder (with everything in it) and opens the copy to
// everyone: a build by a user whose umask closes files to others still
// gives another user what the run needs.
bool CopyOpenToAll(const std::string& from, const std::string& to, std::string& why)
{
    namespace fs = std::filesystem;
    std::error_code error;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) {
        why = "cannot copy " + from + " to " + to + ": " + error.message();
        return false;
    }
    std::vector<fs::path> copies{fs::path(to)};
    if (fs::is_directory(to, error))
        for (fs::recursive_directory_iterator it(to, error), end; !error && it != end; it.increment(error))
            copies.push_back(it->path());
    for (const fs::path& copy : copies) {
        struct stat info;
        if (error || lstat(copy.c_str(), &info) != 0) {
            why = "cannot walk the copy " + to;
            return false;
        }
        const bool searchable = S_ISDIR(info.st_mode) || (info.st_mode & S_IXUSR);
        if (!S_ISLNK(info.st_mode) && chmod(copy.c_str(), searchable ? 0755 : 0644) != 0) {
            why = "cannot open " + copy.string() + " to everyone";
            return false;
        }
    }
    return true;
}

} // namespace

bool RunAsUser(ProgramLaunch& launch, const std::string& folder, uid_t uid, gid_t gid, std::string& why)
{
    namespace fs = std::filesystem;
    const char* const setpriv = "/usr/bin/setpriv";
    if (launch.args.empty()) {
        why = "no program to run";
        return false;
    }
    if (access(setpriv, X_OK) != 0) {
        why = std::string("no ") + setpriv + " to run the program as user " + std::to_string(uid);
        return false;
    }
    const fs::path program(launch.args[0]);
    const std::string copy = folder + "/" + program.filename().string();
    const std::string home = folder + "/home";
    const std::string suppressions = folder + "/ProgramRuns.supp";
    if (!MakeDirs(home) || chmod(folder.c_str(), 0755) != 0 || chown(home.c_str(), uid, gid) != 0 ||
        chmod(home.c_str(), 0700) != 0) {
        why = "cannot make " + folder + " and the user's home in it";
        return false;
    }
    // The program finds its application files beside itself.
    const fs::path app = program.parent_path() / "app";
    std::error_code error;
    if (!CopyOpenToAll(program.string(), copy, why) ||
        !CopyOpenToAll(SourceDir() + "/tests/support/ProgramRuns.supp", suppressions, why) ||
        (fs::is_directory(app, error) && !CopyOpenToAll(app.string(), folder + "/app", why)))
        return false;
    if (!UserMayAccess(copy, uid, gid, R_OK | X_OK)) {
        why = "user " + std::to_string(uid) + " cannot reach " + copy +
              ": a folder above it is closed to others (TMPDIR?)";
        return false;
    }

    launch.args[0] = copy;
    launch.args.insert(launch.args.begin(), {setpriv, "--reuid=" + std::to_string(uid),
                                             "--regid=" + std::to_string(gid), "--clear-groups"});
    // The caller's own settings win; the rest points into folder, never at
    // the test's home or the checkout, which the user may not reach.
    auto setUnlessChosen = [&launch](const std::string& entry) {
        const std::string name = entry.substr(0, entry.find('='));
        for (const std::string& chosen : launch.env)
            if (chosen.substr(0, chosen.find('=')) == name) return;
        launch.env.push_back(entry);
    };
    setUnlessChosen(ProgramLeakOptions(suppressions));
    setUnlessChosen("HOME=" + home);
    setUnlessChosen("XDG_DATA_HOME=" + home + "/.local/share");
    setUnlessChosen("XDG_CACHE_HOME");
    setUnlessChosen("XDG_CONFIG_HOME");
    return true;
}

bool UserMayAccess(const std::string& path, uid_t uid, gid_t gid, int mode)
{
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        // Only system calls from here: the parent may run other threads.
        const bool ok = setgroups(0, nullptr) == 0 && setresgid(gid, gid, gid) == 0 &&
                        setresuid(uid, uid, uid) == 0 && access(path.c_str(), mode) == 0;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

ProgramEnd WaitProgram(pid_t pid, int limitMs, const std::function<void()>& poll, int pollMs)
{
    ProgramEnd end;
    if (pid <= 0) return end;
    const FrameGuard guard = TakeGuard(pid);
    const bool blocking = !poll && limitMs <= 0;
    for (int waited = 0; limitMs <= 0 || waited < limitMs; waited += pollMs) {
        int status = 0;
        rusage usage = {};
        const pid_t reaped = wait4(pid, &status, blocking ? 0 : WNOHANG, &usage);
        if (reaped == pid) {
            end.peakKiB = usage.ru_maxrss;
            end.how = WIFEXITED(status) ? ProgramEnd::EXITED : ProgramEnd::SIGNALLED;
            end.code = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            CheckStall(guard, end);
            return end;
        }
        if (reaped < 0) return end;
        if (poll) poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    end.how = ProgramEnd::TIMED_OUT;
    return end;
}

int RunProgram(std::vector<std::string> args)
{
    ProgramLaunch launch;
    launch.args = std::move(args);
    return RunProgram(launch);
}

int RunProgram(const ProgramLaunch& launch)
{
    const pid_t pid = StartProgram(launch);
    if (pid <= 0) return -2000;
    const ProgramEnd end = WaitProgram(pid);
    return end.how == ProgramEnd::EXITED ? end.code : -1;
}

int FindLine(const std::vector<std::string>& lines, const std::string& prefix, int from)
{
    for (int i = from < 0 ? 0 : from; i < static_cast<int>(lines.size()); ++i)
        if (lines[i].compare(0, prefix.size(), prefix) == 0) return i;
    return -1;
}

std::string SourceDir() { return TARNWICK_SOURCE_DIR; }
std::string BinaryDir() { return TARNWICK_BINARY_DIR; }

bool WriteTutorialDoneProgress(const std::string& saveDir)
{
    std::string progress = ReadFileText(SourceDir() + "/content/pak/data-premium/save/progress_defaults.xml");
    const std::string incomplete = "<key name=\"complete\" type=\"bool\">false</key>";
    const size_t at = progress.find(incomplete);
    if (at == std::string::npos) return false;
    progress.replace(at, incomplete.size(), "<key name=\"complete\" type=\"bool\">true</key>");
    return MakeDirs(saveDir) && WriteFileText(saveDir + "/save_progress.xml", progress);
}

} // namespace TestSupport

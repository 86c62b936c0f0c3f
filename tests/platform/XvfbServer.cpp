#include "XvfbServer.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

bool XvfbServer::Installed()
{
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        if (access((dirs.substr(start, end - start) + "/Xvfb").c_str(), X_OK) == 0) return true;
        start = end + 1;
    }
    return false;
}

namespace {

// How long a server may take to take connections. A slow start under load is
// no fault of the test's; one that cannot start at all ends sooner (it exits).
const int START_WAIT_MS = 60000;

// The last lines a server wrote to the file behind fd (its standard error),
// where it says why it could not start.
std::string LastLines(int fd, int count)
{
    std::string text;
    char buffer[4096];
    lseek(fd, 0, SEEK_SET);
    for (ssize_t got; (got = read(fd, buffer, sizeof(buffer))) > 0;)
        text.append(buffer, static_cast<size_t>(got));
    while (!text.empty() && text.back() == '\n') text.pop_back();
    if (text.empty()) return "(nothing)";
    size_t from = text.size();
    for (int line = 0; line < count && from != std::string::npos && from > 0; ++line)
        from = text.rfind('\n', from - 1);
    return from == std::string::npos ? text : text.substr(from + 1);
}

} // namespace

std::string XvfbServer::ReadDisplayNumber(int fd, int waitMs, bool& timedOut)
{
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    std::string number;
    timedOut = false;
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        pollfd p = {fd, POLLIN, 0};
        const int ready = left.count() > 0 ? poll(&p, 1, static_cast<int>(left.count())) : 0;
        if (ready < 0 && errno == EINTR) continue;
        timedOut = ready == 0;
        if (ready <= 0) return std::string();
        char c;
        const ssize_t got = read(fd, &c, 1);
        if (got < 0 && errno == EINTR) continue;
        // The end of the pipe before a whole line: the server is gone.
        if (got != 1) return std::string();
        if (c == '\n') return number;
        number += c;
    }
}

XvfbServer::XvfbServer()
{
    // -displayfd makes the server choose a free display and write its number
    // once it accepts connections.
    int fds[2];
    if (pipe(fds) != 0) {
        m_failure = std::string("cannot make a pipe: ") + std::strerror(errno);
        return;
    }
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", "1280x800x24", "-nolisten", "tcp"};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    // Its standard error goes to a file that only this process and the
    // server hold, read should it fail to start.
    char errors[] = "/tmp/xvfb-errors-XXXXXX";
    const int errorFd = mkstemp(errors);
    if (errorFd >= 0) unlink(errors);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    if (errorFd >= 0) posix_spawn_file_actions_adddup2(&actions, errorFd, 2);
    else posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int spawned = posix_spawnp(&m_pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (spawned != 0) {
        m_pid = 0;
        close(fds[0]);
        if (errorFd >= 0) close(errorFd);
        m_failure = std::string("cannot start Xvfb: ") + std::strerror(spawned);
        return;
    }
    bool timedOut = false;
    const std::string number = ReadDisplayNumber(fds[0], START_WAIT_MS, timedOut);
    close(fds[0]);
    if (number.empty()) Failed(timedOut);
    else m_display = ":" + number;
    if (!m_failure.empty() && errorFd >= 0) m_failure += "; it said:\n" + LastLines(errorFd, 5);
    if (errorFd >= 0) close(errorFd);
}

void XvfbServer::Failed(bool timedOut)
{
    if (timedOut) {
        Stop();
        m_failure = "Xvfb took no connections within " + std::to_string(START_WAIT_MS / 1000) + " s";
        return;
    }
    // It closed the pipe without a number: it is ending, or has ended, of itself.
    int status = 0;
    pid_t reaped = 0;
    for (int tries = 0; tries < 500 && (reaped = waitpid(m_pid, &status, WNOHANG)) == 0; ++tries)
        usleep(10000);
    if (reaped != m_pid) {
        Stop();
        m_failure = "Xvfb gave no display number and did not end";
        return;
    }
    m_pid = 0;
    m_failure = WIFEXITED(status) ? "Xvfb exited with status " + std::to_string(WEXITSTATUS(status))
                                  : "Xvfb ended by signal " + std::to_string(WTERMSIG(status));
    m_failure += " before it took connections";
}

XvfbServer::~XvfbServer() { Stop(); }

void XvfbServer::Stop()
{
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    m_pid = 0;
}

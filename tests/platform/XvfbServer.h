#pragma once
// An X server of the test's own (Xvfb) on a display number it picks itself.
#include <string>
#include <sys/types.h>

class XvfbServer {
public:
    // True when an Xvfb program is on the PATH.
    static bool Installed();
    // Starts the server and waits until it takes connections, up to a
    // minute: a loaded machine may be slow to start one. Display() is empty
    // when it did not start, and Failure() says why.
    XvfbServer();
    ~XvfbServer();
    const std::string& Display() const { return m_display; }
    const std::string& Failure() const { return m_failure; }
    // Ends the server now (the destructor does it otherwise).
    void Stop();

private:
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    // Reads the display number the server writes once it takes connections;
    // empty when none came: in waitMs (timedOut), or before the pipe's end.
    static std::string ReadDisplayNumber(int fd, int waitMs, bool& timedOut);
    // Ends a server that gave no display number and says why in m_failure.
    void Failed(bool timedOut);
    pid_t m_pid = 0;
    std::string m_display;
    std::string m_failure;
};

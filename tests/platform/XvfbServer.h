#pragma once
// An X server of the test's own (Xvfb) on a display number it picks itself.
#include <string>
#include <sys/types.h>

class XvfbServer {
public:
    // True when an Xvfb program is on the PATH.
    static bool Installed();
    // Starts the server and waits until it takes connections; Display() is
    // empty when it did not start.
    XvfbServer();
    ~XvfbServer();
    const std::string& Display() const { return m_display; }
    // Ends the server now (the destructor does it otherwise).
    void Stop();

private:
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;
    pid_t m_pid = 0;
    std::string m_display;
};

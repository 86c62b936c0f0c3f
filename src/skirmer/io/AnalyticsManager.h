#pragma once
// The analytics session: started last at start-up, stopped first at shut-down.
namespace Skirmer {
namespace Io {

class AnalyticsManager {
public:
    static void Start() { s_running = true; }
    static void Stop() { s_running = false; }
    static bool IsRunning() { return s_running; }

private:
    static bool s_running;
};

} // namespace Io
} // namespace Skirmer

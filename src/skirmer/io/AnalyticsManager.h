#pragma once
// Forwarders to the analytics service, used all over the game with fixed
// event names. The session runs from the end of start-up to the beginning of
// shut-down; calls outside it still reach a service (made on demand).
#include <map>
#include <string>

class Analytics;

namespace Skirmer {
namespace Io {

class AnalyticsManager {
public:
    // Starts the service with the application key (a setting, empty here).
    static void Start();
    // Stops the service, then releases it.
    static void Stop();
    static bool IsRunning() { return s_running; }

    static void LogEvent(const char* name);
    static void LogEvent(const char* name, const char* key, const char* value);
    static void LogEvent(const char* name, const std::map<std::string, std::string>& parameters);
    static void SetUserId(const char* userId);
    static void EndTimedEvent(const char* name);

    // Sends everything to service instead of the process-wide instance, for
    // tests; null restores the instance. Stop never releases a given service.
    static void SetService(Analytics* service) { s_service = service; }

private:
    static Analytics* Service();

    static bool s_running;
    static Analytics* s_service;
};

} // namespace Io
} // namespace Skirmer

/*
 * Passes session control, event logging and the user id on to whichever analytics service is
 * chosen at the moment of the call.
 */
#include "skirmer/io/AnalyticsManager.h"

#include "zelk_ext/network/Analytics.h"

namespace Skirmer {
namespace Io {

bool AnalyticsManager::s_running = false;
Analytics* AnalyticsManager::s_service = nullptr;

namespace {

const char* const APPLICATION_KEY = "";

} // namespace

// Looked up on each call, so SetService takes effect at once; switch before Start, so that Start
// and Stop reach the same service.
Analytics* AnalyticsManager::Service() { return s_service ? s_service : Analytics::GetInstance(); }

void AnalyticsManager::Start()
{
    Service()->Start(APPLICATION_KEY);
    s_running = true;
}

void AnalyticsManager::Stop()
{
    Service()->Stop();
    if (!s_service) Analytics::Release();
    s_running = false;
}

void AnalyticsManager::LogEvent(const char* name) { Service()->LogEvent(name); }

void AnalyticsManager::LogEvent(const char* name, const char* key, const char* value)
{
    Service()->LogEvent(name, key, value);
}

void AnalyticsManager::LogEvent(const char* name, const std::map<std::string, std::string>& parameters)
{
    // Copies the pairs into the container type the service takes; this local list is gone once the
    // call returns.
    Analytics::Parameters list(parameters.begin(), parameters.end());
    Service()->LogEvent(name, list);
}

void AnalyticsManager::SetUserId(const char* userId) { Service()->SetUserId(userId); }

void AnalyticsManager::EndTimedEvent(const char* name) { Service()->EndTimedEvent(name); }

} // namespace Io
} // namespace Skirmer

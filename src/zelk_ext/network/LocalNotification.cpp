/*
 * Reads and writes the enabled switch in the registry; the texts and times passed in are ignored.
 */
#include "zelk_ext/network/LocalNotification.h"

#include "zelk/base/Registry.h"

namespace ZelkExt {
namespace LocalNotification {

const char* const ENABLED_KEY = "/settings/local-notifications-enabled";

void CancelAll() {}

bool Schedule(const std::string&, const std::string&, int, int)
{
    // The answer when there is no registry to ask.
    bool enabled = false;
    if (Zelk::g_registry) Zelk::g_registry->GetBool(ENABLED_KEY, &enabled);
    return enabled;
}

void Enable(const std::string&, const std::string&, const std::string&, const std::string&)
{
    // Without a registry the call has no effect.
    if (Zelk::g_registry) Zelk::g_registry->SetBool(ENABLED_KEY, true);
}

} // namespace LocalNotification
} // namespace ZelkExt

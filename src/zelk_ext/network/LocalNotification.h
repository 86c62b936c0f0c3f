#pragma once
// Reminders the device shows later (an energy refill, for one). This build
// schedules nothing; it keeps only the player's "enabled" switch, a bool in
// the registry's settings branch that persists with the settings.
#include <string>

namespace ZelkExt {
namespace LocalNotification {

extern const char* const ENABLED_KEY; // "/settings/local-notifications-enabled"

// Cancels every scheduled notification.
void CancelAll();
// Would show message with a button labelled buttonText at fireTime. Returns
// the enabled switch (false while it was never set).
bool Schedule(const std::string& message, const std::string& buttonText, int repeat, int fireTime);
// Turns notifications on. The texts are what a platform shows when it asks
// the player's permission; none is asked here.
void Enable(const std::string& title, const std::string& message, const std::string& acceptText,
            const std::string& declineText);

} // namespace LocalNotification
} // namespace ZelkExt

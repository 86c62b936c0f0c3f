#pragma once
// Chooses day or night from the daylight mode of the settings (0 the local
// clock: day from 08:00 to 20:59; 2 always night; anything else always
// day). Night starts the night veil, lights the lamps and the current
// world's player's torch and sends the birds away; day does the opposite. The hour is read only when applying.
// Created at start-up.
#include <functional>

#include "pellux/patterns/Singleton.h"

namespace Skirmer {

class DaylightManager : public Pellux::Patterns::Singleton<DaylightManager> {
public:
    enum Mode { MODE_CLOCK = 0, MODE_DAY = 1, MODE_NIGHT = 2 };

    // The local hour, 0 to 23 (the system's local time by default); tests
    // set it.
    typedef std::function<int()> HourSource;

    DaylightManager();
    ~DaylightManager() override;

    // The stored mode; a missing key is created as 0.
    int GetMode();
    // Stores the mode in the settings; applies it when apply is set.
    void SetMode(int mode, bool apply);
    // Day or night from the current mode and hour.
    void Apply();
    // Night for that mode at that hour.
    static bool IsNight(int mode, int hour);

    void SetHourSource(const HourSource& source) { m_hour = source; }

private:
    int m_mode = MODE_CLOCK; // kept when there is no registry
    HourSource m_hour;
};

} // namespace Skirmer

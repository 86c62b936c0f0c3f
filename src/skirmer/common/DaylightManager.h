#pragma once
// Chooses the daylight mode of the scene. Created at start-up.
#include "pellux/patterns/Singleton.h"

namespace Skirmer {

class DaylightManager : public Pellux::Patterns::Singleton<DaylightManager> {
public:
    DaylightManager();
    ~DaylightManager() override;

    // mode: 0 by the clock, 1 forced day; apply starts the mode's effects now.
    void SetMode(int mode, bool apply);
    int GetMode() const { return m_mode; }

private:
    int m_mode = 0;
};

} // namespace Skirmer

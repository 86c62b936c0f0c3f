#pragma once
// Chooses the weather of the scene. Created at start-up.
#include "pellux/patterns/Singleton.h"

namespace Skirmer {

class WeatherManager : public Pellux::Patterns::Singleton<WeatherManager> {
public:
    WeatherManager();
    ~WeatherManager() override;

    // mode: 0 from the weather feed, 2 forced clear; apply starts the
    // mode's effects now.
    void SetMode(int mode, bool apply);
    int GetMode() const { return m_mode; }

private:
    int m_mode = 0;
};

} // namespace Skirmer

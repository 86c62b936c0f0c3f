#pragma once
// Chooses the weather of the scene: clouds, rain, fog and thunder, from the
// weather mode of the settings (0 the weather feed's report, 1 random
// weather rolled anew at each apply, anything else none). It runs only when
// asked: the level loading applies it after registering the effects, the
// pause menu and the tutorial change the mode. Created at start-up.
#include <cstdint>
#include <functional>

#include "pellux/patterns/Singleton.h"
#include "zelk/base/RNG.h"
#include "zelk_ext/network/WeatherService.h"

namespace Skirmer {

class WeatherManager : public Pellux::Patterns::Singleton<WeatherManager> {
public:
    enum Mode { MODE_REAL = 0, MODE_RANDOM = 1, MODE_NONE = 2 };

    // What the effects are set to.
    struct Weather {
        int clouds = 0;
        int drops = 0;
        bool fog = false;
        bool thunder = false;
    };

    // Where the feed's report comes from (the weather service's current
    // record by default) and the seed of random weather (the run seed, else
    // the clock in seconds, by default); tests replace both. Random weather
    // draws from one generator seeded once from the source (again after the
    // source changes), so every apply rolls anew, also two in one second.
    typedef std::function<WeatherService::WeatherData()> FeedSource;
    typedef std::function<uint32_t()> SeedSource;

    WeatherManager();
    ~WeatherManager() override;

    // The stored mode; a missing key is created as 0.
    int GetMode();
    // Stores the mode in the settings; applies it when apply is set.
    void SetMode(int mode, bool apply);
    // Sets the four weather effects from the current mode.
    void Apply();

    // The effects by name; an effect the director does not know is skipped.
    // A count below 1 stops the effect, any other count re-seeds and starts it.
    void SetClouds(int count);
    void SetRain(int drops);
    void SetFog(bool on);
    void SetThunders(bool on);

    // The weather of a feed report, and a random weather's draws.
    static Weather FromReport(const WeatherService::WeatherData& report);
    static Weather Roll(Zelk::RNG& random);

    void SetFeedSource(const FeedSource& source) { m_feed = source; }
    void SetSeedSource(const SeedSource& source)
    {
        m_seed = source;
        m_seeded = false;
    }

private:
    int m_mode = MODE_REAL; // kept when there is no registry
    FeedSource m_feed;
    SeedSource m_seed;
    Zelk::RNG m_random;
    bool m_seeded = false;
};

} // namespace Skirmer

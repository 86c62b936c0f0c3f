#pragma once
// What the location details popup reads of a world map location: its kind,
// energy cost, description, reward and what keeps the player out. The world
// map owns its locations; the popup holds only a weak reference.
#include <cstdint>

#include "zelk/base/NarrowString.h"
#include "zelk/base/RefCounter.h"
#include "zelk/base/WeakRefCounter.h"

namespace Skirmer {
namespace Ui {

class MapLocation : public Zelk::RefCounter, public Zelk::WeakRefCounter {
public:
    enum Type { TYPE_RANDOM = 0, TYPE_DAILY = 1, TYPE_BOSS = 2 };
    enum Currency { CURRENCY_COINS = 0, CURRENCY_GEMS = 1 };

    // Seconds since the epoch.
    typedef int64_t (*ClockFn)();
    // The engine's wall clock, every location's clock unless its maker gives
    // another.
    static int64_t WallClock();

    ~MapLocation() override = default;

    // A daily location won today waits for the next day: it is available
    // again once lockUntil has passed.
    virtual bool IsAvailable() const { return Now() >= lockUntil; }
    // The time on this location's clock.
    int64_t Now() const { return clock ? clock() : WallClock(); }

    int type = TYPE_RANDOM;
    int energyMin = 0;
    Zelk::WideString description;
    int rewardCurrency = CURRENCY_COINS;
    int rewardAmount = 0;
    int requiredLevel = 0;    // above 0: the level still missing
    int requiredStrength = 0; // above 0: the strength missing
    int requiredDefence = 0;  // above 0: the defence missing
    bool locked = false;      // too little energy
    int64_t lockUntil = 0;    // seconds since the epoch
    ClockFn clock = &WallClock; // what lockUntil is measured against
};

} // namespace Ui
} // namespace Skirmer

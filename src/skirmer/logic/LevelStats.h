#pragma once
// Counts, for the running level, how much of each kind of thing has appeared
// (total) and how much is still there (current): enemies, pickup value,
// rewards and events. Ids are registered per category at level load; changes
// to an unregistered id are ignored.
#include <map>
#include <string>

#include "pellux/patterns/Singleton.h"

namespace Skirmer {
namespace Logic {

class LevelStats : public Pellux::Patterns::Singleton<LevelStats, Pellux::Patterns::LazyCreation> {
public:
    enum Category { CATEGORY_ENEMIES = 0, CATEGORY_PICKUPS = 1, CATEGORY_REWARDS = 2, CATEGORY_EVENTS = 3 };
    static const int NUM_CATEGORIES = 4;

    LevelStats();
    ~LevelStats() override;

    // Forgets every id and counter.
    void Reset();
    // Sets both counters of the id in the category to 0; a category outside
    // 0 to 3 is ignored.
    void RegisterStatsId(int category, const std::string& id);
    // Adds delta to the current count of the id in the first category that
    // registered it, and a positive delta to its total as well.
    void Change(const std::string& id, int delta);
    void OnAdded(const std::string& id) { Change(id, 1); }
    void OnRemoved(const std::string& id) { Change(id, -1); }
    // The counter of the id (0 when absent); with an empty id the sum over
    // the category.
    int GetCurrent(int category, const std::string& id) const;
    int GetTotal(int category, const std::string& id) const;
    // The same counters of the level now running, 0 while no level has made
    // the statistics (a read does not make them).
    static int CurrentOfLevel(int category, const std::string& id);
    static int TotalOfLevel(int category, const std::string& id);

    // Registers the level's standard ids, in the order the level loader
    // registers them before a level's objects are built: enemies, pickups,
    // rewards, combo.
    void RegisterLevelIds();

private:
    typedef std::map<std::string, int> Counters;
    static int Read(const Counters& counters, const std::string& id);

    Counters m_total[NUM_CATEGORIES];
    Counters m_current[NUM_CATEGORIES];
};

} // namespace Logic
} // namespace Skirmer

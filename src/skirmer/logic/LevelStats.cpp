/*
 * Keeps two counters per id within each category: a total that only gains add to, and a current
 * value that follows losses too. Ids have to be registered before changes to them count, and Reset
 * forgets the ids along with their values, so registration has to follow it. The static readers go
 * through the singleton pointer that the constructor sets.
 */
#include "skirmer/logic/LevelStats.h"

#include "skirmer/common/StatsConstants.h"

namespace Skirmer {
namespace Logic {

namespace {

bool IsCategory(int category) { return category >= 0 && category < LevelStats::NUM_CATEGORIES; }

} // namespace

LevelStats::LevelStats() { s_pInstance = this; }

LevelStats::~LevelStats() { }

void LevelStats::Reset()
{
    for (int c = 0; c < NUM_CATEGORIES; ++c) {
        m_total[c].clear();
        m_current[c].clear();
    }
}

void LevelStats::RegisterStatsId(int category, const std::string& id)
{
    if (!IsCategory(category))
        return;
    // Registering an id again sets both of its counters back to zero.
    m_total[category][id] = 0;
    m_current[category][id] = 0;
}

void LevelStats::Change(const std::string& id, int delta)
{
    if (delta == 0)
        return;
    // The first category that registered the id takes the whole change; an id found in none is
    // dropped silently.
    for (int c = 0; c < NUM_CATEGORIES; ++c) {
        auto total = m_total[c].find(id);
        if (total == m_total[c].end())
            continue;
        // A gain of 5 and then a loss of 2 leave the total at 5 and the current value at 3.
        if (delta > 0)
            total->second += delta;
        m_current[c][id] += delta;
        return;
    }
}

int LevelStats::Read(const Counters& counters, const std::string& id)
{
    // A read never inserts: an id a reader asked about must not become
    // registered in that category and draw later changes to it.
    if (!id.empty()) {
        auto found = counters.find(id);
        return found == counters.end() ? 0 : found->second;
    }
    // An empty id asks for the sum over the whole category, which is 0 when nothing is registered.
    int sum = 0;
    for (const auto& entry : counters)
        sum += entry.second;
    return sum;
}

int LevelStats::GetCurrent(int category, const std::string& id) const
{
    return IsCategory(category) ? Read(m_current[category], id) : 0;
}

int LevelStats::GetTotal(int category, const std::string& id) const
{
    return IsCategory(category) ? Read(m_total[category], id) : 0;
}

int LevelStats::CurrentOfLevel(int category, const std::string& id)
{
    // Reading the pointer directly means that asking before any LevelStats exists gives 0 and
    // creates none.
    const LevelStats* stats = s_pInstance;
    return stats ? stats->GetCurrent(category, id) : 0;
}

int LevelStats::TotalOfLevel(int category, const std::string& id)
{
    const LevelStats* stats = s_pInstance;
    return stats ? stats->GetTotal(category, id) : 0;
}

void LevelStats::RegisterLevelIds()
{
    using namespace StatsConstants;
    const char* const enemies[] = { ID_ENEMY_BEAR, ID_ENEMY_SNOT, ID_ENEMY_BANSHEE, ID_ENEMY_EARWIG,
        ID_ENEMY_RAT, ID_ENEMY_SKELETOR, ID_ENEMY_WOODMAN, ID_ENEMY_BOSS };
    for (const char* id : enemies)
        RegisterStatsId(CATEGORY_ENEMIES, id);
    for (const char* id : { ID_PICKUP_COIN, ID_PICKUP_XP, ID_PICKUP_GEM })
        RegisterStatsId(CATEGORY_PICKUPS, id);
    for (const char* id : { ID_REWARD_CHEST, ID_REWARD_DESTRUCTIBLE })
        RegisterStatsId(CATEGORY_REWARDS, id);
    RegisterStatsId(CATEGORY_EVENTS, ID_EVENT_COMBO);
}

} // namespace Logic
} // namespace Skirmer

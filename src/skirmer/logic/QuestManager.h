#pragma once
// The repeatable goals on top of the missions: the captain's quests in sets
// of three, which raise the player's rank when a set is done; three daily
// quests drawn anew every local day, plus the bonus quest
// "dq_complete_all_daily" whose reward is scaled by a multiplier of the day;
// and one collectible quest at a time. It owns the rank table and holds the
// gems of a new rank until the quests screen pays them.
#include <cstdint>
#include <list>
#include <string>

#include "pellux/patterns/Singleton.h"
#include "skirmer/io/EventHandlers.h"
#include "skirmer/logic/RankDb.h"
#include "skirmer/logic/missions/Mission.h"
#include "zelk/base/RNG.h"

namespace Skirmer {
namespace Logic {

class QuestManager : public Pellux::Patterns::Singleton<QuestManager, Pellux::Patterns::LazyCreation>,
                     public Io::GameEventHandler {
public:
    typedef std::list<Zelk::SmartPtr<Mission>> QuestList;
    static const char* const COMPLETE_ALL_DAILY;
    static const int QUEST_SET_SIZE = 3;
    static const int DAILY_SET_SIZE = 3;

    QuestManager();
    ~QuestManager() override;

    // Picks up the active quests, keeps or draws today's daily set and
    // loads the rank table; once until SetQuestsActive(false).
    void UpdateDailyQuests();
    // (De)activates every quest and daily quest; false also forgets the
    // current sets so that the next UpdateDailyQuests starts afresh.
    void SetQuestsActive(bool active);
    // Draws a new daily set at the first frame after local midnight.
    void Update(float dt);
    // When every quest of the set is done: activates the next set (a done
    // set that nothing replaces stays) and, for a set not counted before,
    // raises the rank (true when it rose).
    bool CheckQuestSetCompleted();
    // Pays the gems of the last rank-up, once.
    void GrantRankReward();
    // Offers another collectible quest, one that asks for another
    // collectible when there is one.
    void RefreshCollectibleQuests();

    const QuestList& GetQuests() const { return m_quests; }
    const QuestList& GetDailyQuests() const { return m_dailyQuests; }
    // The collectible quest now offered; null when none. The screens ask
    // for it as GetCollectibleQuest, the quest books (which the collectible
    // pickups and the townsfolk read) as GetCollectibleQuests.
    const Zelk::SmartPtr<Mission>& GetCollectibleQuest() const { return m_collectibleQuest; }
    const Zelk::SmartPtr<Mission>& GetCollectibleQuests() const { return m_collectibleQuest; }
    // The bonus quest "dq_complete_all_daily"; null when absent.
    Zelk::SmartPtr<Mission> GetCompleteAllDailyMission() const;
    // The record of the player's rank, limited to the last; an empty record
    // when the table is empty.
    const Rank& GetPlayerRank() const;
    const Zelk::NarrowString& GetRankName(int index) const;
    // "hh:mm:ss" until the next daily set.
    Zelk::WideString GetTimeToNextDailyQuests() const;
    // The localized name of the collectible the quest's first pending (else
    // first done) collectible objective asks for; empty for a null quest or
    // one without such an objective.
    Zelk::WideString GetCollectibleQuestItemName(const Zelk::SmartPtr<Mission>& quest) const;
    int GetPendingRankReward() const { return m_pendingRankReward; }
    bool IsInitialised() const { return m_initialised; }
    const RankDb& GetRanks() const { return m_ranks; }

    bool OnEvent(const Io::GameEvent& event) override { return OnGameEvent(event); }
    // Saves the missions on a finished mission (and announces the finished
    // bonus quest), on a covered play screen and at a level's end; reports
    // the rank achievements once they are loaded. True when handled.
    bool OnGameEvent(const Io::GameEvent& event);

    // The generator of the daily and collectible draws.
    void SeedRandom(uint32_t seed) { m_rng.Seed(seed); }

private:
    void CreateDailyQuests();
    // The number of quests activated.
    int ActivateNextQuests();
    // Gives a save whose quests are all done and none current its last
    // set back, as counted.
    void RestoreLastSet();
    // The set's quest ids, the same whatever their order.
    static std::string SetMark(const QuestList& quests);
    // The mark of the last set whose rank was given; empty when none.
    static std::string CountedSet();
    // Raises the rank by one and marks the set as counted; false at the
    // last rank or without a player.
    bool RankUp(const std::string& set);
    void ApplyMultiplier(float multiplier);
    // Whole part of the player's rank (collection item 5); 0 when absent.
    static int PlayerRank();
    static void SaveMissions();
    int Draw(size_t count);

    QuestList m_quests;
    QuestList m_dailyQuests;
    Zelk::SmartPtr<Mission> m_collectibleQuest;
    bool m_initialised = false;
    RankDb m_ranks;
    int m_pendingRankReward = 0;
    int64_t m_nextDailyTime = 0;
    Zelk::RNG m_rng;
};

} // namespace Logic
} // namespace Skirmer

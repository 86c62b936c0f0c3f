/*
 * Picks the current quests out of the mission solver's maps and keeps them as its own sets.
 * UpdateDailyQuests has to run first: it collects the active missions, keeps or redraws the daily
 * set and loads the ranks, and Update does nothing until then. A finished quest set goes through
 * CheckQuestSetCompleted, which takes up new quests, raises the rank and leaves its gems for
 * GrantRankReward. The rank, the gems, the date and multiplier of the daily set and the mark of
 * the counted set are kept in the registry, which is how one run carries on from the last.
 */
#include "skirmer/logic/QuestManager.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "skirmer/common/DataConstants.h"
#include "skirmer/common/MissionsConstants.h"
#include "skirmer/common/ProgressConstants.h"
#include "skirmer/common/Services.h"
#include "skirmer/common/TimeUtils.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/GameCenterManager.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/Collectible.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/logic/missions/HookObjectives.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/server/ServerSync.h"
#include "zelk/application/GameClock.h"
#include "zelk/base/RNG.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/monetization/Playhaven.h"

namespace Skirmer {
namespace Logic {

namespace {
const int RANK_INDEX = 5;
const int GEMS_INDEX = 3;
const int ACHIEVEMENT_GROUP_RANK = 0;

// The rank's achievement, when the game's achievement service is there.
void ReportRank(int rank)
{
    if (Io::GameCenterManager* gameCenter = Io::GameCenterManager::Instance())
        gameCenter->ReportAchievement(ACHIEVEMENT_GROUP_RANK, rank);
}

std::string MissionsKey(const char* key)
{
    return std::string(MissionsConstants::BRANCH_MISSIONS) + MissionsConstants::BRANCH_DELIMITER + key;
}

typedef std::vector<MissionSolver::MissionPtr> MissionList;

// One of the running solver's maps (0 in progress, 1 objectives done,
// 2 completed) in load order, or in id order; empty while there is no
// solver.
MissionList SolverMissions(int index, bool loadOrder)
{
    // The caller gets its own list, so switching missions on or off while walking it leaves the
    // walk undisturbed.
    MissionList missions;
    MissionSolver* solver = MissionSolver::s_pInstance;
    if (!solver) return missions;
    if (loadOrder)
        solver->GetMissions(index, missions);
    else
        solver->GetMissionsById(index, missions);
    return missions;
}

// The collectible the first pending (else first done) collectible
// objective of the mission asks for, as its localized name; empty when none.
Zelk::WideString CollectibleNameOf(const Mission& mission)
{
    // Pending objectives come before done ones, so the name is still found once the collectible
    // has been gathered. Other kinds of objective fail the cast, and one without an item is passed
    // over.
    for (const Mission::ObjectiveList* list : { &mission.GetPending(), &mission.GetDone() })
        for (Mission::Objective* objective : *list)
            if (const Missions::Objectives::GetCollectible* wanted = dynamic_cast<const Missions::Objectives::GetCollectible*>(objective))
                if (wanted->GetCollectibleItem()) return wanted->GetCollectibleItem()->GetLocalizedName();
    return Zelk::WideString();
}
} // namespace

const char* const QuestManager::COMPLETE_ALL_DAILY = "dq_complete_all_daily";

// Events may come from the level loader's thread: the handler joins once the
// object is whole and leaves before it is taken apart.
QuestManager::QuestManager() : Io::GameEventHandler(false)
{
    s_pInstance = this;
    // The run seed when one is set, else the clock's seconds.
    uint32_t seed = 0;
    if (!Zelk::RNG::GetRunSeed(seed)) seed = static_cast<uint32_t>(Zelk::GameClock::Now());
    m_rng.Seed(seed);
    RegisterGame();
}

QuestManager::~QuestManager() { UnregisterGame(); }

void QuestManager::SaveMissions()
{
    if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->SaveMissions();
}

int QuestManager::PlayerRank()
{
    float rank = 0.0f;
    if (!Zelk::g_registry || !Zelk::g_registry->GetFloat(StoreManager::CollectiblePath(RANK_INDEX).c_str(), &rank))
        return 0;
    // A negative value becomes -1, from which RankUp goes to rank 0; zero, and a value that is not
    // a number, become 0.
    if (!(rank > 0.0f)) return rank < 0.0f ? -1 : 0;
    // The cap keeps the cast within int; 2.9 becomes 2.
    return rank > 1e9f ? 1000000000 : static_cast<int>(rank);
}

int QuestManager::Draw(size_t count)
{
    // The count must be at least 1, or count - 1 wraps round. With 5 entries a draw of 0.5 gives
    // 2.5, cut to index 2; the clamp covers a product that reaches the count.
    const size_t i = static_cast<size_t>(static_cast<double>(count) * m_rng.GetDouble());
    return static_cast<int>(i < count ? i : count - 1);
}

void QuestManager::UpdateDailyQuests()
{
    if (m_initialised) return;
    if (MissionSolver::s_pInstance) {
        // Quests in progress fill the set first, since map 0 is walked first; after three active
        // ones the rest are switched off. That matters after SetQuestsActive(true), which switches
        // on every quest in the maps.
        int slots = QUEST_SET_SIZE;
        for (int index = 0; index < 3; ++index) {
            for (const auto& mission : SolverMissions(index, true)) {
                if (!mission->IsActive()) continue;
                const int type = mission->GetType();
                if (type == Mission::TYPE_QUEST) {
                    if (slots == 0) {
                        mission->SetActive(false);
                    } else {
                        m_quests.push_back(mission);
                        --slots;
                    }
                } else if (type == Mission::TYPE_DAILY_QUEST && mission->GetId() != COMPLETE_ALL_DAILY) {
                    // The bonus quest is left out, as the size check below counts only the drawn
                    // quests.
                    m_dailyQuests.push_back(mission);
                } else if (type == Mission::TYPE_COLLECTIBLE_QUEST) {
                    m_collectibleQuest = mission;
                    mission->SetActive(true);
                }
            }
        }
    }
    if (m_quests.empty()) RestoreLastSet();
    const char* stored = nullptr;
    const bool hasDate = Zelk::g_registry &&
                         Zelk::g_registry->GetString(MissionsKey(MissionsConstants::KEY_DAILY_QUEST_CREATION_DATE).c_str(), &stored);
    const std::string today = TimeUtils::DateStringAt(Zelk::GameClock::Now());
    // The date is tested first, as the stored string is null without it. Even on the same date a
    // new set is drawn when the active daily quests are not exactly three, for instance after
    // SetQuestsActive(false) has switched them all off.
    if (!hasDate || today != stored || m_dailyQuests.size() != DAILY_SET_SIZE) {
        CreateDailyQuests();
    } else {
        // The multiplier was fixed when the set was drawn; reading it back keeps today's reward
        // the same after a restart, even if the player's level has risen since.
        float multiplier = 1.0f;
        Zelk::g_registry->GetFloat(MissionsKey(MissionsConstants::KEY_DAILY_QUEST_MULTIPLIER).c_str(), &multiplier);
        ApplyMultiplier(multiplier);
    }
    m_nextDailyTime = TimeUtils::NextMidnightAfter(Zelk::GameClock::Now());
    SaveMissions();

    ::ServerSync* sync = ::ServerSync::Instance();
    Zelk::SmartPtr<Zelk::File> stream = sync->Open(DataConstants::PLAYER_RANKS_DATA_SYNC_TASK);
    if (stream) m_ranks.Load(stream.Get());
    sync->Close(DataConstants::PLAYER_RANKS_DATA_SYNC_TASK, stream);
    // Set last: until here Update draws nothing and CollectibleQuestReady answers false.
    m_initialised = true;
}

void QuestManager::ApplyMultiplier(float multiplier)
{
    if (Zelk::SmartPtr<Mission> bonus = GetCompleteAllDailyMission()) bonus->SetAwardMultiplier(multiplier);
}

void QuestManager::CreateDailyQuests()
{
    m_dailyQuests.clear();
    if (MissionSolver* solver = MissionSolver::s_pInstance) {
        for (int index = 0; index < 3; ++index) {
            // Id order makes the candidates' order within a map independent of the load order, so
            // a given seed draws from the same list.
            for (const auto& mission : SolverMissions(index, false)) {
                if (mission->GetType() != Mission::TYPE_DAILY_QUEST) continue;
                // Each daily quest is reset, whichever map holds it, so that one completed
                // yesterday can be a candidate again.
                mission->Reset();
                mission->SetActive(true);
                // The bonus quest stays active and restarts every day.
                if (mission->GetId() == COMPLETE_ALL_DAILY) continue;
                if (mission->AreObjectivesAvailable())
                    m_dailyQuests.push_back(mission);
                else
                    mission->SetActive(false);
            }
        }
        solver->RecheckCompletedMissions();
    }
    // Quests are drawn out, not in: six candidates take draws among 6, 5 and 4 and leave three.
    // Three or fewer are kept without drawing.
    while (m_dailyQuests.size() > DAILY_SET_SIZE) {
        auto drawn = m_dailyQuests.begin();
        std::advance(drawn, Draw(m_dailyQuests.size()));
        (*drawn)->SetActive(false);
        m_dailyQuests.erase(drawn);
    }
    // The bonus quest's reward follows the creature script's table for the
    // player's level; 1 before the script exists.
    EntityParamsDb* script = EntityParamsDb::s_pInstance;
    const float multiplier = script ? script->GetDailyQuestRewardMultiplier() : 1.0f;
    if (Zelk::g_registry) {
        const std::string today = TimeUtils::DateStringAt(Zelk::GameClock::Now());
        // Date and multiplier are written together because UpdateDailyQuests uses the stored
        // multiplier only when the stored date is today's.
        Zelk::g_registry->SetString(MissionsKey(MissionsConstants::KEY_DAILY_QUEST_CREATION_DATE).c_str(), today.c_str());
        Zelk::g_registry->SetFloat(MissionsKey(MissionsConstants::KEY_DAILY_QUEST_MULTIPLIER).c_str(), multiplier);
    }
    ApplyMultiplier(multiplier);
    // Sent last, so that a listener asking for the daily set or the bonus reward finds the new
    // ones.
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::DAILY_QUESTS_CHANGED);
}

void QuestManager::Update(float)
{
    // Before the first UpdateDailyQuests the deadline is 0, so the clock would already be past it.
    if (!m_initialised) return;
    const int64_t now = Zelk::GameClock::Now();
    if (now < m_nextDailyTime) return;
    CreateDailyQuests();
    // Counted from now and not from the old deadline, so several missed days lead to one draw.
    m_nextDailyTime = TimeUtils::NextMidnightAfter(now);
}

bool QuestManager::CheckQuestSetCompleted()
{
    // Clears what GrantRankReward would pay, so the reward of one rank-up has to be granted before
    // the next call.
    m_pendingRankReward = 0;
    // The mission's answer is true once nothing is pending any more.
    for (const auto& quest : m_quests)
        if (!quest->UpdateObjectives()) return false;
    // A rank is earned once per completed set. An empty set completed
    // nothing; it only takes up the quests there are. A done set that no new
    // quest replaces stays the current set, listed by the captain and the
    // pause menu; the saved progress marks the set whose rank was given, so
    // that neither the next visit nor a restart counts it again.
    const std::string done = SetMark(m_quests);
    // Both values are taken before ActivateNextQuests changes the set. The empty test is needed
    // because an empty set's mark is an empty string, which differs from the mark of a set counted
    // earlier.
    const bool counted = m_quests.empty() || done == CountedSet();
    ActivateNextQuests();
    if (counted || !RankUp(done)) return false;
    // Read after RankUp, so this is the reward of the rank just reached.
    m_pendingRankReward = GetPlayerRank().GetRewardGem();
    ZelkExt::Playhaven::GetInstance()->ShowContent("rank_up");
    return true;
}

int QuestManager::ActivateNextQuests()
{
    if (!MissionSolver::s_pInstance) return 0;
    int slots = QUEST_SET_SIZE;
    int activated = 0;
    for (const auto& mission : SolverMissions(0, true)) {
        if (slots == 0) break;
        if (mission->GetType() != Mission::TYPE_QUEST) continue;
        // One quest leaves the front for each that enters: with A, B and C done and only D in
        // progress, the set becomes B, C, D. A set that was not empty keeps its size.
        if (!m_quests.empty()) {
            m_quests.front()->SetActive(false);
            m_quests.pop_front();
        }
        mission->SetActive(true);
        m_quests.push_back(mission);
        --slots;
        ++activated;
    }
    if (activated) SaveMissions();
    return activated;
}

void QuestManager::RestoreLastSet()
{
    // Earlier versions let the done last set go once its rank was given, so
    // their saves hold every quest completed and none active. The last set
    // is the last quests in load order (sets are taken up from the front):
    // they are the captain's list again, marked as counted.
    std::vector<MissionSolver::MissionPtr> quests;
    for (int index = 0; index < MissionSolver::MAP_COUNT; ++index) {
        for (const auto& mission : SolverMissions(index, true)) {
            if (mission->GetType() != Mission::TYPE_QUEST) continue;
            // One quest outside the completed map means the quests are not all handed in, so there
            // is no last set to give back.
            if (index != MissionSolver::COMPLETED) return;
            quests.push_back(mission);
        }
    }
    if (quests.empty()) return;
    // Seven completed quests give 4, and so positions 4, 5 and 6; three or fewer give 0. The test
    // keeps the unsigned subtraction from wrapping.
    const size_t first = quests.size() > QUEST_SET_SIZE ? quests.size() - QUEST_SET_SIZE : 0;
    for (size_t i = first; i < quests.size(); ++i) {
        quests[i]->SetActive(true);
        m_quests.push_back(quests[i]);
    }
    if (!Zelk::g_registry) return;
    // Without the mark CheckQuestSetCompleted would take this finished set for a new one and raise
    // the rank again.
    Zelk::g_registry->SetString(ProgressConstants::COUNTED_QUEST_SET, SetMark(m_quests).c_str());
    if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->SaveProgress();
}

std::string QuestManager::SetMark(const QuestList& quests)
{
    // The ids in byte order: a restart picks the set up in another order.
    std::vector<std::string> ids;
    for (const auto& quest : quests)
        if (quest) ids.push_back(quest->GetId());
    // Quests q2 and q10 give "q10,q2" whichever comes first in the list.
    std::sort(ids.begin(), ids.end());
    std::string mark;
    for (const std::string& id : ids) mark += (mark.empty() ? "" : ",") + id;
    return mark;
}

std::string QuestManager::CountedSet()
{
    const char* mark = nullptr;
    if (!Zelk::g_registry || !Zelk::g_registry->GetString(ProgressConstants::COUNTED_QUEST_SET, &mark) || !mark)
        return std::string();
    return mark;
}

bool QuestManager::RankUp(const std::string& set)
{
    StoreCustomer* player = Services::LogicLinks().Customer();
    const size_t count = m_ranks.GetRankCount();
    if (!player || count == 0) return false;
    const int current = PlayerRank();
    const int last = static_cast<int>(count) - 1;
    // In a table of ten the last rank is 9: from 8 the next is 9, from 9 it stays 9 and the test
    // below ends the call. A stored rank beyond the table is not lowered either. Ending there
    // writes no mark.
    const int next = current + 1 < last ? current + 1 : last;
    if (next <= current) return false;
    char rank[16];
    std::snprintf(rank, sizeof rank, "%04d", next);
    Io::AnalyticsManager::LogEvent("rank_up", "rank", rank);
    Zelk::g_registry->SetFloat(StoreManager::CollectiblePath(RANK_INDEX).c_str(), static_cast<float>(next));
    // The mark goes into the same save as the rank it stands for.
    Zelk::g_registry->SetString(ProgressConstants::COUNTED_QUEST_SET, set.c_str());
    player->SavePlayer();
    ReportRank(next);
    return true;
}

void QuestManager::GrantRankReward()
{
    if (m_pendingRankReward == 0 || !Zelk::g_registry) return;
    const std::string gems = StoreManager::CollectiblePath(GEMS_INDEX);
    const int64_t balance = StoreManager::Balance(GEMS_INDEX) + m_pendingRankReward;
    Zelk::g_registry->SetFloat(gems.c_str(), static_cast<float>(balance < 0 ? 0 : balance));
    // Cleared so that a second call returns at the top and pays nothing.
    m_pendingRankReward = 0;
    if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->SaveProgress();
}

void QuestManager::RefreshCollectibleQuests()
{
    MissionSolver* solver = MissionSolver::s_pInstance;
    if (!solver) return;
    MissionList candidates;
    for (int index = 0; index < 3; ++index) {
        for (const auto& mission : SolverMissions(index, false)) {
            if (mission->GetType() != Mission::TYPE_COLLECTIBLE_QUEST) continue;
            // All collectible quests are reset and switched off first, so that the one chosen at
            // the end is the only active one.
            mission->Reset();
            mission->SetActive(false);
            if (mission->AreObjectivesAvailable()) candidates.push_back(mission);
        }
    }
    solver->RecheckCompletedMissions();
    if (candidates.empty()) return;
    // Empty when no quest was offered before, so the first drawn candidate with a named
    // collectible is accepted.
    const Zelk::WideString current = GetCollectibleQuestItemName(m_collectibleQuest);
    // At most one draw per candidate; when they all ask for the current
    // collectible, the first that does not (if any) is taken.
    Zelk::SmartPtr<Mission> chosen;
    for (size_t tries = 0; tries < candidates.size(); ++tries) {
        chosen = candidates[Draw(candidates.size())];
        if (CollectibleNameOf(*chosen) != current) break;
    }
    // The draws may all have hit the current collectible though another was there. If no candidate
    // asks for another one, the last drawn stays.
    if (CollectibleNameOf(*chosen) == current) {
        for (const auto& candidate : candidates) {
            if (CollectibleNameOf(*candidate) == current) continue;
            chosen = candidate;
            break;
        }
    }
    m_collectibleQuest = chosen;
    m_collectibleQuest->SetActive(true);
}

void QuestManager::SetQuestsActive(bool active)
{
    if (MissionSolver::s_pInstance) {
        for (int index = 0; index < 3; ++index) {
            for (const auto& mission : SolverMissions(index, true)) {
                const int type = mission->GetType();
                // Collectible quests are not touched: the current one keeps its active flag, and
                // the next UpdateDailyQuests finds it by that flag.
                if (type == Mission::TYPE_QUEST || type == Mission::TYPE_DAILY_QUEST) mission->SetActive(active);
            }
        }
    }
    if (active) return;
    m_quests.clear();
    m_dailyQuests.clear();
    m_collectibleQuest = nullptr;
    m_initialised = false;
}

Zelk::SmartPtr<Mission> QuestManager::GetCompleteAllDailyMission() const
{
    MissionSolver* solver = MissionSolver::s_pInstance;
    return solver ? solver->FindMission(COMPLETE_ALL_DAILY) : nullptr;
}

const Rank& QuestManager::GetPlayerRank() const
{
    static const Rank NONE(-1);
    const size_t count = m_ranks.GetRankCount();
    if (count == 0) return NONE;
    const int rank = PlayerRank();
    if (rank < 0 || static_cast<size_t>(rank) >= count) return m_ranks.GetRank(count - 1);
    return m_ranks.GetRank(static_cast<size_t>(rank));
}

const Zelk::NarrowString& QuestManager::GetRankName(int index) const
{
    static const Zelk::NarrowString NONE;
    const size_t count = m_ranks.GetRankCount();
    if (count == 0) return NONE;
    if (index < 0 || static_cast<size_t>(index) >= count) return m_ranks.GetRank(count - 1).GetName();
    return m_ranks.GetRank(static_cast<size_t>(index)).GetName();
}

Zelk::WideString QuestManager::GetTimeToNextDailyQuests() const
{
    // A deadline already passed gives a negative number, which would turn into a huge unsigned
    // one, so it shows as 0.
    const int64_t left = m_nextDailyTime - Zelk::GameClock::Now();
    return TimeUtils::FormatDuration(left > 0 ? static_cast<uint32_t>(left) : 0);
}

Zelk::WideString QuestManager::GetCollectibleQuestItemName(const Zelk::SmartPtr<Mission>& quest) const
{
    return quest ? CollectibleNameOf(*quest) : Zelk::WideString();
}

bool QuestManager::OnGameEvent(const Io::GameEvent& event)
{
    switch (event.type) {
    case Io::GameEvent::MISSION_COMPLETED: {
        MissionSolver* solver = MissionSolver::s_pInstance;
        const Mission* mission = solver ? solver->FindMission(event.text) : nullptr;
        if (mission && mission->GetId() == COMPLETE_ALL_DAILY) {
            ZelkExt::Playhaven::GetInstance()->ShowContent("daily_quest_done");
            Io::AnalyticsManager::LogEvent("daily_quests_completed");
        }
        SaveMissions();
        return true;
    }
    case Io::GameEvent::PLAY_COVERED:
    case Io::GameEvent::LEVEL_ENDED:
        SaveMissions();
        return true;
    case Io::GameEvent::ACHIEVEMENTS_LOADED:
        // Reports from 1 up to the present rank, so rank 3 sends 1, 2 and 3; this makes up for
        // ranks reached while ReportRank found no service. Rank 0 sends nothing.
        if (Services::LogicLinks().Customer())
            for (int n = 1; n <= PlayerRank(); ++n) ReportRank(n);
        return true;
    default:
        return false;
    }
}

} // namespace Logic
} // namespace Skirmer

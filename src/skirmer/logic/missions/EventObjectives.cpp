/*
 * Turns game events into objective progress. The handlers filter by event type and, where the kind
 * needs it, by the text or value the event carries; they return true when they made use of the
 * event and pass the progress to the inherited AddProgress. Type names from the XML are turned
 * into numbers at load time through small tables, so that handling an event takes a plain
 * comparison. Some kinds also decide whether they can be offered, from the state of boss fights,
 * levels and perks.
 */
#include "skirmer/logic/missions/EventObjectives.h"

#include "skirmer/common/Services.h"
#include "skirmer/common/StatsConstants.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/logic/missions/MissionLinks.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "zelk/base/Xml.h"

namespace Skirmer {
namespace Logic {
namespace Missions {
namespace Objectives {

namespace {

// Event values that carry kinds, tiers and categories are compared whole.
int Whole(float value) { return static_cast<int>(value); }

// An unknown name gives NO_MATCH instead of a failure, so the objective still loads but its number
// differs from every entry of the table.
int LookUp(const std::map<std::string, int>& table, const std::string& name)
{
    std::map<std::string, int>::const_iterator it = table.find(name);
    return it == table.end() ? NO_MATCH : it->second;
}

const int REWARD_CATEGORY = 2;
const int BOSS_ADVENTURE = 2;

} // namespace

bool KillEnemy::LoadFromXml(Zelk::XmlIterator& element)
{
    bool ok = QuestObjective::LoadFromXml(element);
    if (element.IsValid()) element.ReadIntAttribute("tier", m_tier);
    return ok;
}

bool KillEnemy::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::ENEMY_KILLED) return false;
    if (!m_type.empty() && event.text != m_type) return false;
    // The event counts tiers from 0 and the file from 1: an event value of 1.0 matches tier 2.
    // Tier 0 skips the test.
    if (m_tier != 0 && m_tier != Whole(event.value) + 1) return false;
    AddProgress(1.0f);
    return true;
}

bool CollectItem::LoadFromXml(Zelk::XmlIterator& element)
{
    if (!QuestObjective::LoadFromXml(element)) return false;
    // A type outside these four leaves a new objective at NO_MATCH, which is none of the pickup
    // events.
    if (m_type == StatsConstants::ID_PICKUP_XP) m_eventType = Io::GameEvent::EXPERIENCE_PICKED;
    else if (m_type == StatsConstants::ID_PICKUP_COIN) m_eventType = Io::GameEvent::COINS_PICKED;
    else if (m_type == StatsConstants::ID_PICKUP_GEM) m_eventType = Io::GameEvent::GEMS_PICKED;
    else if (m_type == StatsConstants::ID_PICKUP_ENERGY) m_eventType = Io::GameEvent::HUD_COUNTER;
    return true;
}

bool CollectItem::OnEvent(const Io::GameEvent& event)
{
    if (event.type != m_eventType) return false;
    // The event's value is the amount, so one event worth 5 moves the progress by 5, not by 1.
    AddProgress(event.value);
    return true;
}

BuyItem::BuyItem() : QuestObjective("BuyItem")
{
    // The keys are matched letter for letter against the type in the XML, "Brestplate" included,
    // so respelling one here breaks the files that use it.
    m_categories = {{"Weapon", 0}, {"Helmet", 1}, {"Brestplate", 2}, {"Boots", 3}, {"Potion", 4}};
}

bool BuyItem::LoadFromXml(Zelk::XmlIterator& element)
{
    if (!QuestObjective::LoadFromXml(element)) return false;
    m_itemCategory = LookUp(m_categories, m_type);
    // Cleared first so that no id from an earlier load remains; an empty id accepts any item of
    // the category.
    m_item.clear();
    element.ReadStringAttribute("item", m_item);
    return true;
}

bool BuyItem::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::ITEM_BOUGHT || Whole(event.value) != m_itemCategory) return false;
    if (!m_item.empty() && event.text != m_item) return false;
    AddProgress(1.0f);
    return true;
}

CompleteAdventure::CompleteAdventure() : QuestObjective("CompleteAdventure")
{
    m_adventures = {{"Random", 0}, {"Daily", 1}, {"Boss", BOSS_ADVENTURE}};
}

bool CompleteAdventure::LoadFromXml(Zelk::XmlIterator& element)
{
    if (!QuestObjective::LoadFromXml(element)) return false;
    // An empty and an unknown type both end as NO_MATCH. OnEvent tells them apart by m_type: the
    // empty one skips the comparison and counts any adventure, the unknown one has to pass it.
    m_adventureKind = m_type.empty() ? NO_MATCH : LookUp(m_adventures, m_type);
    return true;
}

bool CompleteAdventure::IsAvailable() const
{
    if (m_adventureKind != BOSS_ADVENTURE) return true;
    int bossIndex = 0;
    int bossLevel = 0;
    if (Io::ProgressManager* progress = Io::ProgressManager::Instance())
        progress->GetBossFight(&bossIndex, &bossLevel, false);
    // The creature script's level cap; none (0) before the script exists.
    EntityParamsDb* script = EntityParamsDb::s_pInstance;
    // With a cap of 30, boss level 30 is offered and 31 is not. Without a progress manager the
    // boss level stays 0, which passes even when there is no script.
    return (script ? script->GetMaxPlayerLevel() : 0) >= bossLevel;
}

bool CompleteAdventure::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::ADVENTURE_COMPLETED) return false;
    if (!m_type.empty() && Whole(event.value) != m_adventureKind) return false;
    AddProgress(1.0f);
    return true;
}

CitizenVisit::CitizenVisit() : QuestObjective("CitizenVisit")
{
    m_citizens = {{"Captain", 0}, {"Herbalist", 1}, {"Smith", 2}, {"Troll", 3}, {"Trainer", 4}, {"OldHag", 5}};
}

bool CitizenVisit::LoadFromXml(Zelk::XmlIterator& element)
{
    if (!QuestObjective::LoadFromXml(element)) return false;
    m_citizenKind = LookUp(m_citizens, m_type);
    return true;
}

bool CitizenVisit::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::CITIZEN_VISITED || Whole(event.value) != m_citizenKind) return false;
    AddProgress(1.0f);
    return true;
}

bool Interact::OnEvent(const Io::GameEvent& event)
{
    // Unlike in KillEnemy, an empty type is no wildcard here: the event's text has to equal it.
    if (event.type != Io::GameEvent::INTERACTION || event.text != m_type) return false;
    AddProgress(1.0f);
    return true;
}

bool PlayerRevive::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::PLAYER_REVIVED) return false;
    AddProgress(1.0f);
    return true;
}

// Works in two states. Unarmed, it waits for a level load and ignores the rest. Armed, a level end
// counts one and a hit sends it back to waiting, so nothing counts after a hit until the next
// load. A level end leaves it armed, and a load in that state changes nothing.
bool StageNoHit::OnEvent(const Io::GameEvent& event)
{
    if (!m_armed) {
        if (event.type != Io::GameEvent::LOAD_LEVEL) return false;
        m_armed = true;
        return true;
    }
    if (event.type == Io::GameEvent::LEVEL_ENDED) {
        AddProgress(1.0f);
        return true;
    }
    if (event.type == Io::GameEvent::PLAYER_HIT) {
        m_armed = false;
        return true;
    }
    return false;
}

bool RewardHit::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::REWARD_HIT || event.text != m_type) return false;
    AddProgress(1.0f);
    return true;
}

bool HitAllRewards::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::REWARD_HIT || event.text != m_type) return false;
    // Without this test a level that has no such reward could pass the next one, as its current
    // count is 0 as well.
    if (LevelStats::TotalOfLevel(REWARD_CATEGORY, m_type) < 1) return false;
    // This relies on the level's count being lowered before the event is handled. With 3 rewards
    // the first two hits then see 2 and 1 and are passed over, and the third sees 0 and counts.
    if (LevelStats::CurrentOfLevel(REWARD_CATEGORY, m_type) != 0) return false;
    AddProgress(1.0f);
    return true;
}

bool ComboX::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::COMBO_HIT) return false;
    float combo = static_cast<float>(Whole(event.value));
    // Progress holds the best combo, so only the excess over it is added: at progress 4 a combo of
    // 7 adds 3, and a later one of 5 adds nothing. Adding whole combos would sum them up instead.
    if (combo <= m_progress) return false;
    AddProgress(combo - m_progress);
    return true;
}

bool GainLevel::IsAvailable() const
{
    return !Skirmer::Services::MissionLinks().BossFightAvailable();
}

bool GainLevel::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::PLAYER_LEVEL_UP) return false;
    AddProgress(1.0f);
    return true;
}

bool SplashBugs::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::BUG_SPLASHED) return false;
    AddProgress(1.0f);
    return true;
}

bool GetPerks::IsAvailable() const
{
    return CharacterDatabase::Instance()->CountPerks() > Skirmer::Services::MissionLinks().OwnedPerks();
}

bool GetPerks::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::PERK_BOUGHT) return false;
    AddProgress(1.0f);
    return true;
}

bool CompleteDailyQuest::OnEvent(const Io::GameEvent& event)
{
    if (event.type != Io::GameEvent::MISSION_COMPLETED) return false;
    // The event names the finished mission by id only, so its kind has to be looked up. An id that
    // is not found counts nothing.
    Mission* mission = MissionSolver::Instance()->FindMission(event.text);
    if (!mission || mission->GetType() != Mission::TYPE_DAILY_QUEST) return false;
    AddProgress(1.0f);
    return true;
}

} // namespace Objectives
} // namespace Missions
} // namespace Logic
} // namespace Skirmer

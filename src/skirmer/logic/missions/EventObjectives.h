#pragma once
// The objective kinds that count game events: kills, pickups, purchases,
// adventures, visits, revivals, levels without a hit, broken rewards,
// combos, level-ups, splashed bugs, perks and finished daily quests. Each is
// created by the objective factory under its class name.
#include <climits>
#include <map>

#include "skirmer/logic/missions/QuestObjective.h"

namespace Skirmer {
namespace Logic {
namespace Missions {
namespace Objectives {

// Value that matches no event: the parameter of a type outside a kind's table.
const int NO_MATCH = INT_MIN;

// Enemies killed (event 26); "tier" 1 to 3 names a tier, 0 any.
class KillEnemy : public QuestObjective {
public:
    KillEnemy() : QuestObjective("KillEnemy") {}
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    bool OnEvent(const Io::GameEvent& event) override;

private:
    int m_tier = 0;
};

// Pickups of one kind collected (events 20 to 23), counted by amount.
class CollectItem : public QuestObjective {
public:
    CollectItem() : QuestObjective("CollectItem") {}
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    bool OnEvent(const Io::GameEvent& event) override;

private:
    int m_eventType = NO_MATCH;
};

// Items of a store category bought (event 41), optionally one item id.
class BuyItem : public QuestObjective {
public:
    BuyItem();
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    bool OnEvent(const Io::GameEvent& event) override;

private:
    int m_itemCategory = NO_MATCH;
    std::map<std::string, int> m_categories;
    Zelk::NarrowString m_item;
};

// World-map adventures completed (event 42); no type means any.
class CompleteAdventure : public QuestObjective {
public:
    CompleteAdventure();
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    // A boss adventure is offered only while the saved boss level does not
    // exceed the highest player level.
    bool IsAvailable() const override;
    bool OnEvent(const Io::GameEvent& event) override;

private:
    std::map<std::string, int> m_adventures;
    int m_adventureKind = NO_MATCH;
};

// A citizen visited (event 33).
class CitizenVisit : public QuestObjective {
public:
    CitizenVisit();
    bool LoadFromXml(Zelk::XmlIterator& element) override;
    bool OnEvent(const Io::GameEvent& event) override;

private:
    std::map<std::string, int> m_citizens;
    int m_citizenKind = NO_MATCH;
};

// Interactions named by type (event 36).
class Interact : public QuestObjective {
public:
    Interact() : QuestObjective("Interact") {}
    bool OnEvent(const Io::GameEvent& event) override;
};

// Revivals (event 18).
class PlayerRevive : public QuestObjective {
public:
    PlayerRevive() : QuestObjective("PlayerRevive") {}
    bool OnEvent(const Io::GameEvent& event) override;
};

// Levels ended without a hit since they were loaded (events 0, 15, 3).
class StageNoHit : public QuestObjective {
public:
    StageNoHit() : QuestObjective("StageNoHit") {}
    bool OnEvent(const Io::GameEvent& event) override;

private:
    bool m_armed = false;
};

// Reward entities of one statistics id broken (event 31).
class RewardHit : public QuestObjective {
public:
    RewardHit() : QuestObjective("RewardHit") {}
    bool OnEvent(const Io::GameEvent& event) override;
};

// The last reward entity of one id in the level broken (event 31).
class HitAllRewards : public QuestObjective {
public:
    HitAllRewards() : QuestObjective("HitAllRewards") {}
    bool OnEvent(const Io::GameEvent& event) override;
};

// The longest combo (event 29), progress following its length.
class ComboX : public QuestObjective {
public:
    ComboX() : QuestObjective("ComboX") {}
    bool OnEvent(const Io::GameEvent& event) override;
};

// Levels gained (event 19); not offered while a boss fight stands in the way.
class GainLevel : public QuestObjective {
public:
    GainLevel() : QuestObjective("GainLevel") {}
    bool IsAvailable() const override;
    bool OnEvent(const Io::GameEvent& event) override;
};

// Bugs splashed (event 27).
class SplashBugs : public QuestObjective {
public:
    SplashBugs() : QuestObjective("SplashBugs") {}
    bool OnEvent(const Io::GameEvent& event) override;
};

// Perks bought (event 28); offered while a perk is left to buy.
class GetPerks : public QuestObjective {
public:
    GetPerks() : QuestObjective("GetPerks") {}
    bool IsAvailable() const override;
    bool OnEvent(const Io::GameEvent& event) override;
};

// Daily quests finished (event 38 naming a daily quest).
class CompleteDailyQuest : public QuestObjective {
public:
    CompleteDailyQuest() : QuestObjective("CompleteDailyQuest") {}
    bool OnEvent(const Io::GameEvent& event) override;
};

} // namespace Objectives
} // namespace Missions
} // namespace Logic
} // namespace Skirmer

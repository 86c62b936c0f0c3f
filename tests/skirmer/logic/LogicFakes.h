#pragma once
// Stand-ins for what the store, quest and potion logic reaches through its
// services: a world that records what potions do to it, a play screen, and a
// player with owned sets and equipment. LogicHookScope installs them as the
// logic's services, with the game's clock fixed, and puts the previous ones
// back. LoggedEvents records the analytics events the logic sends.
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "skirmer/common/Services.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/logic/Armor.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/Weapon.h"
#include "support/GameClockScope.h"
#include "zelk_ext/network/Analytics.h"

namespace LogicTest {

struct FakeWorld : Skirmer::Logic::PotionTargets {
    bool hasPlayer = true;
    float life = 100.0f;
    float maxLife = 100.0f;
    float speedBonus = 0.0f;
    bool lifeBars = false;
    std::map<std::string, float> bonuses; // "Xp/XpPotionBonus" -> value

    bool GetPlayerLife(float& l, float& m) const override
    {
        l = life;
        m = maxLife;
        return hasPlayer;
    }
    void SetPlayerLife(float l) override { life = l; }
    bool SetPlayerSpeedBonus(float bonus) override
    {
        if (hasPlayer) speedBonus = bonus;
        return hasPlayer;
    }
    void SetDropBonus(const char* pickup, float value, const char* name) override
    {
        bonuses[std::string(pickup) + "/" + name] = value;
    }
    void SetMonsterLifeBars(bool on) override { lifeBars = on; }
};

struct FakeScreen : Skirmer::Logic::PotionScreen {
    int buttonShown = -1; // -1 untouched, else the last visibility
    int animations = 0;
    std::map<int, bool> indicators;
    void SetPotionButtonVisible(bool visible) override { buttonShown = visible ? 1 : 0; }
    void StartPotionAnimation() override { ++animations; }
    void SetIndicatorEnabled(int index, bool enabled) override { indicators[index] = enabled; }
};

struct FakeCustomer : Skirmer::Logic::StoreCustomer {
    std::map<int, std::set<std::string>> owned;
    std::map<int, std::string> equipped;
    int equipmentSaves = 0;
    int playerSaves = 0;

    bool Owns(int category, const Zelk::NarrowString& id) const override
    {
        auto set = owned.find(category);
        return set != owned.end() && set->second.count(id);
    }
    void AddOwnedItem(int category, const Zelk::NarrowString& id) override { owned[category].insert(id); }
    Zelk::NarrowString GetEquippedId(int category) const override
    {
        auto found = equipped.find(category);
        return found == equipped.end() ? Zelk::NarrowString() : Zelk::NarrowString(found->second);
    }
    void EquipWeapon(const Skirmer::Logic::Weapon& weapon) override { equipped[0] = weapon.GetId(); }
    void EquipArmor(int slot, const Skirmer::Logic::Armor& armor) override { equipped[slot + 1] = armor.GetId(); }
    void SaveEquipment() override { ++equipmentSaves; }
    void SavePlayer() override { ++playerSaves; }
};

// The names of the analytics events sent while it lives, in order: it is
// the analytics manager's service until then.
class LoggedEvents : public DummyAnalytics {
public:
    LoggedEvents() { Skirmer::Io::AnalyticsManager::SetService(this); }
    ~LoggedEvents() override { Skirmer::Io::AnalyticsManager::SetService(nullptr); }
    void LogEvent(const char* name) override { names.push_back(name); }
    void LogEvent(const char* name, const char*, const char*) override { names.push_back(name); }
    void LogEvent(const char* name, const Parameters&) override { names.push_back(name); }
    std::vector<std::string> names;
};

// The world and customer of one test, with the game's clock fixed at
// 1800000000 s.
class LogicHookScope : public Skirmer::Logic::LogicLinks {
public:
    static inline FakeCustomer* s_customer = nullptr;

    LogicHookScope()
    {
        s_customer = &customer;
    }
    LogicHookScope(const LogicHookScope&) = delete;
    LogicHookScope& operator=(const LogicHookScope&) = delete;

    Skirmer::Logic::StoreCustomer* Customer() override { return s_customer; }
    Skirmer::Logic::PotionTargets& Potions() override { return world; }
    float PlayerLevel() override { return level ? level() : 0.0f; }
    bool PerkValue(int kind, unsigned int index, float& value) override
    {
        return perkValue && perkValue(kind, index, value);
    }

    TestSupport::GameClockScope clock{1800000000};
    FakeWorld world;
    FakeCustomer customer;
    // The player's level and perks; null: level 0, no perks.
    float (*level)() = nullptr;
    bool (*perkValue)(int kind, unsigned int index, float& value) = nullptr;

private:
    Skirmer::Services::Scope<Skirmer::Logic::LogicLinks> m_scope{*this};
};

} // namespace LogicTest

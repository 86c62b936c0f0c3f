#pragma once
// The heads-up display's services as a test sets them: calls to the log,
// the store and the offer wall are written down in order; the daily
// countdown, its done mark, the indicators' monsters and the level table
// answer what the test put in.
#include <string>
#include <vector>

#include "skirmer/common/Services.h"
#include "skirmer/ui/game/HudLinks.h"

namespace UiTest {

struct FakeHudLinks : Skirmer::Ui::HudLinks {
    std::vector<std::string> calls;
    std::string countdown;
    bool dailyDone = false;
    std::vector<Skirmer::World::Entity*> monsters;
    float requirementPerLevel = 0.0f; // a level needs this many times its number
    int maxLevel = INT_MAX;

    void LogEvent(const std::string& name, const std::string& key, const std::string& value) override
    {
        calls.push_back("log " + name + (key.empty() ? "" : " " + key + "=" + value));
    }
    void PrepareStore(int kind, bool visit, int packCurrency) override
    {
        calls.push_back("store " + std::to_string(kind) + (visit ? " visit" : "") +
                        (packCurrency >= 0 ? " packs " + std::to_string(packCurrency) : ""));
    }
    void ShowOfferWall() override { calls.push_back("offers"); }
    std::string TimeToNextDailyQuests() override { return countdown; }
    bool AllDailyQuestsDone() override { return dailyDone; }
    const std::vector<Skirmer::World::Entity*>& CommonMonsters() override { return monsters; }
    float LevelUpRequirement(int level) override { return requirementPerLevel * static_cast<float>(level); }
    int MaxPlayerLevel() override { return maxLevel; }
};

// A fake installed for as long as the holder lives.
struct ScopedFakeHudLinks {
    FakeHudLinks links;
    Skirmer::Services::Scope<Skirmer::Ui::HudLinks> scope{links};
};

} // namespace UiTest

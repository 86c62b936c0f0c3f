#include "skirmer/logic/LogicHooks.h"

#include "zelk/application/doruvori/DoruvoriTime.h"

namespace Skirmer {
namespace Logic {

namespace {
StoreCustomer* NoCustomer() { return nullptr; }
QuestMissionSource* NoMissions() { return nullptr; }

class NoWorld : public PotionTargets {
public:
    bool GetPlayerLife(float&, float&) const override { return false; }
    void SetPlayerLife(float) override {}
    bool SetPlayerSpeedBonus(float) override { return false; }
    void SetDropBonus(const char*, float, const char*) override {}
    void SetMonsterLifeBars(bool) override {}
};
NoWorld s_noWorld;

void NoAnalytics(const char*, const char*, const std::string&) {}
// Adverts stay on until the monetization manager says otherwise.
bool AdsOn() { return true; }
void NoDisableAds() {}
void NoAchievement(int, int) {}
float UnitMultiplier() { return 1.0f; }
int64_t WallClock() { return Zelk::GetTime(); }
} // namespace

StoreCustomer* (*LogicHooks::s_customer)() = &NoCustomer;
QuestMissionSource* (*LogicHooks::s_missions)() = &NoMissions;
PotionTargets* LogicHooks::s_potionTargets = &s_noWorld;
void (*LogicHooks::s_analytics)(const char*, const char*, const std::string&) = &NoAnalytics;
bool (*LogicHooks::s_adsEnabled)() = &AdsOn;
void (*LogicHooks::s_disableAds)() = &NoDisableAds;
void (*LogicHooks::s_reportAchievement)(int, int) = &NoAchievement;
float (*LogicHooks::s_dailyMultiplier)() = &UnitMultiplier;
int64_t (*LogicHooks::s_clock)() = &WallClock;

void LogicHooks::Reset()
{
    s_customer = &NoCustomer;
    s_missions = &NoMissions;
    s_potionTargets = &s_noWorld;
    s_analytics = &NoAnalytics;
    s_adsEnabled = &AdsOn;
    s_disableAds = &NoDisableAds;
    s_reportAchievement = &NoAchievement;
    s_dailyMultiplier = &UnitMultiplier;
    s_clock = &WallClock;
}

} // namespace Logic
} // namespace Skirmer

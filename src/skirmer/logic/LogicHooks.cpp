#include "skirmer/logic/LogicHooks.h"

#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/GameCenterManager.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/logic/missions/QuestMissionView.h"
#include "zelk/application/GameClock.h"

namespace Skirmer {
namespace Logic {

namespace {
StoreCustomer* NoCustomer() { return nullptr; }

class NoWorld : public PotionTargets {
public:
    bool GetPlayerLife(float&, float&) const override { return false; }
    void SetPlayerLife(float) override {}
    bool SetPlayerSpeedBonus(float) override { return false; }
    void SetDropBonus(const char*, float, const char*) override {}
    void SetMonsterLifeBars(bool) override {}
};
NoWorld s_noWorld;

// Analytics, adverts and achievements go to the game's service managers when
// they exist (tests replace these hooks or run without the managers).
void LogAnalytics(const char* name, const char* key, const std::string& value)
{
    if (key) Io::AnalyticsManager::LogEvent(name, key, value.c_str());
    else Io::AnalyticsManager::LogEvent(name);
}
bool AdsOn()
{
    Io::MonetizationManager* monetization = Io::MonetizationManager::Instance();
    return !monetization || monetization->AdsEnabled();
}
void DisableAds()
{
    if (Io::MonetizationManager* monetization = Io::MonetizationManager::Instance()) monetization->DisableAds(false);
}
void ReportAchievement(int group, int number)
{
    if (Io::GameCenterManager* gameCenter = Io::GameCenterManager::Instance()) gameCenter->ReportAchievement(group, number);
}
float UnitMultiplier() { return 1.0f; }
int64_t WallClock() { return Zelk::GameClock::Now(); }
} // namespace

StoreCustomer* (*LogicHooks::s_customer)() = &NoCustomer;
QuestMissionSource* (*LogicHooks::s_missions)() = &SolverQuestSource::Current;
PotionTargets* LogicHooks::s_potionTargets = &s_noWorld;
void (*LogicHooks::s_analytics)(const char*, const char*, const std::string&) = &LogAnalytics;
bool (*LogicHooks::s_adsEnabled)() = &AdsOn;
void (*LogicHooks::s_disableAds)() = &DisableAds;
void (*LogicHooks::s_reportAchievement)(int, int) = &ReportAchievement;
float (*LogicHooks::s_dailyMultiplier)() = &UnitMultiplier;
int64_t (*LogicHooks::s_clock)() = &WallClock;

void LogicHooks::Reset()
{
    s_customer = &NoCustomer;
    s_missions = &SolverQuestSource::Current;
    s_potionTargets = &s_noWorld;
    s_analytics = &LogAnalytics;
    s_adsEnabled = &AdsOn;
    s_disableAds = &DisableAds;
    s_reportAchievement = &ReportAchievement;
    s_dailyMultiplier = &UnitMultiplier;
    s_clock = &WallClock;
}

} // namespace Logic
} // namespace Skirmer

#include "skirmer/logic/LogicHooks.h"

#include "skirmer/common/Services.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/GameCenterManager.h"
#include "skirmer/io/MonetizationManager.h"
#include "zelk/application/GameClock.h"

namespace Skirmer {
namespace Logic {

namespace {
class NoWorld : public PotionTargets {
public:
    bool GetPlayerLife(float&, float&) const override { return false; }
    void SetPlayerLife(float) override {}
    bool SetPlayerSpeedBonus(float) override { return false; }
    void SetDropBonus(const char*, float, const char*) override {}
    void SetMonsterLifeBars(bool) override {}
};
} // namespace

PotionTargets& LogicLinks::Potions()
{
    static NoWorld none;
    return none;
}

// Analytics, adverts and achievements go to the game's service managers when
// they exist.
void LogicLinks::LogEvent(const char* name, const char* key, const std::string& value)
{
    if (key) Io::AnalyticsManager::LogEvent(name, key, value.c_str());
    else Io::AnalyticsManager::LogEvent(name);
}

bool LogicLinks::AdsEnabled()
{
    Io::MonetizationManager* monetization = Io::MonetizationManager::Instance();
    return !monetization || monetization->AdsEnabled();
}

void LogicLinks::DisableAds()
{
    if (Io::MonetizationManager* monetization = Io::MonetizationManager::Instance()) monetization->DisableAds(false);
}

void LogicLinks::ReportAchievement(int group, int number)
{
    if (Io::GameCenterManager* gameCenter = Io::GameCenterManager::Instance()) gameCenter->ReportAchievement(group, number);
}

int64_t LogicLinks::Now() { return Zelk::GameClock::Now(); }

} // namespace Logic

// The interface's own answers, for Services.
template <>
Logic::LogicLinks& Services::Absent<Logic::LogicLinks>()
{
    static Logic::LogicLinks none;
    return none;
}

} // namespace Skirmer

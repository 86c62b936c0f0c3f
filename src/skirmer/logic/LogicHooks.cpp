/*
 * Supplies the answers given while no game implementation is installed: one shared target that
 * reports no player and ignores changes, and one shared default LogicLinks that hands it out.
 */
#include "skirmer/logic/LogicHooks.h"

#include "skirmer/common/Services.h"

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
    // Made on the first call and kept, so the returned reference outlives the call.
    static NoWorld none;
    return none;
}

} // namespace Logic

// The interface's own answers, for Services.
template <>
Logic::LogicLinks& Services::Absent<Logic::LogicLinks>()
{
    static Logic::LogicLinks none;
    return none;
}

} // namespace Skirmer

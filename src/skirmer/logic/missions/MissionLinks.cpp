#include "skirmer/logic/missions/MissionLinks.h"

#include "skirmer/common/Services.h"
#include "skirmer/logic/LogicHooks.h"

namespace Skirmer {
namespace Logic {
namespace Missions {

int MissionLinks::PlayerLevel()
{
    return static_cast<int>(Services::LogicLinks().PlayerLevel());
}

} // namespace Missions
} // namespace Logic

// The interface's own answers, for Services.
template <>
Logic::Missions::MissionLinks& Services::Absent<Logic::Missions::MissionLinks>()
{
    static Logic::Missions::MissionLinks none;
    return none;
}

} // namespace Skirmer

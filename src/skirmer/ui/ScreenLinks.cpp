#include "skirmer/ui/ScreenLinks.h"

#include "skirmer/common/Services.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/missions/MissionSolver.h"

namespace Skirmer {

namespace {
// The mission type of the captain's quests.
const int QUEST_TYPE = 1;
} // namespace

void ScreenLinks::CompleteQuests()
{
    if (Logic::MissionSolver* solver = Logic::MissionSolver::Instance()) solver->CompleteMissionsOfType(QUEST_TYPE);
}

void ScreenLinks::LoadCreatures()
{
    Logic::EntityParamsDb::LoadOnStartup();
}

// The interface's own answers, for Services.
template <>
Skirmer::ScreenLinks& Services::Absent<Skirmer::ScreenLinks>()
{
    static Skirmer::ScreenLinks none;
    return none;
}

} // namespace Skirmer

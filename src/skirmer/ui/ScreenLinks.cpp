#include "skirmer/ui/ScreenLinks.h"

#include "skirmer/common/FacebookProvider.h"
#include "skirmer/common/Services.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "zelk/application/GameClock.h"

namespace Skirmer {

namespace {
// The mission type of the captain's quests.
const int QUEST_TYPE = 1;
} // namespace

int ScreenLinks::MaxPlayerLevel()
{
    Logic::EntityParamsDb* db = Logic::EntityParamsDb::Instance();
    return db ? db->GetMaxPlayerLevel() : 0;
}

void ScreenLinks::CompleteQuests()
{
    if (Logic::MissionSolver* solver = Logic::MissionSolver::Instance()) solver->CompleteMissionsOfType(QUEST_TYPE);
}

::FaceBook* ScreenLinks::Social()
{
    return FacebookProvider::Get();
}

std::time_t ScreenLinks::Now()
{
    return static_cast<std::time_t>(Zelk::GameClock::Now());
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

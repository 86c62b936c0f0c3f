#include "skirmer/game_states/QuestRecords.h"

#include "skirmer/logic/missions/QuestMissionView.h"

namespace Skirmer {

namespace {

Ui::QuestRecord::Objective ObjectiveOf(const Logic::Mission::Info& info)
{
    return Ui::QuestRecord::Objective{info.GetBriefing(), info.GetSummary(), info.GetIcon()};
}

} // namespace

Ui::QuestRecord QuestRecordOf(const Logic::QuestMission& quest)
{
    Ui::QuestRecord record;
    record.name = quest.GetId();
    const Logic::QuestMissionView* view = dynamic_cast<const Logic::QuestMissionView*>(&quest);
    const Logic::Mission* mission = view ? view->GetMission() : nullptr;
    if (!mission) return record;
    for (const Logic::Mission::Objective* objective : mission->GetPending())
        record.pending.push_back(ObjectiveOf(*objective));
    for (const Logic::Mission::Objective* objective : mission->GetDone())
        record.completed.push_back(ObjectiveOf(*objective));
    for (const Logic::Mission::Award* award : mission->GetAwards())
        record.awards.push_back(Ui::QuestRecord::Award{award->GetSummary(), award->GetIcon()});
    return record;
}

} // namespace Skirmer

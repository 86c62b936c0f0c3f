/*
 * Builds a new record by value on each call, keeping pending and done objectives in separate
 * lists, each in the quest's own order. Nothing here updates a record already returned, so showing
 * later progress takes another call to QuestRecordOf.
 */
#include "skirmer/game_states/QuestRecords.h"

namespace Skirmer {

namespace {

Ui::QuestRecord::Objective ObjectiveOf(const Logic::Mission::Info& info)
{
    return Ui::QuestRecord::Objective{info.GetBriefing(), info.GetSummary(), info.GetIcon()};
}

} // namespace

Ui::QuestRecord QuestRecordOf(const Logic::Mission& quest)
{
    Ui::QuestRecord record;
    record.name = quest.GetId();
    for (const Logic::Mission::Objective* objective : quest.GetPending())
        record.pending.push_back(ObjectiveOf(*objective));
    for (const Logic::Mission::Objective* objective : quest.GetDone())
        record.completed.push_back(ObjectiveOf(*objective));
    for (const Logic::Mission::Award* award : quest.GetAwards())
        record.awards.push_back(Ui::QuestRecord::Award{award->GetSummary(), award->GetIcon()});
    return record;
}

} // namespace Skirmer

#pragma once
// What the quest panels show of a quest manager's mission: its objectives
// (pending and done) and its awards with their texts and icons.
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/ui/QuestPanel.h"

namespace Skirmer {

// An empty record (no objectives) for a quest that is not a solver mission.
Ui::QuestRecord QuestRecordOf(const Logic::QuestMission& quest);

} // namespace Skirmer

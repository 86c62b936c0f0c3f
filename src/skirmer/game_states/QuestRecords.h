#pragma once
// What the quest panels show of a quest manager's mission: its objectives
// (pending and done) and its awards with their texts and icons.
#include "skirmer/logic/missions/Mission.h"
#include "skirmer/ui/QuestPanel.h"

namespace Skirmer {

Ui::QuestRecord QuestRecordOf(const Logic::Mission& quest);

} // namespace Skirmer

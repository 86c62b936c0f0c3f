#pragma once
// The captain's quests as the screens that list them find them: quests q_0
// to q_4 over the real mission solver, each done by one interaction named
// after it and read as the game reads its mission file, the ranks of a data
// file, and the quest manager's first set of three drawn.
#include <gtest/gtest.h>

#include <string>

#include "GameStorage.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/missions/MissionFactories.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/server/ServerSync.h"
#include "zelk/base/Xml.h"

namespace CaptainQuests {

const int COUNT = 5;

// ranksXml is the ranks file's text ("<ranks><rank>...</rank></ranks>").
inline void Load(const SkirmerTest::GameStorage& storage, const std::string& ranksXml)
{
    storage.WriteData("data/characters/player_ranks.xml", ranksXml);
    ::ServerSync::Instance()->AddTask(Skirmer::DataConstants::PLAYER_RANKS_DATA_SYNC_TASK, "save/ranks.dat",
                                      "/ranks.dat", "data/characters/player_ranks.xml");
    Skirmer::Logic::Missions::RegisterKinds();
    std::string xml = "<missions>";
    for (int i = 0; i < COUNT; ++i) {
        const std::string id = "q_" + std::to_string(i);
        xml += "<mission id='" + id + "' type='quest'><info><briefing>b</briefing></info><objectives>"
               "<objective id='Interact' type='" + id + "'><info><summary>s</summary></info></objective>"
               "</objectives></mission>";
    }
    xml += "</missions>";
    Zelk::SmartPtr<Zelk::Xml> doc(Zelk::Xml::CreateFromString(xml));
    ASSERT_TRUE(doc);
    Zelk::XmlIterator root = Zelk::XmlIterator::Root(doc.Get());
    ASSERT_TRUE(Skirmer::Logic::MissionSolver::Instance()->LoadFromXml(root));
    Skirmer::Logic::QuestManager::Instance()->UpdateDailyQuests();
}

inline void Unload()
{
    Skirmer::Logic::QuestManager::DeleteInstance();
    Skirmer::Logic::MissionSolver::DeleteInstance();
    ::ServerSync::DeleteInstance();
}

// The objectives of quests q_first to q_(first + count - 1) done, and the
// solver's pass of the next frame, which parks them for the captain.
inline void Finish(int first, int count)
{
    for (int i = first; i < first + count; ++i)
        Skirmer::Io::GameEventDispatcher::SendEvent(Skirmer::Io::GameEvent::INTERACTION, 1.0f,
                                                    "q_" + std::to_string(i));
    Skirmer::Logic::MissionSolver::Instance()->Update(0.05f);
}

} // namespace CaptainQuests

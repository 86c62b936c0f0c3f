// The captain's quests screen over fake missions: a visit with nothing
// finished runs the sequence through without a save; handing in the last
// quests of a set ticks them one by one, brings the new quests, raises the
// rank and pays its gems; the bestiary page and the way back.
#include <gtest/gtest.h>

#include "../logic/LogicFakes.h"
#include "HudFixture.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/common/Services.h"
#include "skirmer/game_states/GameStateQuests.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/server/ServerSync.h"
#include "skirmer/ui/PanelSwitch.h"
#include "skirmer/ui/ScreenLinks.h"
#include "support/TestSupport.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace {

using Skirmer::GameStateQuests;
using Skirmer::Logic::QuestManager;
using Skirmer::Logic::QuestMission;
using Skirmer::Logic::QuestMissionList;
using Skirmer::Io::TouchEvent;

struct Quest : QuestMission {
    Quest(const std::string& id_, int map_) : id(id_), map(map_) {}
    const Zelk::NarrowString& GetId() const override { return id; }
    int GetType() const override { return QUEST; }
    bool IsActive() const override { return active; }
    void SetActive(bool on) override { active = on; }
    void Reset() override {}
    bool AreObjectivesAvailable() const override { return true; }
    void SetAwardMultiplier(float) override {}
    bool UpdateObjectives() override { return map == 0; }
    Zelk::WideString GetCollectibleName() const override { return Zelk::WideString(); }
    Zelk::NarrowString id;
    int map; // 0 in progress, 1 objectives done, 2 completed
    bool active = true;
};

struct Missions : Skirmer::Logic::QuestMissionSource {
    std::vector<Zelk::SmartPtr<Quest>> all;
    QuestMissionList GetMissions(int index, bool) override
    {
        QuestMissionList list;
        for (const auto& m : all)
            if (m->map == index) list.push_back(Zelk::SmartPtr<QuestMission>(m.Get()));
        return list;
    }
    Zelk::SmartPtr<QuestMission> FindMission(const Zelk::NarrowString& id) override
    {
        for (const auto& m : all)
            if (m->id == id) return Zelk::SmartPtr<QuestMission>(m.Get());
        return Zelk::SmartPtr<QuestMission>();
    }
    void RecheckCompletedMissions() override {}
};

// Hands in every quest whose objectives are done, as the solver does.
class HandIn : public Skirmer::ScreenLinks {
public:
    explicit HandIn(Missions& missions) : m_missions(missions) {}
    void CompleteQuests() override
    {
        for (auto& m : m_missions.all)
            if (m->map == 1) m->map = 2;
    }

private:
    Missions& m_missions;
};

class GameStateQuestsTest : public UiTest::HudFixture {
protected:
    GameStateQuestsTest() : m_machine(-1)
    {
        m_hooks.missions = &m_missions;
        new Skirmer::Io::SaveManager();
        m_storage.WriteData("data/characters/player_ranks.xml",
                            "<ranks><rank><name>R0</name></rank><rank><name>R1</name><reward-gem>5</reward-gem>"
                            "</rank></ranks>");
        ::ServerSync::Instance()->AddTask(Skirmer::DataConstants::PLAYER_RANKS_DATA_SYNC_TASK, "save/ranks.dat",
                                          "/ranks.dat", "data/characters/player_ranks.xml");
        for (int i = 0; i < 5; ++i)
            m_missions.all.push_back(Zelk::SmartPtr<Quest>(new Quest("q_" + std::to_string(i), 0)));
        QuestManager::Instance()->UpdateDailyQuests();
        for (const char* image : {"ui/buttons/button_red.png@linear", "ui/buttons/button_green.png@linear"})
            m_assets.Image(image, 120, 48);
        m_assets.Font("fonts/rgba/font_outline.xml@linear");
    }
    ~GameStateQuestsTest() override
    {
        m_screen.OnExit(nullptr, m_machine, 1);
        QuestManager::DeleteInstance();
        ::ServerSync::DeleteInstance();
        Skirmer::Io::SaveManager::DeleteInstance();
    }

    // Updates of 50 ms until the sequence is done; the phases passed, in order.
    std::vector<int> RunSequence(std::vector<size_t>* finishedLeft = nullptr)
    {
        std::vector<int> phases{m_screen.GetPhase()};
        for (int i = 0; i < 200 && m_screen.GetPhase() != GameStateQuests::PHASE_DONE; ++i) {
            m_screen.Update(nullptr, m_machine, 50);
            if (phases.back() != m_screen.GetPhase()) phases.push_back(m_screen.GetPhase());
            if (finishedLeft && (finishedLeft->empty() || finishedLeft->back() != m_screen.GetFinishedLeft()))
                finishedLeft->push_back(m_screen.GetFinishedLeft());
        }
        return phases;
    }

    Skirmer::GameStateMachine m_machine;
    LogicTest::LogicHookScope m_hooks;
    Missions m_missions;
    HandIn m_handIn{m_missions};
    Skirmer::Services::Scope<Skirmer::ScreenLinks> m_handInScope{m_handIn};
    GameStateQuests m_screen;
};

TEST_F(GameStateQuestsTest, AVisitWithNothingFinishedRunsThroughWithoutSaving)
{
    const std::string missions = m_storage.SavePath("missions.xml");
    std::remove(missions.c_str()); // the daily draw of the set-up saved them
    m_screen.OnEnter(nullptr, m_machine, 1);
    EXPECT_EQ(m_screen.GetPhase(), GameStateQuests::PHASE_HAND_IN);
    EXPECT_EQ(m_screen.GetNewQuestCount(), 0);
    EXPECT_EQ(m_screen.GetRankReward(), 0);
    EXPECT_EQ(RunSequence(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(TestSupport::ReadFileText(missions), "") << "nothing handed in, nothing saved";
}

TEST_F(GameStateQuestsTest, HandingInTheLastQuestsOfASetTicksThemAndRaisesTheRank)
{
    for (int i = 0; i < 3; ++i) m_missions.all[static_cast<size_t>(i)]->map = 1;
    Zelk::g_registry->SetFloat("/progress/inventory/collectible/3", 2.0f);
    m_screen.OnEnter(nullptr, m_machine, 1);
    EXPECT_EQ(m_screen.GetFinishedLeft(), 3u);
    EXPECT_EQ(m_missions.all[0]->map, 2) << "handed in on entry";
    EXPECT_EQ(m_screen.GetNewQuestCount(), 2) << "q_3 and q_4 come next";
    EXPECT_EQ(m_screen.GetRankReward(), 5);
    EXPECT_TRUE(m_screen.GetNewRankName()->IsVisible());
    EXPECT_NE(TestSupport::ReadFileText(m_storage.SavePath("missions.xml")), "");

    std::vector<size_t> left;
    EXPECT_EQ(RunSequence(&left), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(left, (std::vector<size_t>{3, 2, 1, 0})) << "one tick at a time";
    EXPECT_FLOAT_EQ(Zelk::g_registry->GetFloatValue("/progress/inventory/collectible/3"), 7.0f)
        << "the rank's gems are paid";
    EXPECT_FALSE(m_screen.GetRewardRow()->IsVisible()) << "the flash is over";
}

TEST_F(GameStateQuestsTest, TheBestiaryPageAndBackToTheQuests)
{
    m_screen.OnEnter(nullptr, m_machine, 1);
    EXPECT_EQ(m_screen.GetBestiaryEntries().size(), 25u);
    ASSERT_EQ(m_screen.GetPanelSwitch()->GetCurrentPanel(), m_screen.GetQuestsPage());
    m_screen.OnEvent(At(TouchEvent::DOWN, m_screen.GetBestiaryButton()));
    m_screen.OnEvent(At(TouchEvent::UP, m_screen.GetBestiaryButton()));
    EXPECT_EQ(m_screen.GetPanelSwitch()->GetCurrentPanel(), m_screen.GetBestiaryPage());
    m_screen.OnExit(nullptr, m_machine, 1);

    m_screen.OnEnter(nullptr, m_machine, 1);
    EXPECT_EQ(m_screen.GetPanelSwitch()->GetCurrentPanel(), m_screen.GetQuestsPage()) << "every visit opens the log";
    m_log->events.clear();
    m_screen.OnBackKey();
    EXPECT_EQ(m_log->events, std::vector<std::string>{"8:1"});
}

} // namespace

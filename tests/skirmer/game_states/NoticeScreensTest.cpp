// The message box, the new character and new perks notices, the daily
// quests screen on the fixed game clock and the collectibles screen, over
// missions the solver reads from XML text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "NoticeFixture.h"
#include "WidgetTree.h"
#include "store_states/PopupTree.h"
#include "skirmer/common/TimeUtils.h"
#include "skirmer/game_states/notice_states/GameStateCollectibles.h"
#include "skirmer/game_states/notice_states/GameStateDailyQuests.h"
#include "skirmer/game_states/notice_states/GameStateMessageBox.h"
#include "skirmer/game_states/notice_states/GameStateNewNPCAvailable.h"
#include "skirmer/game_states/notice_states/GameStateNewPerks.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/CollectibleManager.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/missions/MissionFactories.h"
#include "skirmer/logic/missions/MissionLinks.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/server/ServerSync.h"
#include "skirmer/ui/QuestPanel.h"
#include "zelk/base/Registry.h"
#include "zelk/base/Xml.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/uix/UIXScrolledComponent.h"
#include "zelk_ext/uix/UIXTextArea.h"

using namespace Skirmer;
using NoticeTest::NoticeFixture;

namespace {

// ---------------------------------------------------------------- message box

class MessageBoxTest : public NoticeFixture {
protected:
    MessageBoxTest() : m_box(new GameStateMessageBox()) { m_machine.Register(GameStateMessageBox::SCREEN_ID, m_box); }
    GameStateMessageBox* m_box;
};

TEST_F(MessageBoxTest, EachShowingUsesTheLastTextsAndTextsSetOnScreenShowAtOnce)
{
    // The texts are set before the screen has been shown once; the frame after the push puts them
    // into the popup, so the widgets are looked up only then.
    m_box->SetText(U"", U"First message");
    m_machine.RequestPush(GameStateMessageBox::SCREEN_ID);
    Frame();
    ZelkExt::UILabel* title = StoreTest::PopupTitle(*m_box);
    ZelkExt::UIXTextArea* message = StoreTest::PopupMessage(*m_box);
    ASSERT_NE(title, nullptr);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(title->GetText(), Zelk::WideString(U"")) << "an empty title leaves an empty line";
    EXPECT_EQ(message->GetText(), Zelk::WideString(U"First message"));

    // No frame runs between this call and the checks: the labels found above must change within
    // SetText itself.
    m_box->SetText(U"Boss", U"Level too low");
    EXPECT_EQ(title->GetText(), Zelk::WideString(U"Boss"));
    EXPECT_EQ(message->GetText(), Zelk::WideString(U"Level too low"));

    // The OK button closes the box through the popup's queued pop.
    ZelkExt::UIComponent* ok = UiTest::FindOnly<ZelkExt::UIXImageLabelButton>(StoreTest::PopupButtons(*m_box));
    ASSERT_NE(ok, nullptr);
    // A tap is delivered by the next frame's touch flush; the second frame leaves room for the pop
    // that the button queues. A current id of -1 means that no screen is left.
    Tap(ok);
    Frame();
    Frame();
    EXPECT_EQ(m_machine.GetCurrentId(), -1);

    m_box->SetText(U"Second", U"Second message");
    m_machine.RequestPush(GameStateMessageBox::SCREEN_ID);
    Frame();
    // The widgets are looked up afresh instead of through the pointers from the first showing,
    // which are not relied on once the box has closed.
    EXPECT_EQ(StoreTest::PopupTitle(*m_box)->GetText(), Zelk::WideString(U"Second"));
    EXPECT_EQ(StoreTest::PopupMessage(*m_box)->GetText(), Zelk::WideString(U"Second message"));
}

// ------------------------------------------------------------------- notices

class NoticesTest : public NoticeFixture {
protected:
    // The perks a test loads live in a singleton, which goes here so that the next test starts
    // without them.
    ~NoticesTest() override { Logic::CharacterDatabase::DeleteInstance(); }

    void Show(GameState* screen, int id)
    {
        m_machine.Register(id, screen);
        m_machine.RequestPush(id);
        Frame();
    }
    // The fixture's handler only logs pop events, it does not act on them, so the test takes the
    // screen off itself.
    void Leave()
    {
        m_machine.RequestPop(m_machine.GetCurrentId());
        Frame();
    }
};

TEST_F(NoticesTest, TheOldHagNoticeIsDueOnceFromLevelOneAndIsSavedOnEntry)
{
    struct Case {
        float level;
        bool due;
    } cases[] = {{0.0f, false}, {0.49f, false}, {0.5f, true}, {3.0f, true}};
    // The stored level is a float and one half is the turning point: 0.49 is still level zero, 0.5
    // already counts as one. The last case leaves 3.0 behind, so the notice is due when it is
    // shown below.
    for (const Case& c : cases) {
        Zelk::g_registry->SetFloat("/progress/inventory/collectible/4", c.level);
        EXPECT_EQ(GameStateNewNPCAvailable::ShouldShow(), c.due) << c.level;
    }

    GameStateNewNPCAvailable* notice = new GameStateNewNPCAvailable();
    Show(notice, GameStateNewNPCAvailable::SCREEN_ID);
    EXPECT_FALSE(GameStateNewNPCAvailable::ShouldShow()) << "recorded on entry, before any button";
    EXPECT_TRUE(Saved("progress.xml"));
    ASSERT_NE(notice->GetRoot(), nullptr);
    // The width is cut to a whole number: 0.35 of 1024 is 358.4, so 358.
    EXPECT_EQ(notice->GetMessage()->GetWidth(), static_cast<int>(0.35f * 1024));

    notice->OnBackKey();
    // The whole log is compared, not just counted: one pop event (type 8) with value 0, and no
    // other event since the fixture was built.
    EXPECT_EQ(m_events->lines, (std::vector<std::string>{"8:0.000000"}));
    Leave();
    EXPECT_EQ(notice->GetRoot(), nullptr) << "the tree goes with the exit";
}

TEST_F(NoticesTest, TheNewPerksNoticeWaitsForTheLearnablePerkCountToGrow)
{
    // Two perks the hero can learn at his level (the fixture's has none: 0),
    // one he cannot yet.
    m_storage.WriteData("perks.xml", "<perks><perkGroup minLevel='0'><perk id='a'><type>Block</type></perk>"
                                     "<perk id='b'><type>Athlete</type></perk></perkGroup><perkGroup minLevel='2'>"
                                     "<perk id='c'><type>Medic</type></perk></perkGroup></perks>");
    ASSERT_TRUE(Logic::CharacterDatabase::Instance()->LoadPerks("perks.xml"));
    const int learnable = Logic::CharacterDatabase::Instance()->CountUnlockedPerks();
    // The group from level 0 gives two perks, the group from level 2 none, so the cases below work
    // with 2 as the learnable count.
    ASSERT_EQ(learnable, 2);
    // A hero never told of perks counts from none: the perks he can learn
    // are news as soon as he comes home from the tutorial.
    int32_t known = -1;
    ASSERT_FALSE(Zelk::g_registry->GetInt("/progress/perks/notified", &known));
    EXPECT_TRUE(GameStateNewPerks::ShouldShow());
    struct Case {
        int stored;
        bool due;
    } cases[] = {{learnable, false}, {learnable - 1, true}, {learnable + 5, false}};
    // Due only when the count is above the stored one: a stored 2 is not due, 1 is due, 7 is not.
    // A plain test for inequality would fail on the 7.
    for (const Case& c : cases) {
        Zelk::g_registry->SetInt("/progress/perks/notified", c.stored);
        EXPECT_EQ(GameStateNewPerks::ShouldShow(), c.due) << c.stored;
    }

    // One below the count, so the notice is due again; its entry must raise the stored 1 to 2.
    Zelk::g_registry->SetInt("/progress/perks/notified", learnable - 1);
    GameStateNewPerks* notice = new GameStateNewPerks();
    Show(notice, GameStateNewPerks::SCREEN_ID);
    // Starts at -1, so a key that could not be read does not pass for the learnable count.
    int32_t stored = -1;
    Zelk::g_registry->GetInt("/progress/perks/notified", &stored);
    EXPECT_EQ(stored, learnable);
    EXPECT_FALSE(GameStateNewPerks::ShouldShow());
    EXPECT_TRUE(Saved("progress.xml"));

    // The button plays its part like the back key: one pop with value 0.
    Tap(notice->GetButton());
    Frame();
    EXPECT_EQ(m_events->lines, (std::vector<std::string>{"8:0.000000"}));
    Leave();
    EXPECT_EQ(notice->GetRoot(), nullptr);
    Show(notice, GameStateNewPerks::SCREEN_ID);
    EXPECT_NE(notice->GetRoot(), nullptr) << "every showing builds its own tree";
}

// ------------------------------------------------------------ quest screens

const std::string COINS = "<award id='Inventory' value='5' type='Coins'><info><icon>c</icon></info></award>";

// One mission as XML text, with a single SplashBugs objective and the coins award; only the id and
// the type differ between missions. The id also names the registry keys by which Load marks the
// mission finished.
std::string Mission(const std::string& id, const std::string& type)
{
    return "<mission id='" + id + "' type='" + type +
           "'><info><briefing>b</briefing></info><objectives><objective id='SplashBugs'><info><summary>s</summary>"
           "</info></objective></objectives><awards>" +
           COINS + "</awards></mission>";
}

class QuestScreenTest : public NoticeFixture {
protected:
    // The mission kinds are registered before any test loads missions from XML.
    QuestScreenTest() { Logic::Missions::RegisterKinds(); }
    ~QuestScreenTest() override
    {
        // Screens still showing must leave while the managers below exist. The base destructor,
        // which unregisters the screens, runs only after this one and would be too late for that.
        m_machine.Request(Skirmer::GameStateMachine::REQUEST_POP_ALL, -1);
        Frame();
        Logic::QuestManager::DeleteInstance();
        Logic::MissionSolver::DeleteInstance();
        Logic::CollectibleManager::DeleteInstance();
        ::ServerSync::DeleteInstance();
    }
    // The missions as a saved game restores them: the named ones with their
    // objectives met, today's daily set kept.
    void Load(const std::string& missions, const std::vector<std::string>& finished)
    {
        // The registry is filled before the missions are loaded, since the solver takes their
        // saved progress from there. For "dq_a" the key is "/missions/dq_a/SplashBugs1".
        for (const std::string& id : finished)
            Zelk::g_registry->SetFloat(("/missions/" + id + "/SplashBugs1").c_str(), 1.0f);
        // The creation date is the test clock's current day, so a test that needs another time has
        // to set the clock before it calls Load; otherwise the daily set would count as an old
        // one.
        Zelk::g_registry->SetString("/missions/daily_quest_creation_date", TimeUtils::DateStringAt(m_clock.Now()).c_str());
        Zelk::SmartPtr<Zelk::Xml> doc(Zelk::Xml::CreateFromString("<missions>" + missions + "</missions>"));
        // A failed assertion in this helper leaves Load only; the test that called it goes on.
        ASSERT_TRUE(doc);
        Zelk::XmlIterator root = Zelk::XmlIterator::Root(doc.Get());
        ASSERT_TRUE(Logic::MissionSolver::Instance()->LoadFromXml(root));
        // A fixed seed makes the choice of dailies the same in every run. The tests still look up
        // rows by quest id instead of counting on a certain order.
        Logic::QuestManager::Instance()->SeedRandom(3);
        Logic::QuestManager::Instance()->UpdateDailyQuests();
    }
    static std::vector<std::string> DailyIds()
    {
        // Read from the manager at each call, so after a rollover this gives the new set, not the
        // one the screen opened with.
        std::vector<std::string> ids;
        for (const auto& q : Logic::QuestManager::Instance()->GetDailyQuests()) ids.push_back(q->GetId());
        return ids;
    }
    // Frames of dt until ms have passed.
    void Run(int ms, int dt = 50)
    {
        // Rounds up to whole frames: 550 ms at 50 ms is 11 frames, and 75 ms would run 100. Only
        // the screens' time passes; the fixed game clock, which the countdown reads, stays where
        // it is.
        for (int t = 0; t < ms; t += dt) Frame(dt);
    }
};

// Built from COINS through Mission, so it must stay below COINS in this file: globals are
// initialized in the order they are defined. Three dailies fill the rows, the fourth of that type
// belongs to the row under them, and q_log is no daily at all.
const std::string DAILIES = Mission("dq_a", "dailyQuest") + Mission("dq_b", "dailyQuest") +
                            Mission("dq_c", "dailyQuest") + Mission("dq_complete_all_daily", "dailyQuest") +
                            Mission("q_log", "quest");

class DailyQuestsTest : public QuestScreenTest {
protected:
    DailyQuestsTest() : m_screen(new GameStateDailyQuests()) { m_machine.Register(GameStateDailyQuests::SCREEN_ID, m_screen); }
    void Open()
    {
        m_machine.RequestPush(GameStateDailyQuests::SCREEN_ID);
        // The push is carried out with no time passing, so the times given to Run count from the
        // moment of entry.
        Frame(0);
    }
    int RowOf(const std::string& id)
    {
        for (int i = 0; i < GameStateDailyQuests::ROW_COUNT; ++i)
            if (m_screen->GetRow(i)->GetQuestName() == id) return i;
        // No row shows the quest. Callers check for this before they use the index with GetRow.
        return -1;
    }
    // The row of the quest for completing every daily, under the dailies.
    Ui::DailyQuestPanel* CompleteAllRow() const
    {
        const std::vector<Ui::DailyQuestPanel*> rows = UiTest::FindAll<Ui::DailyQuestPanel>(m_screen->GetRoot());
        // Relies on the panels being found in tree order, with the complete-all row after the
        // dailies. The row is found even while it is hidden.
        return rows.empty() ? nullptr : rows.back();
    }
    // The time left, "hh:mm:ss", beside the clock.
    std::string Countdown() const
    {
        // The label is known by the shape of its text, eight characters with colons at positions 2
        // and 5. Without such a label Countdown gives an empty string, which fails a comparison
        // instead of crashing.
        const auto clock = [](const ZelkExt::UILabel* l) {
            const std::string text = UiTest::TextOf(l);
            return text.size() == 8 && text[2] == ':' && text[5] == ':';
        };
        const ZelkExt::UILabel* label = UiTest::FindOnly<ZelkExt::UILabel>(m_screen->GetRoot(), clock);
        return label ? UiTest::TextOf(label) : std::string();
    }
    ZelkExt::UIComponent* CloseButton() const
    {
        return UiTest::FindButton(m_screen->GetRoot(), "IDS_BUTTON_BACK_HOME");
    }
    // The rows fading to their completed look.
    std::vector<int> Fading() const
    {
        std::vector<int> rows;
        for (int i = 0; i < GameStateDailyQuests::ROW_COUNT; ++i)
            if (m_screen->GetRow(i)->GetFadeDirection() != 0) rows.push_back(i);
        return rows;
    }
    GameStateDailyQuests* m_screen;
};

TEST_F(DailyQuestsTest, RowsShowTheDailySetAndTheCompleteAllQuestWithALiveCountdown)
{
    const int64_t midnight = TimeUtils::NextMidnightAfter(m_clock.Now());
    // 3661 seconds before midnight is one hour, one minute and one second, the 01:01:01 expected
    // below. Set before Load, which stores this day as the creation date.
    m_clock.Set(midnight - 3661);
    Load(DAILIES, {});
    Open();
    const std::vector<std::string> ids = DailyIds();
    ASSERT_EQ(ids.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m_screen->GetRow(i)->GetQuestName(), ids[i]);
    ASSERT_EQ(UiTest::FindAll<Ui::DailyQuestPanel>(m_screen->GetRoot()).size(), 4u) << "three dailies and the last";
    EXPECT_EQ(CompleteAllRow()->GetQuestName(), "dq_complete_all_daily");
    EXPECT_EQ(Countdown(), "01:01:01");
    EXPECT_FALSE(Saved("progress.xml")) << "nothing waits, nothing is saved";

    // Five seconds past midnight, but the quest manager has not been updated yet: the screen still
    // counts to the old midnight and has to stop at zero.
    m_clock.Set(midnight + 5);
    Frame();
    EXPECT_EQ(Countdown(), "00:00:00") << "never below zero";

    // The rollover replaces the set; the open screen shows it at once.
    Logic::QuestManager::Instance()->Update(0.025f);
    // Type 40 is logged without a value, as only pop events carry one in the log. The rows are
    // compared next with no frame in between, so they must have been refilled during the manager's
    // update.
    EXPECT_GT(m_events->Count("40"), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m_screen->GetRow(i)->GetQuestName(), DailyIds()[i]);
    Frame();
    // A full day of 24 hours less the five seconds already gone.
    EXPECT_EQ(Countdown(), "23:59:55") << "the next interval";
}

TEST_F(DailyQuestsTest, RowsFilledOnEntryStackWithoutOverlapAboveTheButton)
{
    Load(DAILIES, {});
    Open();
    // The rows are filled as the popup is built and again on entry: each row
    // lies below the one above and the button below all.
    int bottom = 0;
    for (int i = 0; i < GameStateDailyQuests::ROW_COUNT; ++i) {
        const ZelkExt::UIComponent* row = m_screen->GetRow(i);
        // A row without height would pass the overlap check below without showing anything, so it
        // is ruled out first.
        ASSERT_GT(row->GetHeight(), 0);
        EXPECT_GE(row->GetScreenOrigin().y, bottom) << "row " << i;
        // The lower edge of this row is the least top for the next one; rows may touch but not
        // overlap.
        bottom = row->GetScreenOrigin().y + row->GetHeight();
    }
    const ZelkExt::UIComponent* all = CompleteAllRow();
    ASSERT_NE(all, nullptr);
    EXPECT_GE(all->GetScreenOrigin().y, bottom);
    ASSERT_NE(CloseButton(), nullptr);
    EXPECT_GE(CloseButton()->GetScreenOrigin().y, all->GetScreenOrigin().y + all->GetHeight());
}

TEST_F(DailyQuestsTest, FinishedDailiesArePresentedInRowOrderAndSavedOnceOnEntry)
{
    // Two of the three dailies are finished and dq_b stays open, so the presentation also has a
    // row it must pass over.
    Load(DAILIES, {"dq_a", "dq_c"});
    Open();
    // Checked before any time has passed: the save belongs to the entry, not to the end of the
    // presentation.
    EXPECT_TRUE(Saved("missions.xml"));
    EXPECT_TRUE(Saved("progress.xml"));
    const int a = RowOf("dq_a"), c = RowOf("dq_c");
    ASSERT_GE(a, 0);
    ASSERT_GE(c, 0);
    // The rows come from the seeded choice, so which of the two is presented first is worked out
    // from their places, the upper row first.
    const int first = std::min(a, c), second = std::max(a, c);
    EXPECT_EQ(m_screen->GetState(), GameStateDailyQuests::PRESENTING);
    EXPECT_EQ(m_screen->GetRow(first)->GetFadeDirection(), 0) << "open look first";

    // The times add up from entry. At 450 ms nothing fades, at 550 the first row does, since it
    // starts at 500. The second follows 750 ms later, at 1250: at 1200 it still waits, at 1350 it
    // fades. At 2350 both are done.
    Run(450);
    EXPECT_TRUE(Fading().empty()) << "nothing before half a second";
    Run(100);
    EXPECT_EQ(Fading(), std::vector<int>{first}) << "cross-fading to completed";
    Run(650);
    EXPECT_EQ(Fading(), std::vector<int>{first}) << "the next one waits 0.75 s";
    Run(150);
    EXPECT_EQ(Fading(), std::vector<int>{second}) << "the first done, the second cross-fading";
    Run(1000);
    EXPECT_EQ(m_screen->GetState(), GameStateDailyQuests::DONE);

    // Back key and button each send one pop; reopening starts over.
    m_screen->OnBackKey();
    // The back key has sent its event already, the tap sends one in the next frame, which makes
    // two. The value is 1 here, where the new character and perks notices send 0.
    Tap(CloseButton());
    Frame();
    EXPECT_EQ(m_events->Count("8:1.000000"), 2);
    m_machine.RequestPop(GameStateDailyQuests::SCREEN_ID);
    Frame();
    Open();
    EXPECT_EQ(m_screen->GetState(), GameStateDailyQuests::PRESENTING);
    // A fresh copy of the waiting missions: both are presented again.
    EXPECT_TRUE(Fading().empty());
    // The same times as at the first opening, 550 and 1350 ms, so no timer or finished step may be
    // carried over from the last showing.
    Run(550);
    EXPECT_EQ(Fading(), std::vector<int>{first});
    Run(800);
    EXPECT_EQ(Fading(), std::vector<int>{second});
}

TEST_F(DailyQuestsTest, WaitingMissionsThatAreNoDailyChangeNoRowButAreSaved)
{
    // q_log is finished and waits for its award, but no daily row carries it.
    Load(DAILIES, {"q_log"});
    Open();
    EXPECT_TRUE(Saved("progress.xml"));
    // Past the half second before the first presentation: with no row to present, the screen goes
    // straight on to done.
    Run(600);
    EXPECT_EQ(m_screen->GetState(), GameStateDailyQuests::DONE);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m_screen->GetRow(i)->GetFadeDirection(), 0);
}

TEST_F(DailyQuestsTest, MissingDailiesLeaveTheirRowsEmptyAndHidden)
{
    // One daily only, and no complete-all mission, so two of the daily rows and the last row have
    // nothing to show.
    Load(Mission("dq_a", "dailyQuest"), {});
    Open();
    EXPECT_EQ(m_screen->GetRow(0)->GetQuestName(), "dq_a");
    for (int i = 1; i < 3; ++i) {
        EXPECT_TRUE(m_screen->GetRow(i)->GetQuestName().empty());
        EXPECT_FALSE(m_screen->GetRow(i)->IsVisible());
    }
    // The panel is still in the tree and merely hidden, so it has to be found before its
    // visibility is checked.
    ASSERT_NE(CompleteAllRow(), nullptr);
    EXPECT_FALSE(CompleteAllRow()->IsVisible());
    Run(600);
    EXPECT_EQ(m_screen->GetState(), GameStateDailyQuests::DONE);
}

// ------------------------------------------------------------- collectibles

class CollectiblesTest : public QuestScreenTest {
protected:
    CollectiblesTest() : m_screen(new GameStateCollectibles()) { m_machine.Register(GameStateCollectibles::SCREEN_ID, m_screen); }
    void Open()
    {
        m_machine.RequestPush(GameStateCollectibles::SCREEN_ID);
        Frame(0);
    }
    // The quest shown and the one under it, which slides up after it.
    Ui::QuestPanel* Row(size_t index) const
    {
        const std::vector<Ui::QuestPanel*> rows = UiTest::FindAll<Ui::QuestPanel>(m_screen->GetRoot());
        // Null when the tree has fewer panels; 0 is the quest shown, 1 the one under it.
        return index < rows.size() ? rows[index] : nullptr;
    }
    float ScrollTarget() const
    {
        // The offset the scroll is heading for, not where it stands now. The screen must be open,
        // as its scrolled component is used without a check.
        return UiTest::FindOnly<ZelkExt::UIXScrolledComponent>(m_screen->GetRoot())->GetTargetOffset().y;
    }
    GameStateCollectibles* m_screen;
};

TEST_F(CollectiblesTest, AnOpenQuestIsShownWithoutCollecting)
{
    Load(Mission("cq_rats", "collectibleQuest"), {});
    Open();
    ASSERT_EQ(UiTest::FindAll<Ui::QuestPanel>(m_screen->GetRoot()).size(), 2u);
    EXPECT_EQ(Row(0)->GetQuestName(), "cq_rats");
    EXPECT_EQ(m_screen->GetState(), GameStateCollectibles::IDLE);
    EXPECT_FALSE(Saved("progress.xml"));
    // Longer than the 2750 ms in which the next test sees a finished quest through all its steps,
    // so a collection started by mistake would show.
    Run(3000);
    EXPECT_EQ(m_screen->GetState(), GameStateCollectibles::IDLE);
    EXPECT_FLOAT_EQ(ScrollTarget(), 0.0f);
}

TEST_F(CollectiblesTest, AFinishedQuestIsPaidAndSavedOnEntryThenTheNextSlidesUp)
{
    // Marks cq_rats as the running quest before the load; otherwise the manager could pick
    // cq_bats, which is not finished. The assertions after the load confirm the choice.
    Zelk::g_registry->SetBool("/missions/cq_rats/active", true);
    Load(Mission("cq_rats", "collectibleQuest") + Mission("cq_bats", "collectibleQuest"), {"cq_rats"});
    ASSERT_TRUE(Logic::QuestManager::Instance()->GetCollectibleQuest());
    ASSERT_EQ(Logic::QuestManager::Instance()->GetCollectibleQuest()->GetId(), "cq_rats");
    Open();
    EXPECT_EQ(m_events->Count("39"), 1) << "the solver completed it";
    EXPECT_TRUE(Saved("missions.xml"));
    EXPECT_TRUE(Saved("progress.xml"));
    ASSERT_EQ(UiTest::FindAll<Ui::QuestPanel>(m_screen->GetRoot()).size(), 2u);
    EXPECT_EQ(Row(0)->GetQuestName(), "cq_rats");
    // On entry the manager has already moved on to the next quest, so the second row is compared
    // with its current one while the first still shows the quest just paid.
    EXPECT_EQ(Row(1)->GetQuestName(), Logic::QuestManager::Instance()->GetCollectibleQuest()->GetId());
    EXPECT_EQ(m_screen->GetState(), GameStateCollectibles::WAITING);

    // Counted from entry, the look changes to completed after 550 ms at the latest, the slide is
    // under way at 1350 and all is over by 2750.
    Run(550);
    EXPECT_EQ(m_screen->GetState(), GameStateCollectibles::COMPLETING);
    EXPECT_NE(Row(0)->GetFadeDirection(), 0);
    Run(800);
    EXPECT_EQ(m_screen->GetState(), GameStateCollectibles::SLIDING);
    Run(1400);
    EXPECT_EQ(m_screen->GetState(), GameStateCollectibles::DONE);
    // Moving the content up by one row is a negative offset of that row's height, which brings the
    // second panel to where the first one was.
    EXPECT_FLOAT_EQ(ScrollTarget(), -static_cast<float>(Row(0)->GetHeight())) << "the new quest has come up a row";

    // Closing and reopening starts from the top with both rows open.
    Tap(UiTest::FindButton(m_screen->GetRoot(), "IDS_BUTTON_BACK_HOME"));
    Frame();
    EXPECT_EQ(m_events->Count("8:1.000000"), 1);
    m_machine.RequestPop(GameStateCollectibles::SCREEN_ID);
    Frame();
    Open();
    // Idle and not waiting: the finished quest was paid at the first entry and must not be
    // collected again. The quest that slid up is now the one in the top row.
    EXPECT_EQ(m_screen->GetState(), GameStateCollectibles::IDLE);
    EXPECT_FLOAT_EQ(ScrollTarget(), 0.0f);
    EXPECT_EQ(Row(0)->GetQuestName(), Logic::QuestManager::Instance()->GetCollectibleQuest()->GetId());
}

} // namespace

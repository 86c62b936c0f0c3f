// The event notifier: which game events make which notices, the banner made
// with the first notice, and notices shown one after another.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "GameStorage.h"
#include "skirmer/managers/EventNotifier.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/missions/MissionFactories.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "zelk/base/Xml.h"
#include "zelk_ext/ui/UIPanel.h"

using Skirmer::EventNotifier;
using Skirmer::Ui::Notification;

namespace {

// The mission solver's missions "plain", "quest", "daily" and "collect" of
// types 0 to 3, each with one objective whose icon is "icon-<name>" and
// whose briefing is "objective"; "empty" has no objective, anything else
// does not exist.
void LoadMissions()
{
    Skirmer::Logic::Missions::RegisterKinds();
    const char* const missions[][2] = {
        {"plain", "mission"}, {"quest", "quest"}, {"daily", "dailyQuest"}, {"collect", "collectibleQuest"}};
    std::string xml = "<missions>";
    for (const auto& mission : missions)
        xml += std::string("<mission id='") + mission[0] + "' type='" + mission[1] +
               "'><info><briefing>b</briefing></info><objectives><objective id='PlayerRevive'><info><icon>icon-" +
               mission[0] + "</icon><briefing>objective</briefing></info></objective></objectives></mission>";
    xml += "<mission id='empty' type='quest'><info><briefing>b</briefing></info><objectives/></mission></missions>";
    Zelk::SmartPtr<Zelk::Xml> doc(Zelk::Xml::CreateFromString(xml));
    ASSERT_TRUE(doc);
    Zelk::XmlIterator root = Zelk::XmlIterator::Root(doc.Get());
    ASSERT_TRUE(Skirmer::Logic::MissionSolver::Instance()->LoadFromXml(root));
}

class EventNotifierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        new Skirmer::Io::GameEventDispatcher();
        new EventNotifier();
        LoadMissions();
    }
    void TearDown() override
    {
        Skirmer::Logic::MissionSolver::DeleteInstance();
        EventNotifier::DeleteInstance();
        Skirmer::Io::GameEventDispatcher::DeleteInstance();
    }
    EventNotifier& Notifier() { return *EventNotifier::Instance(); }
    size_t Notices() { return Notifier().GetBanner() ? Notifier().GetBanner()->QueueSize() : 0; }

    SkirmerTest::GameStorage m_storage; // the registry the missions keep their state in
};

TEST_F(EventNotifierTest, GameEventsBecomeNotices)
{
    struct Case {
        int type;
        const char* text;
        bool handled;    // OnEvent's answer
        int noticeKind;  // -1: no notice
        int missionType;
    };
    const Case cases[] = {
        {38, "plain", true, -1, 0},  {38, "quest", true, 0, 1},   {38, "daily", true, 0, 2},
        {38, "collect", true, 0, 3}, {38, "missing", true, -1, 0}, {43, "Rank 3", false, 2, 0},
        {26, "troll", false, -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.text);
        const size_t before = Notices();
        EXPECT_EQ(Notifier().OnEvent(Skirmer::Io::GameEvent{c.type, 0.0f, c.text}), c.handled);
        ASSERT_EQ(Notices(), before + (c.noticeKind >= 0 ? 1 : 0));
        if (c.noticeKind < 0) continue;
        Notification* banner = Notifier().GetBanner();
        // Empty the queue so the new notice is the current one.
        while (banner->QueueSize() > 1) banner->Update(Notification::SHOW_SECONDS);
        Notification::NotificationData* notice = banner->Current();
        EXPECT_EQ(notice->kind, c.noticeKind);
        if (auto* quest = dynamic_cast<Notification::QuestNotificationData*>(notice)) {
            EXPECT_EQ(quest->missionType, c.missionType);
            EXPECT_EQ(quest->icon, std::string("icon-") + c.text);
            EXPECT_EQ(quest->text, L"objective");
        } else {
            auto* achievement = dynamic_cast<Notification::AchievementNotificationData*>(notice);
            ASSERT_NE(achievement, nullptr);
            EXPECT_EQ(achievement->title, c.text);
            EXPECT_EQ(achievement->icon, EventNotifier::ACHIEVEMENT_ICON);
        }
    }
}

TEST_F(EventNotifierTest, TheBannerComesWithTheFirstNoticeAndShowsNoticesInTurn)
{
    Notifier().Resize(800, 480);
    Notifier().Update(1.0f);
    EXPECT_EQ(Notifier().GetRootPanel(), nullptr) << "nothing before the first notice";

    // Two achievements in one frame, sent through the dispatcher.
    Skirmer::Io::GameEventDispatcher::SendEvent(43, 1.0f, "first");
    Skirmer::Io::GameEventDispatcher::SendEvent(43, 1.0f, "second");
    ASSERT_NE(Notifier().GetRootPanel(), nullptr);
    Notification* banner = Notifier().GetBanner();
    EXPECT_EQ(banner->GetParent(), Notifier().GetRootPanel());
    EXPECT_EQ(banner->GetVerticalAlignment(), 3);
    EXPECT_EQ(banner->GetHorizontalAlignment(), 2);
    ASSERT_EQ(banner->QueueSize(), 2u);

    auto title = [banner] {
        return static_cast<Notification::AchievementNotificationData*>(banner->Current())->title;
    };
    // Each long frame moves the banner one step: up, shown, down, then the
    // pause that drops the notice.
    for (int step = 0; step < 3; ++step) {
        Notifier().Update(10.0f);
        EXPECT_EQ(title(), "first") << step;
    }
    Notifier().Update(10.0f);
    EXPECT_EQ(title(), "second");
    for (int step = 0; step < 5; ++step) Notifier().Update(10.0f);
    EXPECT_EQ(banner->Current(), nullptr);

    Notifier().Resize(800, 480);
    EXPECT_EQ(Notifier().GetRootPanel()->GetWidth(), 800);
    EXPECT_EQ(Notifier().GetRootPanel()->GetHeight(), 480);
}

// Saves that fail make one notice, over whatever screen is up, however
// many saves fail before one is kept again; a new spell makes another.
TEST_F(EventNotifierTest, FailingSavesMakeOneNoticeForEachSpell)
{
    Skirmer::Io::SaveManager* saves = new Skirmer::Io::SaveManager();
    ASSERT_FALSE(saves->LoadProgress());
    const std::string progress = m_storage.SavePath("progress.xml");
    const auto savedNotices = [&](int failures) {
        EXPECT_EQ(std::remove(progress.c_str()), 0);
        EXPECT_EQ(mkdir(progress.c_str(), 0700), 0);
        const size_t before = Notices();
        for (int i = 0; i < failures; ++i) {
            saves->SaveProgress();
            Notifier().Update(0.0f);
        }
        EXPECT_EQ(rmdir(progress.c_str()), 0);
        saves->SaveProgress();
        Notifier().Update(0.0f);
        return Notices() - before;
    };
    EXPECT_EQ(savedNotices(3), 1u);
    Notification::NotificationData* notice = Notifier().GetBanner()->Current();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->kind, Notification::KIND_NOTICE);
    EXPECT_EQ(notice->icon, EventNotifier::SAVE_FAILED_ICON);
    auto* texts = static_cast<Notification::NoticeNotificationData*>(notice);
    EXPECT_EQ(texts->title, EventNotifier::SAVE_FAILED_TITLE);
    EXPECT_EQ(texts->text, EventNotifier::SAVE_FAILED_TEXT);
    EXPECT_EQ(savedNotices(1), 1u);
    Skirmer::Io::SaveManager::DeleteInstance();
}

} // namespace

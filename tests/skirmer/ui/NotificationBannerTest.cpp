// The notice banner: its five-state cycle with its timing and offsets, the
// queue shown in order, and the lines each kind of notice shows.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "UiFixture.h"
#include "WidgetTree.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/server/ServerSync.h"
#include "skirmer/ui/NotificationBanner.h"
#include "skirmer/ui/Popup.h"

using namespace ZelkExt;
using Skirmer::Ui::Notification;
using Zelk::SmartPtr;

namespace {

// Runs a notice banner inside a 320 by 240 owner panel through simulated frames and compares its
// state, offset and texts with expected values. The fixture builds a new owner and banner for each
// test; a test then queues notices made by the small helpers and steps Update, because a queued
// notice does not appear until the next update. What is on screen is read from the widget tree, so
// the banner's reported offset is checked against the box's real place. The test of the kinds also
// fills the text dictionary and the rank table before it pushes anything.
typedef Notification::NotificationData Data;

// An empty icon path gives a notice without a picture, which one case below relies on.
SmartPtr<Data> Quest(const std::wstring& text, int type, const std::string& icon = "test/quest.png")
{
    return SmartPtr<Data>(new Notification::QuestNotificationData(icon, text, type));
}

SmartPtr<Data> Achievement(const std::string& id)
{
    return SmartPtr<Data>(new Notification::AchievementNotificationData("ui/game/hud/achievement.png", id));
}

std::vector<unsigned char> Bytes(const std::string& text) { return std::vector<unsigned char>(text.begin(), text.end()); }

class NotificationBannerTest : public UiTest::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        m_owner = new UIPanel(UIPoint(0, 0), UISize(320, 240));
        m_banner = new Notification(m_owner);
        // Held to the bottom edge, so an offset of 0 puts the box's bottom exactly on the
        // screen's.
        m_banner->SetAlignment(UIAlignment(ALIGN_END, ALIGN_CENTER), false);
        m_owner->AddChild(m_banner);
    }
    void TearDown() override
    {
        // The banner is a child of the owner and is not deleted separately. The fixture's base
        // goes last, as it came first in SetUp.
        delete m_owner;
        // TearDown also runs when an ASSERT ends a test early, so ranks loaded by one test cannot
        // reach the next.
        Skirmer::Logic::QuestManager::DeleteInstance();
        ::ServerSync::DeleteInstance();
        UiFixture::TearDown();
    }

    // The banner's box, and in its row the picture's panel: the icon, then
    // the check mark over it.
    Skirmer::Ui::Popup* Box() const { return UiTest::FindOnly<Skirmer::Ui::Popup>(m_banner); }
    // Returns null when a cast fails, so a test can assert on it; a missing child makes at() throw
    // instead.
    UIImage* Picture(size_t layer) const
    {
        const auto* row = dynamic_cast<const UIContainer*>(Box()->GetContent());
        const auto* panel = row ? dynamic_cast<const UIContainer*>(row->GetChildren().at(0)) : nullptr;
        return panel ? dynamic_cast<UIImage*>(panel->GetChildren().at(layer)) : nullptr;
    }

    // How far the box's bottom edge lies below the screen's.
    int Sunk() const
    {
        const Skirmer::Ui::Popup* box = Box();
        // 240 is the owner's height. A box of height h whose top is at 240 gives h, and one that
        // rests on the bottom edge gives 0.
        return box->GetScreenOrigin().y + box->GetHeight() - 240;
    }

    UIPanel* m_owner = nullptr;
    Notification* m_banner = nullptr;
};

} // namespace

TEST_F(NotificationBannerTest, ANoticeSlidesUpStaysSlidesDownAndPauses)
{
    EXPECT_EQ(m_banner->GetState(), Notification::STATE_IDLE);
    EXPECT_EQ(Sunk(), Box()->GetHeight()) << "idle, the box waits just below the screen";
    m_banner->Update(0.25f);
    EXPECT_EQ(m_banner->GetState(), Notification::STATE_IDLE) << "nothing queued";

    m_banner->Push(Quest(L"Kill rats", 1));
    EXPECT_EQ(m_banner->GetState(), Notification::STATE_IDLE) << "a push waits for the next update";

    // Step by a quarter second; each line: state after the update, offset.
    std::vector<std::pair<int, int>> seen;
    int height = 0;
    // 24 steps cover one whole cycle: 2 sliding up, 16 shown, 3 sliding down, 2 in the pause and 1
    // back in idle.
    for (int i = 0; i < 24; ++i) {
        m_banner->Update(0.25f);
        seen.emplace_back(m_banner->GetState(), m_banner->GetOffset());
        if (i == 0) height = Box()->GetHeight(); // measured with the notice's texts
        EXPECT_EQ(Sunk(), m_banner->GetOffset()) << "step " << i;
    }
    std::vector<std::pair<int, int>> expected;
    expected.emplace_back(1, height);                              // shown, starts sliding up
    expected.emplace_back(1, height);                              // timer 0.5
    expected.emplace_back(2, 0);                                   // timer 0.25 gave h/2, then shown
    // With the entry above this makes 16 updates in the shown state, 16 x 0.25 = 4 seconds.
    for (int i = 0; i < 15; ++i) expected.emplace_back(2, 0);      // 4 s shown in 16 steps
    expected.emplace_back(3, 0);
    expected.emplace_back(3, 0);                                   // timer 0.75
    // A third of the height is left: for a height of 40, 40 - 26.67 = 13.33, cut to 13.
    expected.emplace_back(3, static_cast<int>(height + (-1.3333334f * 0.5f) * height));
    expected.emplace_back(4, height);                              // timer 0.25, then the pause
    expected.emplace_back(4, height);
    expected.emplace_back(0, height);
    // With a height of 0 the hidden and shown offsets would be equal, and the comparison below
    // would prove little.
    ASSERT_GT(height, 10);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(m_banner->QueueSize(), 0u) << "the notice is dropped as the pause starts";
}

TEST_F(NotificationBannerTest, QueuedNoticesFollowInOrderAndLongFramesAdvanceOneStateEach)
{
    m_banner->Push(Quest(L"first", 1));
    m_banner->Push(Quest(L"second", 2));
    m_banner->Push(Quest(L"third", 3));
    std::vector<std::u32string> shown;
    int updates = 0;
    // The cap of 100 ends the loop if the queue never empties.
    while (m_banner->QueueSize() > 0 && updates < 100) {
        m_banner->Update(10.0f); // far longer than any state
        ++updates;
        // A frame this long leaves the state at the next update, so a notice is recorded once.
        if (m_banner->GetState() == Notification::STATE_SLIDING_UP) shown.push_back(m_banner->GetFirstLine()->GetText());
    }
    EXPECT_EQ(shown, (std::vector<std::u32string>{ U"first", U"second", U"third" }));
    // The first two notices take five updates each, the fifth being the return to idle. The third
    // is dropped on its fourth, as its pause starts, which ends the loop at 14.
    EXPECT_EQ(updates, 3 * 5 - 1) << "idle, up, shown, down, pause: one state per update";
}

TEST_F(NotificationBannerTest, EachKindShowsItsLines)
{
    // The dictionary gets three texts. Other ids have no entry, and the cases expect those to
    // appear as the id itself.
    Zelk::g_textDict = new Zelk::TextDict();
    TestSupport::WriteFileBytes("app/native/texts.xml",
                                Bytes("<strings><string id='IDS_GIFT_NOTIFICATION_TITLE'>FROM $(username)"
                                                   "</string><string id='RANK_2'>CAPTAIN</string>"
                                                   "<string id='RANK_0'>RECRUIT</string></strings>"));
    Zelk::g_textDict->Load("texts.xml");
    // The quest manager's rank table, read as the game reads it: rank names
    // "RANK_<index>".
    TestSupport::MakeDirs("app/native/data/characters");
    ASSERT_TRUE(TestSupport::WriteFileBytes("app/native/data/characters/player_ranks.xml",
                                            Bytes("<ranks><rank><name>RANK_0</name></rank><rank><name>RANK_1</name>"
                                                  "</rank><rank><name>RANK_2</name></rank></ranks>")));
    ::ServerSync::Instance()->AddTask(Skirmer::DataConstants::PLAYER_RANKS_DATA_SYNC_TASK, "save/ranks.dat",
                                      "/ranks.dat", "data/characters/player_ranks.xml");
    // The sync task has to be added before this call, after which the rank table is expected to be
    // filled.
    Skirmer::Logic::QuestManager::Instance()->UpdateDailyQuests();
    // Stops here if the ranks did not load, rather than failing later with wrong achievement
    // lines.
    ASSERT_EQ(Skirmer::Logic::QuestManager::Instance()->GetRanks().GetRankCount(), 3u);

    struct Case {
        SmartPtr<Data> notice;
        std::u32string first;
        std::u32string second;
        bool check;
        bool icon;
    };
    // An achievement id ending in 2 leads to RANK_2 and so to CAPTAIN; one without a number falls
    // back to rank 0, RECRUIT. The gift title has its $(username) replaced by the sender.
    const Case cases[] = {
        { Quest(L"Kill rats", 1), U"Kill rats", U"IDS_QUESTS_REPORT_BACK", true, true },
        { Quest(L"Daily", 2), U"Daily", U"IDS_DAILY_QUEST_COMPLETED", true, true },
        { Quest(L"Set", 3, ""), U"Set", U"IDS_DAILY_COLLECTIBLE_COMPLETED", true, false },
        { SmartPtr<Data>(new Notification::FacebookNotificationData("", L"energy_pack", L"Hilde")), U"FROM Hilde",
          U"IDS_GIFT_NOTIFICATION_SUBTITLE", false, false },
        { Achievement("tarnwick.rank.2"), U"IDS_ACHIEVEMENT_UNLOCKED", U"CAPTAIN", false, true },
        { Achievement("2"), U"IDS_ACHIEVEMENT_UNLOCKED", U"CAPTAIN", false, true },
        { Achievement("tarnwick.rank"), U"IDS_ACHIEVEMENT_UNLOCKED", U"RECRUIT", false, true },
        { SmartPtr<Data>(new Notification::NoticeNotificationData("", "IDS_SAVE_FAILED_TITLE", "IDS_SAVE_FAILED_TEXT")),
          U"IDS_SAVE_FAILED_TITLE", U"IDS_SAVE_FAILED_TEXT", false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Zelk::NarrowString(Zelk::WideString(c.first)));
        m_banner->Push(c.notice);
        // A step of zero time starts the notice without using up any of its slide.
        m_banner->Update(0.0f);
        ASSERT_EQ(m_banner->GetState(), Notification::STATE_SLIDING_UP);
        EXPECT_EQ(m_banner->GetFirstLine()->GetText(), c.first);
        EXPECT_EQ(m_banner->GetSecondLine()->GetText(), c.second);
        ASSERT_NE(Picture(1), nullptr);
        EXPECT_EQ(Picture(1)->IsVisible(), c.check);
        EXPECT_EQ(static_cast<bool>(Picture(0)->GetImage()), c.icon);
        // The box fits the texts: the margin is a line's height.
        const int margin = Box()->GetMargin();
        EXPECT_GE(Box()->GetWidth(), m_banner->GetFirstLine()->GetWidth() + margin);
        // Three long updates are enough here: shown, sliding down, then the pause, where the
        // notice is dropped.
        for (int i = 0; i < 5 && m_banner->QueueSize() > 0; ++i) m_banner->Update(10.0f);
        ASSERT_EQ(m_banner->QueueSize(), 0u);
        // Takes the banner from the pause to idle. Without it the next case's zero-time update
        // would still find it pausing.
        m_banner->Update(10.0f);
    }
}

TEST_F(NotificationBannerTest, RankNumbersReadFromTheAchievementId)
{
    // The number is what follows the last dot, or the whole id if there is no dot. Text without
    // digits, an empty id and a value too large for an int give 0, while a negative number is
    // kept.
    const std::pair<const char*, int> cases[] = {
        { "a.b.7", 7 }, { "12", 12 }, { "rank", 0 }, { "a.", 0 }, { "", 0 }, { "a.99999999999999", 0 }, { "x.-3", -3 },
    };
    for (const auto& c : cases) EXPECT_EQ(Notification::RankIndexOf(c.first), c.second) << c.first;
}

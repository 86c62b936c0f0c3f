// The gift button over a fresh registry, the game's clock fixed and a
// stand-in social service: ready and waiting looks, the countdown text, the shared sent time
// that turns every button for a friend, recording only confirmed gifts, and
// ids that must not become registry keys.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "UiTestSupport.h"
#include "WidgetTree.h"
#include "skirmer/common/FacebookProvider.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/ui/store/GiftButton.h"
#include "zelk/application/GameClock.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/network/FaceBook.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"

namespace {

using Skirmer::Ui::GiftButton;

std::string Narrow(const Zelk::WideString& text) { return std::string(text.begin(), text.end()); }

std::time_t g_clock = 0; // the game clock's fixed time

// Answers every request at once with the chosen id (null: not sent).
class FakeFaceBook : public FaceBook {
public:
    bool Login(bool, int) override { return true; }
    bool PostFeed(const char*) override { return true; }
    bool PostFeedWithLink(const char*, const char*) override { return true; }
    bool PublishImage(const void*, int, int) override { return true; }
    bool PublishAction(const char*, const char*, const Parameters&) override { return true; }
    bool SendRequest(const Request&) override { return true; }
    bool SendRequestWithCallback(const Request& request, const RequestCallback& callback) override
    {
        last = request;
        ++sent;
        callback.function(answer, callback.context);
        return true;
    }
    bool FetchRequests() override { return true; }
    bool DeleteRequest(const std::string&) override { return true; }
    bool PostScore(int) override { return true; }
    bool FetchFriends(int) override { return true; }
    std::string GetUserId() override { return "me"; }
    std::string GetUserName() override { return "Me"; }

    const char* answer = "req1";
    Request last;
    int sent = 0;
};


class GiftButtonTest : public ::testing::Test {
protected:
    GiftButtonTest()
    {
        Zelk::g_registry = new Zelk::Registry();
        m_assets.Image("ui/game/menu/gift_send.png@linear", 40, 40);
        m_assets.Image("ui/game/menu/gift_timer.png@linear", 40, 40);
        m_assets.Font(Skirmer::FontConstants::PAUSE_SMALL_FONT);
        // The game's clock, fixed, and the stand-in as the game's social
        // service.
        Zelk::GameClock::Fix();
        g_clock = Zelk::GameClock::Now();
        Skirmer::FacebookProvider::SetService(&m_service);
    }
    ~GiftButtonTest() override
    {
        Skirmer::FacebookProvider::SetService(nullptr);
        Zelk::GameClock::Release();
        Zelk::g_registry = nullptr;
    }

    // The button's pictures, told by the image they show, and its text.
    static ZelkExt::UIImage* Picture(GiftButton& button, const char* name)
    {
        const Zelk::SmartPtr<Zelk::Surface> image = Zelk::g_assetDict->Get<Zelk::Surface>(name);
        return UiTest::FindOnly<ZelkExt::UIImage>(
            &button, [&](const ZelkExt::UIImage* i) { return i->GetImage() == image; });
    }
    static ZelkExt::UIImage* SendImage(GiftButton& button)
    {
        return Picture(button, "ui/game/menu/gift_send.png@linear");
    }
    static ZelkExt::UIImage* TimerImage(GiftButton& button)
    {
        return Picture(button, "ui/game/menu/gift_timer.png@linear");
    }
    static ZelkExt::UILabel* Label(GiftButton& button) { return UiTest::FindOnly<ZelkExt::UILabel>(&button); }

    static void Tap(GiftButton& button)
    {
        const ZelkExt::UIPoint at(0, 0);
        SendImage(button)->FireEvent(ZelkExt::UIComponent::EVENT_CLICK, 0, &at);
    }

    UiTest::Assets m_assets;
    FakeFaceBook m_service;
};

TEST_F(GiftButtonTest, CountsDownFromTheStoredTimeAndTurnsReady)
{
    Zelk::g_registry->SetInt("/configuration/gift-energy-pack-delay", 400000);
    Zelk::g_registry->SetInt(GiftButton::SentTimePath("energy_pack", "friend_1").c_str(),
                             static_cast<int32_t>(g_clock - 10));
    GiftButton button("friend_1", "energy_pack");
    EXPECT_EQ(400000, button.GetDelay());
    EXPECT_FALSE(button.IsReady());
    EXPECT_TRUE(TimerImage(button)->IsVisible());
    EXPECT_FALSE(SendImage(button)->IsVisible());
    EXPECT_FALSE(SendImage(button)->IsEnabled());
    button.Update(0.5f);
    // 399989.5 s: hours are not wrapped at a day.
    EXPECT_EQ("111:06:29", Narrow(Label(button)->GetText()));
    button.Update(399989.0f);
    EXPECT_EQ("00:00:00", Narrow(Label(button)->GetText()));
    button.Update(1.0f);
    EXPECT_TRUE(button.IsReady());
    EXPECT_EQ("SEND", Narrow(Label(button)->GetText()));
    EXPECT_TRUE(SendImage(button)->IsVisible());
    EXPECT_TRUE(SendImage(button)->IsEnabled());
    EXPECT_FALSE(TimerImage(button)->IsVisible());
}

TEST_F(GiftButtonTest, SendingRecordsTheTimeAndTurnsEveryButtonForTheFriend)
{
    // A stored time older than the default delay leaves the button ready.
    Zelk::g_registry->SetInt(GiftButton::SentTimePath("energy_pack", "f.2").c_str(),
                             static_cast<int32_t>(g_clock - GiftButton::DEFAULT_DELAY - 1));
    GiftButton first("f.2", "energy_pack");
    GiftButton second("f.2", "energy_pack");
    GiftButton other("f-3", "energy_pack");
    ASSERT_TRUE(first.IsReady());

    m_service.answer = nullptr; // not sent: nothing recorded
    Tap(first);
    EXPECT_EQ(1, m_service.sent);
    EXPECT_EQ("f.2", m_service.last.toId);
    ASSERT_EQ(1u, m_service.last.data.size());
    EXPECT_EQ("energy_pack", m_service.last.data.front().first);
    EXPECT_EQ("1", m_service.last.data.front().second);
    EXPECT_TRUE(first.IsReady());

    m_service.answer = "req7";
    Tap(first);
    EXPECT_EQ(static_cast<int32_t>(g_clock),
              Zelk::g_registry->GetIntValue(GiftButton::SentTimePath("energy_pack", "f.2").c_str()));
    EXPECT_FALSE(first.IsReady());
    EXPECT_FALSE(second.IsReady());
    EXPECT_FLOAT_EQ(86400.0f, second.GetRemaining());
    EXPECT_TRUE(other.IsReady());

    // Without a service a tap sends and records nothing.
    Skirmer::FacebookProvider::SetService(nullptr);
    Tap(other);
    EXPECT_TRUE(other.IsReady());
}

TEST_F(GiftButtonTest, IdsThatAreNotPlainAccountIdsGetNoButton)
{
    const std::string tooLong(65, 'a');
    for (const std::string& id : { std::string(""), std::string("../configuration"), std::string("a/b"),
                                   std::string("name with space"), tooLong }) {
        GiftButton button(id.c_str(), "energy_pack");
        EXPECT_FALSE(button.IsUsable()) << id;
        EXPECT_FALSE(SendImage(button)->IsVisible()) << id;
        EXPECT_TRUE(Zelk::g_registry->GetCallbacks().empty()) << id;
    }
    EXPECT_TRUE(GiftButton::IsValidId(std::string(64, 'a')));
    {
        GiftButton button("Friend_9.x-1", "energy_pack");
        EXPECT_TRUE(button.IsUsable());
        EXPECT_EQ(1u, Zelk::g_registry->GetCallbacks().size());
    }
    // Destroyed buttons leave no callback behind.
    EXPECT_TRUE(Zelk::g_registry->GetCallbacks().empty());
}

} // namespace

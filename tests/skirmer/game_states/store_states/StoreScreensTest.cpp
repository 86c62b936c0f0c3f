// The selling screens that stand alone: out of energy (refill, panels,
// countdown caption), free cash (each visit pays once, also across
// showings) and more gems (once a run, the threshold, the options).
#include <gtest/gtest.h>

#include "StoreScreensFixture.h"
#include "WidgetTree.h"
#include "skirmer/common/FacebookProvider.h"
#include "skirmer/common/Services.h"
#include "skirmer/game_states/store_states/GameStateAdColony.h"
#include "skirmer/game_states/store_states/GameStateFreeCash.h"
#include "skirmer/game_states/store_states/GameStateLocked.h"
#include "skirmer/game_states/store_states/GameStateMoreGems.h"
#include "skirmer/game_states/store_states/GameStateShare.h"
#include "skirmer/io/InputDispatchers.h"
#include "skirmer/ui/Popup.h"
#include "skirmer/world/objects/active_entities/Humanoid.h"
#include "zelk/base/TextDict.h"
#include "zelk_ext/network/Win32Facebook.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/ui/UIProgressBar.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace {

using Skirmer::GameStateFreeCash;
using Skirmer::GameStateLocked;
using Skirmer::GameStateMoreGems;
using Skirmer::World::Humanoid;
// Screens are driven here either through the machine, with Show, Tap and Frame, or by calling
// their handlers directly, and the outcome is read from the widget tree, the registry and the
// event log. Events are recorded without the machine acting on them, so a screen that asks to
// close stays until the test itself requests the pop. A tap is queued and takes effect in the next
// Frame. Widget pointers hold only while the screen is entered, since its tree goes on exit.
typedef std::vector<std::string> Lines;

// Indices into the stored collectibles: Stored(GEMS) reads "/progress/inventory/collectible/3".
const int ENERGY = 1, COINS = 2, GEMS = 3;
// The log entry of a screen that closes. Tests compare the whole log with it, so a second pop or
// an extra event fails them too.
const std::string POP = "8:0";

class LockedTest : public StoreTest::SellingFixture {
protected:
    LockedTest()
    {
        m_screen = new GameStateLocked();
        m_machine.Register(3, m_screen);
        // The fraction tells truncation from rounding: rounded, the price would be 5, and the test
        // that pays with exactly 4 gems would fail. SetStat also creates the world map and hero
        // that the price is read from.
        SetStat(Humanoid::CA_RESTORE_ENERGY_COST, 4.7f); // charged as 4
    }
    // Relies on the title being the first part of the panel and a label.
    std::string Title(Skirmer::Ui::Popup* panel)
    {
        auto* label = dynamic_cast<ZelkExt::UILabel*>(Parts(panel).front());
        return Zelk::NarrowString(label->GetText());
    }
    // A panel's title, message and buttons, in its content's list.
    static std::vector<ZelkExt::UIComponent*> Parts(Skirmer::Ui::Popup* panel)
    {
        // The returned vector is a copy, but its pointers still belong to the screen's tree.
        return dynamic_cast<ZelkExt::UIList*>(panel->GetContent())->GetChildren();
    }
    // No texts are loaded for this fixture, so captions show their keys and the button can be
    // found by one. The tree is searched anew at each call, so the screen must be entered.
    ZelkExt::UIXImageLabelButton* Pay()
    {
        return UiTest::FindButton(m_screen->GetRoot(), "IDS_ENERGY_RESTORE_PAY_BUTTON");
    }
    // The panel asking for gems holds the pay button; the other says the
    // energy is full.
    Skirmer::Ui::Popup* Main()
    {
        return UiTest::FindOnly<Skirmer::Ui::Popup>(m_screen->GetRoot(), [&](const Skirmer::Ui::Popup* panel) {
            return UiTest::Holds(panel, Pay());
        });
    }
    // Found by exclusion, which works only while the screen has exactly two popups.
    Skirmer::Ui::Popup* Full()
    {
        Skirmer::Ui::Popup* main = Main();
        return UiTest::FindOnly<Skirmer::Ui::Popup>(m_screen->GetRoot(),
                                                    [&](const Skirmer::Ui::Popup* panel) { return panel != main; });
    }
    // The main panel's last part.
    ZelkExt::UIXImageLabelButton* Wait()
    {
        return dynamic_cast<ZelkExt::UIXImageLabelButton*>(Parts(Main()).back());
    }
    // The panel shown.
    Skirmer::Ui::Popup* Current()
    {
        // Both panels stay in the tree and differ in visibility, so the shown one is found by that
        // flag.
        const auto shown = [](const Skirmer::Ui::Popup* panel) { return panel->IsVisible(); };
        return UiTest::FindOnly<Skirmer::Ui::Popup>(m_screen->GetRoot(), shown);
    }
    GameStateLocked* m_screen;
};

TEST_F(LockedTest, PayingRefillsTheEnergyForTheWholePriceAndCloses)
{
    Store(ENERGY, 2.0f);
    Store(GEMS, 4.0f); // exactly the price
    Show(3);
    ASSERT_EQ(Current(), Main());
    EXPECT_FALSE(Full()->IsVisible());
    EXPECT_EQ(Title(Main()), "IDS_ENERGY_RESTORE_GET_MORE_ENERGY_TITLE");
    EXPECT_EQ(Title(Full()), "IDS_ENERGY_RESTORE_FULL_ENERGY_TITLE");
    // Cleared after the screen is up, so only what the tap causes is compared.
    m_log->events.clear();
    Tap(Pay());
    Frame();
    // 4 gems less the truncated price of 4 leave 0, and the energy goes from 2 to the full 10.
    EXPECT_FLOAT_EQ(Stored(GEMS), 0.0f);
    EXPECT_FLOAT_EQ(Stored(ENERGY), 10.0f);
    EXPECT_EQ(m_log->events, (Lines{POP}));
}

TEST_F(LockedTest, WithoutTheGemsThePayButtonIsInertAndOnlyTheWaitButtonCloses)
{
    Store(ENERGY, 2.0f);
    // One gem below the price of 4.
    Store(GEMS, 3.0f);
    Show(3);
    ASSERT_EQ(Current(), Main());
    // The button has no click handler at all when the gems are lacking, rather than one that
    // refuses.
    EXPECT_EQ(Pay()->GetCallback(ZelkExt::UIComponent::EVENT_CLICK).Get(), nullptr);
    m_log->events.clear();
    Tap(Pay());
    Frame();
    EXPECT_TRUE(m_log->events.empty());
    EXPECT_FLOAT_EQ(Stored(GEMS), 3.0f);
    Tap(Wait());
    Frame();
    EXPECT_EQ(m_log->events, (Lines{POP}));
}

TEST_F(LockedTest, FullEnergyShowsTheNoticeAndAMissingPlayerRefillsNothing)
{
    Store(ENERGY, 10.0f);
    // More than enough gems, so the full energy alone decides which panel is shown.
    Store(GEMS, 50.0f);
    m_machine.RequestPush(8 /* unregistered: the machine ignores it */);
    Show(3);
    EXPECT_EQ(Current(), Full());
    EXPECT_FALSE(Main()->IsVisible());
    // Energy full: the wait button offers to close.
    EXPECT_EQ(Zelk::NarrowString(Wait()->GetCaption()->GetText()), "IDS_ENERGY_RESTORE_CLOSE_BUTTON");

    // Energy dropping while the main panel is up: pay finds it full.
    m_screen->ShowMainPanel();
    Store(ENERGY, 10.0f);
    // Calling the handler directly shows that it checks the energy itself before charging: the 50
    // gems stay.
    m_screen->OnPayButton();
    EXPECT_EQ(Current(), Full());
    EXPECT_FLOAT_EQ(Stored(GEMS), 50.0f);

    // No player to ask the price of: no refill, whatever the gems.
    RemoveHero();
    // Energy 1 and 50 gems would allow a refill, so the refusal below can come only from the
    // missing player. RefillPrice has to cope with there being no world map.
    Store(ENERGY, 1.0f);
    EXPECT_FALSE(m_screen->CanRefillEnergy(GameStateLocked::RefillPrice()));
    m_log->events.clear();
    m_screen->OnBackKey();
    EXPECT_EQ(m_log->events, (Lines{POP}));
    m_machine.RequestPop(3); // what the game state makes of the event
    Frame();
    EXPECT_EQ(m_screen->GetRoot(), nullptr) << "the tree goes on exit";
    // A touch handler left registered would still be called after its widgets were gone.
    EXPECT_TRUE(Skirmer::Io::TouchEventDispatcher::Instance()->GetHandlers().empty());
}

TEST_F(LockedTest, ThePanelsListTitleMessageAndEachButtonOneGapApart)
{
    Store(ENERGY, 2.0f);
    Store(GEMS, 4.0f);
    Show(3);
    ASSERT_NE(Main(), nullptr);
    const std::vector<ZelkExt::UIComponent*> parts = Parts(Main());
    ASSERT_EQ(parts.size(), 4u) << "title, message, the pay row, the wait button";
    EXPECT_NE(dynamic_cast<ZelkExt::UIXImageLabelButton*>(parts[3]), nullptr);
    auto* payRow = dynamic_cast<ZelkExt::UIList*>(parts[2]);
    ASSERT_NE(payRow, nullptr);
    EXPECT_EQ(payRow->GetChildren().front(), Pay());
    // Half the title's height between the pay row and the wait button too.
    const int gap = parts[0]->GetHeight() / 2;
    // The gap runs from the bottom edge of the pay row, its top plus its height, to the top of the
    // wait button. A title 16 high, for example, asks for a gap of 8; an odd height rounds down.
    EXPECT_EQ(parts[3]->GetScreenOrigin().y - (parts[2]->GetScreenOrigin().y + parts[2]->GetHeight()), gap);
}

// The last argument of OnEnter names the screen underneath, and the title depends on it: over the
// map it is the not-enough text, while the paying test sees the get-more text.
TEST_F(LockedTest, OverTheWorldMapTheTitleSaysEnergyIsLackingAndMissingKeysCountAsZero)
{
    // No energy or gem key at all: energy 0, so the main panel, and 0 gems
    // do not pay 4.
    m_screen->OnEnter(nullptr, m_machine, Skirmer::SCREEN_MAP);
    EXPECT_EQ(Current(), Main());
    EXPECT_FALSE(m_screen->CanRefillEnergy(4));
    EXPECT_EQ(Title(Main()), "IDS_ENERGY_RESTORE_NOT_ENOUGH_ENERGY_TITLE");
    // Entered by hand and not through the machine, so it must be left by hand as well.
    m_screen->OnExit(nullptr, m_machine, 0);
}

class FreeCashTest : public StoreTest::SellingFixture {
protected:
    FreeCashTest()
    {
        m_screen = new GameStateFreeCash();
        m_machine.Register(14, m_screen);
    }
    ZelkExt::UIXImageLabelButton* Facebook()
    {
        return UiTest::FindButton(m_screen->GetRoot(), "IDS_FREE_CASH_FACEBOOK_BUTTON");
    }
    ZelkExt::UIXImageLabelButton* Twitter()
    {
        return UiTest::FindButton(m_screen->GetRoot(), "IDS_FREE_CASH_TWITTER_BUTTON");
    }
    GameStateFreeCash* m_screen;
};

TEST_F(FreeCashTest, EachVisitPaysOnceAlsoAfterReopening)
{
    // A starting amount other than zero shows that the reward is added: 5 + 100 = 105, then 205
    // after the second offer.
    Store(COINS, 5.0f);
    Show(14);
    Tap(Facebook());
    Frame();
    Tap(Facebook()); // a second tap pays nothing
    Frame();
    EXPECT_FLOAT_EQ(Stored(COINS), 105.0f);
    // The taken offer is recorded as false in the registry, which outlives the screen; that is how
    // a reopened screen knows about it.
    EXPECT_FALSE(Zelk::g_registry->GetBoolValue(GameStateFreeCash::FACEBOOK_KEY));
    EXPECT_FALSE(Facebook()->IsEnabled());
    // A single entry proves that the second tap opened no page either.
    EXPECT_EQ(Platform::InvokedUrls(), (Lines{GameStateFreeCash::FACEBOOK_PAGE}));

    m_machine.RequestPop(14);
    Frame();
    Show(14);
    EXPECT_FALSE(Facebook()->IsEnabled());
    EXPECT_EQ(Facebook()->GetCallback(ZelkExt::UIComponent::EVENT_CLICK).Get(), nullptr);
    // Calling the handler directly gets past the disabled button, so the handler must check the
    // offer itself.
    m_screen->OnFacebookButton();
    EXPECT_FLOAT_EQ(Stored(COINS), 105.0f) << "the taken offer stays taken";
    // The two offers are kept apart: taking one leaves the other open.
    Tap(Twitter());
    Frame();
    EXPECT_FLOAT_EQ(Stored(COINS), 205.0f);
    EXPECT_EQ(Platform::InvokedUrls().back(), GameStateFreeCash::TWITTER_PAGE);
}

TEST(OpenWebPage, OnlyHttpAndHttpsAddressesAreOpened)
{
    Platform::Options options;
    // Addresses are recorded without a browser being started.
    options.launchUrls = false;
    std::string error;
    ASSERT_TRUE(Platform::Configure(options, error));
    // The scheme is matched whatever its case, and a good scheme is not enough: the address with a
    // space is refused.
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {{"https://example.org/a", true}, {"HTTP://example.org", true}, {"file:///etc/passwd", false},
                 {"javascript:alert(1)", false},  {"https://a b", false},        {"no-scheme", false}};
    for (const Case& c : cases) EXPECT_EQ(Platform::OpenWebPage(c.url), c.opened) << c.url;
    // Refused addresses do not enter the record.
    EXPECT_EQ(Platform::InvokedUrls(), (Lines{"https://example.org/a", "HTTP://example.org"}));
    // The platform settings are shared by the whole process, so the defaults are put back for the
    // tests that follow.
    ASSERT_TRUE(Platform::Configure(Platform::Options(), error));
}

class MoreGemsTest : public StoreTest::SellingFixture {
protected:
    MoreGemsTest()
    {
        // The shown mark is static and outlives any one screen, so it is cleared before and after
        // each test to make their order irrelevant.
        GameStateMoreGems::ResetShown();
        m_screen = new GameStateMoreGems();
        m_machine.Register(36, m_screen);
    }
    ~MoreGemsTest() override { GameStateMoreGems::ResetShown(); }
    GameStateMoreGems* m_screen;
};

TEST_F(MoreGemsTest, ShownOnceARunWhileTheGemsAreAtMostTheThreshold)
{
    Store(GEMS, 3.0f);
    // With the threshold at 0, 3 gems are too many.
    EXPECT_FALSE(GameStateMoreGems::ShouldShow()) << "a missing threshold counts as 0";
    Zelk::g_registry->SetInt("/configuration/more-gems-show-threshold", 3);
    EXPECT_TRUE(GameStateMoreGems::ShouldShow()) << "at the threshold";
    Show(36);
    EXPECT_FALSE(GameStateMoreGems::ShouldShow());
    // 0 gems are below the threshold of 3, so it is the earlier showing that keeps the answer
    // false.
    Store(GEMS, 0.0f);
    EXPECT_FALSE(GameStateMoreGems::ShouldShow());
}

TEST_F(MoreGemsTest, WithoutThePlayScreenTheVideoOptionIsLeftOutAndOptionsCloseThenPush)
{
    Show(36);
    // The options' captions, beside their buttons.
    Lines options;
    // The prefix is 14 characters long; comparing just that part picks out the options and passes
    // over labels with other keys.
    for (const ZelkExt::UILabel* label : UiTest::FindAll<ZelkExt::UILabel>(m_screen->GetRoot())) {
        const std::string text = Zelk::NarrowString(label->GetText());
        if (text.compare(0, 14, "IDS_MORE_GEMS_") == 0) options.push_back(text);
    }
    EXPECT_EQ(options, (Lines{"IDS_MORE_GEMS_DAILY", "IDS_MORE_GEMS_BUY"}));
    // Two rows and one separator between them.
    const ZelkExt::UIComponent* daily = UiTest::FindLabel(m_screen->GetRoot(), "IDS_MORE_GEMS_DAILY");
    ASSERT_NE(daily, nullptr);
    // The label's parent is its row and the row's parent is the list. An option left out must take
    // its separator along: two options make 3 children, three would make 5.
    EXPECT_EQ(daily->GetParent()->GetParent()->GetChildren().size(), 3u);
    // The pop must be logged before the push, so that the chosen screen replaces this one instead
    // of being closed in its place. The earn option works through Choose even though its row is
    // left out.
    struct Case {
        int option;
        Lines events;
    } cases[] = {{GameStateMoreGems::OPTION_DAILY, {POP, "7:21"}},
                 {GameStateMoreGems::OPTION_EARN, {POP, "7:35"}},
                 {GameStateMoreGems::OPTION_BUY, {POP, "7:4"}}};
    for (const Case& c : cases) {
        m_log->events.clear();
        m_screen->Choose(c.option);
        EXPECT_EQ(m_log->events, c.events) << c.option;
    }
    m_log->events.clear();
    Tap(UiTest::FindButton(m_screen->GetRoot(), "IDS_BUTTON_BACK"));
    Frame();
    EXPECT_EQ(m_log->events, (Lines{POP}));
}

class VideoRewardTest : public StoreTest::SellingFixture {};

TEST_F(VideoRewardTest, HoldsItsCongratulationFourSecondsWhileTheBarFills)
{
    Skirmer::GameStateAdColony* screen = new Skirmer::GameStateAdColony();
    m_machine.Register(35, screen);
    Show(35);
    // The lookup finds the button while it is hidden too. The pointers are kept through the test
    // because the messages change within the same tree.
    const ZelkExt::UIXImageLabelButton* watch = UiTest::FindButton(screen->GetRoot(), "IDS_BUTTON_WATCH");
    const ZelkExt::UIProgressBar* bar = UiTest::FindOnly<ZelkExt::UIProgressBar>(screen->GetRoot());
    const ZelkExt::UIXTextArea* message = UiTest::FindOnly<ZelkExt::UIXTextArea>(screen->GetRoot());
    ASSERT_NE(watch, nullptr);
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(message, nullptr);
    // No video service ready on this platform: the cap text, no watch button.
    EXPECT_EQ(Zelk::NarrowString(message->GetText()), "IDS_VIDEO_FREE_GEMS_TEXT_CAP");
    EXPECT_FALSE(watch->IsVisible());
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.0f);
    // Back alone in its row, in the middle of the popup.
    const ZelkExt::UIComponent* back = UiTest::FindButton(screen->GetRoot(), "IDS_BUTTON_BACK");
    ASSERT_NE(back, nullptr);
    const ZelkExt::UIComponent* row = back->GetParent();
    // A row as wide as its one visible button shows that the hidden watch button takes up no room.
    EXPECT_EQ(row->GetWidth(), back->GetWidth());
    const ZelkExt::UIComponent* popup = row->GetParent()->GetParent();
    // Both centres come from integer halves, so they may differ by one pixel.
    EXPECT_NEAR(back->GetScreenOrigin().x + back->GetWidth() / 2, popup->GetScreenOrigin().x + popup->GetWidth() / 2, 1);

    // The service's callbacks are called by hand, as no video service will call them here.
    screen->OnVirtualCurrencyAwarded(0, "gems", 5);
    EXPECT_EQ(Zelk::NarrowString(message->GetText()), "IDS_VIDEO_FREE_GEMS_TEXT_CONGRAT");
    EXPECT_TRUE(watch->IsVisible());
    // 20 frames of 100 ms make 2.0 seconds, past the easing of the bar but only halfway through
    // the hold of the message.
    for (int i = 0; i < 20; ++i) Frame(100); // two seconds
    EXPECT_FLOAT_EQ(bar->GetProgress(), 1.0f) << "eased to full within a second";
    screen->OnVideoFailed(0);
    EXPECT_EQ(Zelk::NarrowString(message->GetText()), "IDS_VIDEO_FREE_GEMS_TEXT_CONGRAT")
        << "notices wait while the congratulation is held";
    // 21 more frames bring the total to 4.1 seconds, just past the hold. The text returns to the
    // cap and not to the failure reported meanwhile.
    for (int i = 0; i < 21; ++i) Frame(100);
    EXPECT_EQ(Zelk::NarrowString(message->GetText()), "IDS_VIDEO_FREE_GEMS_TEXT_CAP");
    // 1.2 seconds, enough for the bar to ease back.
    for (int i = 0; i < 12; ++i) Frame(100);
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.0f) << "eased back to the day's plays";
    // The same call as before now shows its error at once, since nothing is held.
    screen->OnVideoFailed(0);
    EXPECT_EQ(Zelk::NarrowString(message->GetText()), "IDS_VIDEO_FREE_GEMS_TEXT_ERROR");
}

// The platform's social back-end, recording what is published; a login
// can be refused.
class RecordingSocial : public Win32Facebook {
public:
    // A refusal is reported through the notification, while the return value stays true. The
    // notification arrives before Login returns, so the caller must have noted its waiting share
    // before it calls.
    bool Login(bool interactive, int flags) override
    {
        ++logins;
        if (refuse) {
            NotifyLoginChanged(false);
            return true;
        }
        return Win32Facebook::Login(interactive, flags);
    }
    // Recorded as path, object and the value of the first parameter. This happens before the
    // failure branch, so failed attempts are counted as well.
    bool PublishAction(const char* path, const char* object, const Parameters& parameters) override
    {
        published.push_back(std::string(path) + " " + object + " " +
                            (parameters.empty() ? std::string() : parameters.front().second));
        if (fail) {
            NotifyActionPublished(nullptr);
            return false;
        }
        return Win32Facebook::PublishAction(path, object, parameters);
    }
    int logins = 0;
    bool refuse = false;
    bool fail = false;
    Lines published;
};

class ShareTest : public StoreTest::SellingFixture {
protected:
    ShareTest()
    {
        m_screen = new Skirmer::GameStateShare();
        m_machine.Register(26, m_screen);
        // The address text takes the finished title as one of its own values, so the title has to
        // be filled in first.
        m_storage.WriteData("texts.xml",
                            "<strings><string id='IDS_LEVELUP_FACEBOOK_ACTION_TITLE'>Level $(level)!</string>"
                            "<string id='IDS_LEVELUP_FACEBOOK_ACTION_URL'>https://x/$(type)?t=$(title)</string>"
                            "</strings>");
        Zelk::g_textDict = new Zelk::TextDict();
        Zelk::g_textDict->Load("texts.xml");
    }
    ~ShareTest() override
    {
        // Members of this class are destroyed before the base destructor unregisters the remaining
        // screens, so leaving it to the base would let the screen outlive m_social.
        m_machine.Unregister(26); // before the social back-end goes
        Zelk::g_textDict = nullptr;
    }
    ZelkExt::UIXImageLabelButton* Social()
    {
        return UiTest::FindButton(m_screen->GetRoot(), "IDS_LEVELUP_FACEBOOK_BUTTON");
    }
    // The screen entered over decides what is shared; here it is the level reached.
    void OverLevelUp()
    {
        m_screen->OnEnter(nullptr, m_machine, Skirmer::SCREEN_LEVEL_UP);
    }
    // The recording back-end as the game's social service.
    struct GivenSocial {
        explicit GivenSocial(::FaceBook* social) { Skirmer::FacebookProvider::SetService(social); }
        ~GivenSocial() { Skirmer::FacebookProvider::SetService(nullptr); }
    };
    RecordingSocial m_social;
    // Declared after m_social, so the service is withdrawn before the object it points to is
    // destroyed. It is also in place before the constructor body creates the screen.
    GivenSocial m_service{&m_social};
    Skirmer::GameStateShare* m_screen;
};

TEST_F(ShareTest, ALevelUpIsPublishedOnceLoggedInWithItsTextsEncoded)
{
    // Collectible 4 supplies the level. 12 gives "Level 12!", which is encoded to "Level%2012%21"
    // inside the address, while the colon in the type stays as it is.
    Store(4, 12.0f);
    OverLevelUp();
    m_screen->OnFacebookButton();
    EXPECT_EQ(m_social.logins, 1) << "logged out: a login first";
    EXPECT_EQ(m_social.published, (Lines{"me/tarnwick:reach level https://x/tarnwick:level?t=Level%2012%21"}));
    EXPECT_FALSE(Social()->IsEnabled());
    // The direct call gets past the disabled button and publishes a second time.
    m_screen->OnFacebookButton(); // logged in now: no second login
    EXPECT_EQ(m_social.logins, 1);
    EXPECT_EQ(m_social.published.size(), 2u);
    m_screen->OnExit(nullptr, m_machine, 0);
}

TEST_F(ShareTest, ARefusedLoginAFailedActionOrNoItemGiveTheButtonBackAndShareNothing)
{
    // The refused login must come first, while the back-end is still logged out; the login at the
    // end of that pass leaves it logged in for the next. The failed action counts as 1 because the
    // attempt is recorded.
    struct Case {
        bool refuse, fail, overPurchase;
        size_t published;
    } cases[] = {{true, false, false, 0}, {false, true, false, 1}, {false, false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.published);
        m_social.refuse = c.refuse;
        m_social.fail = c.fail;
        m_social.published.clear();
        // Over the purchase-succeeded screen with no such popup: no item.
        if (c.overPurchase) m_screen->OnEnter(nullptr, m_machine, Skirmer::SCREEN_BUY_OK);
        else OverLevelUp();
        m_screen->OnFacebookButton();
        EXPECT_EQ(m_social.published.size(), c.published);
        EXPECT_TRUE(Social()->IsEnabled());
        // No share is left waiting: a login from elsewhere now publishes nothing.
        const size_t published = m_social.published.size();
        // The refusal is lifted so that this login succeeds; a share still waiting would then be
        // published and raise the count.
        m_social.refuse = false;
        m_social.Login(true, 0);
        EXPECT_EQ(m_social.published.size(), published);
        // Each pass enters the screen anew, so it has to be left first.
        m_screen->OnExit(nullptr, m_machine, 0);
    }
}

} // namespace

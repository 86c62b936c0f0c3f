// The transaction base: each purchase result becomes its one popup, the
// wait popup gives way to the result in the same frame, reports that are
// replaced or ignored, and offer-wall points announced once.
#include <gtest/gtest.h>

#include <string>

#include "PopupTree.h"
#include "StoreFixture.h"
#include "UiTestSupport.h"
#include "skirmer/game_states/store_states/GameStateBuyError.h"
#include "skirmer/game_states/store_states/GameStateBuyOk.h"
#include "skirmer/game_states/store_states/GameStateItemInfo.h"
#include "skirmer/game_states/store_states/GameStateNoCash.h"
#include "skirmer/game_states/store_states/GameStateNoLevel.h"
#include "skirmer/game_states/store_states/GameStateTapjoy.h"
#include "skirmer/game_states/store_states/GameStateTransaction.h"
#include "skirmer/game_states/store_states/GameStateWait.h"
#include "skirmer/io/MonetizationManager.h"

namespace {

using namespace Skirmer;
using Logic::StoreManager;

// Drives the transaction base through a bare screen that overrides its item handlers with empty
// bodies, so what shows comes from the base alone. A report reaches the shop, the next frame turns
// it into queued changes on the state machine, and the frame after that puts the popup on top,
// which is why the tests run two frames before looking. The fixture registers the shop and the
// popups under fixed ids, and the case tables compare those ids with the machine's current one.
// The shop's id only has to differ from the popups' ids, and it also stands for "no popup" in the
// tables.
const int SHOP = 10;

class Shop : public GameStateTransaction {
public:
    void OnResize(int, int) override {}
    void OnItemPurchased(int, const std::string&) override {}
    void OnItemEquipped(int, const std::string&, const std::string&) override {}
    void OnItemSelected(int, const std::string&) override {}
};

class GameStateTransactionTest : public StoreTest::StoreFixture {
protected:
    GameStateTransactionTest()
    {
        m_machine.Register(25, new GameStateItemInfo());
        m_machine.Register(27, new GameStateBuyOk());
        m_machine.Register(28, new GameStateNoCash());
        m_machine.Register(29, new GameStateNoLevel());
        m_machine.Register(30, new GameStateTapjoy());
        m_machine.Register(31, new GameStateWait());
        m_machine.Register(32, new GameStateBuyError());
        // The pointer is kept beside the registration so that tests can hand reports straight to
        // the shop, even while a popup covers it.
        m_machine.Register(SHOP, m_shop = new Shop());
        m_machine.RequestPush(SHOP);
        Frame();
    }
    // Closes whatever popup is on top and lets the shop be on top again.
    void CloseTop()
    {
        // Reading the current id makes this work for the shop too: a second call with no popup
        // left takes the shop itself off the stack. The pop is only a request, so the frame after
        // it is needed.
        m_machine.RequestPop(m_machine.GetCurrentId());
        Frame();
    }
    // The title and the message of the popup on top.
    std::string Shown()
    {
        // The shop is no popup, so the cast gives null when it is on top and the text becomes "no
        // popup".
        const GameStatePopup* popup = dynamic_cast<GameStatePopup*>(m_machine.GetTop());
        if (!popup) return "no popup";
        return Narrow(StoreTest::PopupTitle(*popup)->GetText()) + " / " +
               Narrow(StoreTest::PopupMessage(*popup)->GetText());
    }
    // The quads the shop draws over the screens below, each "x,y wxh".
    std::vector<std::string> Shade()
    {
        UiTest::QuadRecord record;
        // Rendering uses the shade up: after a report the first call returns one full-screen quad
        // and the next returns nothing. Call it between the report's frame and the following one.
        m_shop->Render(*UiTest::MakeSurface(1024, 600));
        return record.Take();
    }

    Shop* m_shop;
};

TEST_F(GameStateTransactionTest, EachResultPushesItsPopupWithItsData)
{
    // Results 2, 3 and 4 share popup 28, and 4 differs by its gems title. Results 6 and 42 leave
    // the shop on top, yet still dim one frame.
    struct Case {
        int type;
        const char* id;
        int result;
        int popup; // SHOP when none
        const char* shown;
    } cases[] = {
        {5, "Cash_Coins", -2, 32, "IDS_POPUP_ERROR_TITLE / IDS_POPUP_ERROR_TEXT_CASH_NOT_SUPPORTED"},
        {0, "W_Cheap", -1, 32, "IDS_POPUP_ERROR_TITLE / IDS_POPUP_ERROR_TEXT_WEAPON"},
        {0, "W_Cheap", 0, 27, "IDS_POPUP_CONGRAT_TITLE / IDS_POPUP_CONGRAT_TEXT_WEAPON"},
        {0, "W_High", 1, 29, "IDS_POPUP_NOLEVEL_TITLE / IDS_POPUP_NOLEVEL_TEXT"},
        {0, "W_Dear", 2, 28, "IDS_POPUP_NOCASH_NO_COINS_TITLE / IDS_POPUP_NOCASH_GET_MORE_TEXT"},
        {0, "W_Dear", 3, 28, "IDS_POPUP_NOCASH_NO_COINS_TITLE / IDS_POPUP_NOCASH_GET_MORE_TEXT"},
        {0, "W_Gems", 4, 28, "IDS_POPUP_NOCASH_NO_GEMS_TITLE / IDS_POPUP_NOCASH_GET_MORE_TEXT"},
        {5, "Cash_Coins", 5, 31, "IDS_POPUP_WAIT_TITLE / IDS_POPUP_WAIT_TEXT"},
        {5, "Cash_Coins", 6, SHOP, "no popup"},
        {5, "Cash_Coins", 42, SHOP, "no popup"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.result));
        // Calling the handler directly bypasses the store, so a result can be tried whatever the
        // player's balance or level.
        m_shop->OnPurchaseResult(c.type, c.id, c.result);
        Frame();
        EXPECT_EQ(Shade(), (std::vector<std::string>{"0,0 1024x600"})) << "the popup's first frame is dimmed";
        EXPECT_TRUE(Shade().empty()) << "once";
        Frame();
        EXPECT_EQ(m_machine.GetCurrentId(), c.popup);
        EXPECT_EQ(Shown(), c.shown) << "the popup got the report's item";
        if (c.popup != SHOP) CloseTop();
        // Two more frames are enough for a report that was not cleared to push its popup again.
        Frame();
        Frame();
        EXPECT_EQ(m_machine.GetCurrentId(), SHOP) << "shown once or dropped";
    }
}

TEST_F(GameStateTransactionTest, ARealPurchaseReachesTheScreenOnlyWhileItIsStacked)
{
    m_store->PurchaseAndNotify(0, "W_Dear");
    Frame();
    Frame();
    EXPECT_EQ(m_machine.GetCurrentId(), 28);
    CloseTop();
    CloseTop(); // the shop leaves the stack
    // Bought while the shop is off the stack. Had the report been kept, popup 28 would be on top
    // two frames after the shop returns.
    m_store->PurchaseAndNotify(0, "W_Dear");
    m_machine.RequestPush(SHOP);
    Frame();
    Frame();
    EXPECT_EQ(m_machine.GetCurrentId(), SHOP) << "no longer an observer, it had nothing to show";
}

TEST_F(GameStateTransactionTest, AResultUnderTheWaitPopupReplacesItInOneFrame)
{
    struct Case {
        int result;
        int after; // the screen on top once the wait popup has gone
    } cases[] = {{0, 27}, {-1, 32}, {6, SHOP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // Result 5 opens the wait popup, 31, and the next report then arrives while the shop lies
        // beneath it. With result 0 the top goes from 31 to 27; with 6 the wait closes and the
        // shop is left.
        m_shop->OnPurchaseResult(5, "Cash_Coins", 5);
        Frame();
        Frame();
        ASSERT_EQ(m_machine.GetCurrentId(), 31);
        Frame();
        EXPECT_EQ(m_machine.GetCurrentId(), 31) << "the wait stays while nothing arrives";
        m_shop->OnPurchaseResult(5, "Cash_Coins", c.result);
        Frame(); // queues the pop of the wait and the result's push
        Frame();
        EXPECT_EQ(m_machine.GetCurrentId(), c.after);
        if (c.after != SHOP) CloseTop();
    }
}

TEST_F(GameStateTransactionTest, LaterReportsWinExceptAPaymentStartedAfterAResult)
{
    m_shop->OnPurchaseResult(0, "W_Cheap", 0);
    // No frame runs between the two reports, so they compete for the same pending place: 0
    // followed by 5 still shows 27, while 0 followed by 1 below shows 29.
    m_shop->OnPurchaseResult(5, "Cash_Coins", 5);
    Frame();
    Frame();
    EXPECT_EQ(m_machine.GetCurrentId(), 27) << "the finished payment is kept";
    CloseTop();
    m_shop->OnPurchaseResult(0, "W_Cheap", 0);
    m_shop->OnPurchaseResult(0, "W_High", 1);
    Frame();
    Frame();
    EXPECT_EQ(m_machine.GetCurrentId(), 29) << "only the later of two results";
    CloseTop();

    // A report under the item information waits until the shop is on top.
    m_shop->OnItemInfo(4, "Potion_Map");
    Frame();
    Frame();
    ASSERT_EQ(m_machine.GetCurrentId(), 25);
    EXPECT_EQ(Shown(), "Map potion / Shows the way");
    m_shop->OnPurchaseResult(0, "W_Cheap", -1);
    Frame();
    Frame();
    EXPECT_EQ(m_machine.GetCurrentId(), 25);
    CloseTop();
    // The frame inside the close removes the item information, and this one brings up the error
    // that was held since before it.
    Frame();
    EXPECT_EQ(m_machine.GetCurrentId(), 32);
}

TEST_F(GameStateTransactionTest, OfferWallPointsAreAnnouncedOnceWhenNothingIsPending)
{
    Io::MonetizationManager::Services none;
    // The constructor makes the object reachable through Instance(), so the result is not stored
    // here and DeleteInstance() must end the test.
    new Io::MonetizationManager(none);
    Io::MonetizationManager::Instance()->m_pendingOfferWallPoints = 7;
    // This frame takes the 7 points and queues popup 30. Points are no purchase report, so nothing
    // is dimmed.
    Frame();
    EXPECT_TRUE(Shade().empty()) << "no report to dim for";
    Frame();
    EXPECT_EQ(m_machine.GetCurrentId(), 30);
    EXPECT_EQ(Shown(), "IDS_POPUP_TAPJOY_TITLE / The wall gave you 7 gems");
    EXPECT_EQ(Io::MonetizationManager::Instance()->m_pendingOfferWallPoints, 0);
    CloseTop();
    Frame();
    EXPECT_EQ(m_machine.GetCurrentId(), SHOP) << "announced once";
    Io::MonetizationManager::DeleteInstance();
}

} // namespace

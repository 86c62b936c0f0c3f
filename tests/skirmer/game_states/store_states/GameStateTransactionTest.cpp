// The transaction base: each purchase result becomes its one popup, the
// wait popup gives way to the result in the same frame, reports that are
// replaced or ignored, and offer-wall points announced once.
#include <gtest/gtest.h>

#include <string>

#include "StoreFixture.h"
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
        m_machine.Register(25, m_info = new GameStateItemInfo());
        m_machine.Register(27, m_ok = new GameStateBuyOk());
        m_machine.Register(28, m_noCash = new GameStateNoCash());
        m_machine.Register(29, new GameStateNoLevel());
        m_machine.Register(30, m_wall = new GameStateTapjoy());
        m_machine.Register(31, new GameStateWait());
        m_machine.Register(32, m_error = new GameStateBuyError());
        m_machine.Register(SHOP, m_shop = new Shop());
        m_machine.RequestPush(SHOP);
        Frame();
    }
    // Closes whatever popup is on top and lets the shop be on top again.
    void CloseTop()
    {
        m_machine.RequestPop(m_machine.GetCurrentId());
        Frame();
    }

    Shop* m_shop;
    GameStateItemInfo* m_info;
    GameStateBuyOk* m_ok;
    GameStateNoCash* m_noCash;
    GameStateTapjoy* m_wall;
    GameStateBuyError* m_error;
};

TEST_F(GameStateTransactionTest, EachResultPushesItsPopupWithItsData)
{
    struct Case {
        int type;
        const char* id;
        int result;
        int popup; // SHOP when none
    } cases[] = {
        {5, "Cash_Coins", -2, 32}, {0, "W_Cheap", -1, 32}, {0, "W_Cheap", 0, 27}, {0, "W_High", 1, 29},
        {0, "W_Dear", 2, 28},      {0, "W_Dear", 3, 28},   {0, "W_Gems", 4, 28},  {5, "Cash_Coins", 5, 31},
        {5, "Cash_Coins", 6, SHOP}, {5, "Cash_Coins", 42, SHOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.result));
        m_shop->OnPurchaseResult(c.type, c.id, c.result);
        Frame();
        EXPECT_EQ(m_shop->GetPending(), 0) << "shown or dropped at the update";
        EXPECT_EQ(m_shop->IsDimPending(), true) << "the popup's first frame is dimmed";
        Frame();
        EXPECT_EQ(m_machine.GetCurrentId(), c.popup);
        if (c.popup != SHOP) CloseTop();
    }
    EXPECT_EQ(m_error->GetErrorCode(), -1);
    EXPECT_EQ(m_error->GetItemId(), "W_Cheap");
    EXPECT_EQ(m_ok->GetItemType(), 0);
    EXPECT_FLOAT_EQ(m_noCash->GetMissingGems(), 40.0f) << "the no-cash popup got the item";
}

TEST_F(GameStateTransactionTest, ARealPurchaseReachesTheScreenOnlyWhileItIsStacked)
{
    m_store->PurchaseAndNotify(0, "W_Dear");
    Frame();
    Frame();
    EXPECT_EQ(m_machine.GetCurrentId(), 28);
    CloseTop();
    CloseTop(); // the shop leaves the stack
    m_store->PurchaseAndNotify(0, "W_Dear");
    EXPECT_EQ(m_shop->GetPending(), 0) << "no longer an observer";
}

TEST_F(GameStateTransactionTest, AResultUnderTheWaitPopupReplacesItInOneFrame)
{
    struct Case {
        int result;
        int after; // the screen on top once the wait popup has gone
    } cases[] = {{0, 27}, {-1, 32}, {6, SHOP}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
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
    m_shop->OnPurchaseResult(5, "Cash_Coins", 5);
    EXPECT_EQ(m_shop->GetResult(), 0) << "the finished payment is kept";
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
    EXPECT_EQ(m_info->GetItemId(), "Potion_Map");
    m_shop->OnPurchaseResult(0, "W_Cheap", -1);
    Frame();
    Frame();
    EXPECT_EQ(m_machine.GetCurrentId(), 25);
    CloseTop();
    Frame();
    EXPECT_EQ(m_machine.GetCurrentId(), 32);
}

TEST_F(GameStateTransactionTest, OfferWallPointsAreAnnouncedOnceWhenNothingIsPending)
{
    Io::MonetizationManager::Services none;
    new Io::MonetizationManager(none);
    Io::MonetizationManager::Instance()->m_pendingOfferWallPoints = 7;
    Frame();
    EXPECT_FALSE(m_shop->IsDimPending());
    Frame();
    EXPECT_EQ(m_machine.GetCurrentId(), 30);
    EXPECT_EQ(m_wall->GetAmount(), 7);
    EXPECT_EQ(Io::MonetizationManager::Instance()->m_pendingOfferWallPoints, 0);
    CloseTop();
    Frame();
    EXPECT_EQ(m_machine.GetCurrentId(), SHOP) << "announced once";
    Io::MonetizationManager::DeleteInstance();
}

} // namespace

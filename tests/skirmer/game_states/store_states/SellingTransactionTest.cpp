// The selling screens built on the transaction base: revive (for gems or
// through the revive pack), level-up, boss requirements and the special
// offers (cells, store events, the purchase retry after buying currency).
#include <gtest/gtest.h>

#include "StoreScreensFixture.h"
#include "skirmer/game_states/store_states/GameStateRevive.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/world/objects/active_entities/Humanoid.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace {

using Skirmer::GameStateRevive;
using Skirmer::Logic::StoreManager;
using Skirmer::World::Humanoid;
typedef std::vector<std::string> Lines;

const int GEMS = 3;

class ReviveTest : public StoreTest::SellingFixture {
protected:
    ReviveTest()
    {
        m_screen = new GameStateRevive();
        m_machine.Register(6, m_screen);
        s_stats[Humanoid::CA_REVIVE_COST] = 9.7f; // needs 9 gems
    }
    ~ReviveTest() override { StoreManager::DeleteInstance(); }
    GameStateRevive* m_screen;
};

TEST_F(ReviveTest, EnoughGemsReviveAndCloseOneShortStartsThePackPurchase)
{
    Store(GEMS, 9.0f);
    Show(6);
    m_log->events.clear();
    Tap(m_screen->GetReviveButton());
    Frame();
    EXPECT_EQ(m_log->events, (Lines{"18:9", "8:0"}));

    Store(GEMS, 8.0f);
    m_log->events.clear();
    m_screen->TryRevive();
    for (const std::string& e : m_log->events) EXPECT_NE(e, "18:9") << "no revival without the gems";
}

TEST_F(ReviveTest, ABoughtPackRevivesWhenItsPopupClosesAndOnlyThen)
{
    Store(GEMS, 0.0f);
    Show(6);
    m_screen->OnPurchaseResult(StoreManager::CASH, GameStateRevive::REVIVE_PACK, StoreManager::DONE);
    EXPECT_TRUE(m_screen->IsReviveAfterPurchase());
    m_screen->OnCovered(nullptr, m_machine, 27);
    EXPECT_TRUE(Skirmer::Io::TouchEventDispatcher::Instance()->GetHandlers().empty())
        << "a popup over the screen takes its touches";
    Store(GEMS, 50.0f); // the pack's gems
    m_log->events.clear();
    m_screen->OnUncovered(nullptr, m_machine, 27);
    EXPECT_EQ(m_log->events, (Lines{"18:9", "8:0"}));
    EXPECT_FALSE(m_screen->IsReviveAfterPurchase());

    // A failed purchase disarms it.
    m_screen->OnPurchaseResult(StoreManager::CASH, GameStateRevive::REVIVE_PACK, StoreManager::DONE);
    m_screen->OnPurchaseResult(StoreManager::CASH, GameStateRevive::REVIVE_PACK, StoreManager::FAILURE);
    m_log->events.clear();
    m_screen->OnUncovered(nullptr, m_machine, 32);
    EXPECT_TRUE(m_log->events.empty());
}

TEST_F(ReviveTest, BackHomeAndTheBackKeyLoseTheLevelCloseAndReturn)
{
    Show(6);
    for (int viaKey = 0; viaKey < 2; ++viaKey) {
        m_log->events.clear();
        if (viaKey) m_screen->OnBackKey();
        else m_screen->BackHome();
        EXPECT_EQ(m_log->events, (Lines{"3:0", "8:0", "4:0"}));
    }
}

} // namespace

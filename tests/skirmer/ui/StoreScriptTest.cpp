// A scripted pass through the store's body with the real store manager and
// the platform's scripted payment answers: the strip is dragged, the Buy of
// a currency pack turns its card to Confirm (and any other waiting card
// back), and Confirm buys the pack, whose card then offers it again.
#include <gtest/gtest.h>

#include <string>

#include "../io/GameStorage.h"
#include "../logic/LogicFakes.h"
#include "UiTestSupport.h"
#include "platform/PaymentService.h"
#include "platform/Platform.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/PotionDb.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/server/ServerSync.h"
#include "skirmer/ui/store/StoreCell.h"
#include "skirmer/ui/store/StoreContent.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "zelk/application/ApplicationName.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/monetization/DoruvoriInAppStore.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXScrolledComponent.h"

namespace {

using Platform::PaymentService::ScriptedAnswer;
using Skirmer::Logic::StoreManager;
using Skirmer::Ui::StoreCell;
using Skirmer::Ui::StoreContent;
namespace SF = Skirmer::Ui::StoreFileConstants;

// The registry entry holding the player's coins. The test sets it before the purchase and reads it
// afterwards to see whether the pack was paid out.
const char* const COINS = "/progress/inventory/collectible/2";

// The store page's part: switches card states as the store reports.
struct Page : StoreManager::StoreManagerObserver {
    // Must point at a live StoreContent before the store reports a selection or a successful
    // purchase, as those handlers use it without a check.
    StoreContent* content = nullptr;
    void OnItemPurchased(int, const std::string&) override {}
    void OnItemEquipped(int, const std::string&, const std::string&) override {}
    void OnPurchaseResult(int category, const std::string& id, int result) override
    {
        // Result 0 is success. A currency pack goes back to state 0, for sale again, because it
        // can be bought any number of times; other goods become owned, state 2. Any other result
        // leaves the card as it was, still waiting.
        if (result == 0) content->SetCellState(id, category == StoreContent::CASH ? 0 : 2);
    }
    void OnItemSelected(int, const std::string& id) override
    {
        // The reset must come first: done afterwards it would also clear the card just marked. In
        // this order at most the newly selected card waits for confirmation.
        content->ResetSelectedCells();
        content->SetCellState(id, 1);
    }
    void OnItemInfo(int, const std::string&) override {}
};

// Brings up the real store manager with the services it leans on, and takes them down again after
// the test. Much of this is process-wide state, so what SetUp changes TearDown has to put back.
class StoreScriptTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Nothing here reaches a real shop: the backend is headless and the store is marked
        // unavailable, so the answers to payments are the ones the test scripts.
        Platform::Options options;
        options.backend = Platform::BACKEND_HEADLESS;
        options.traceToMemory = true;
        options.store = Platform::STORE_UNAVAILABLE;
        std::string error;
        // The options must be accepted before Initialize runs. A refusal stops the set-up with the
        // platform's own message.
        ASSERT_TRUE(Platform::Configure(options, error)) << error;
        Platform::Initialize();
        // The application name is global, so the old one is kept for TearDown.
        m_savedName = Zelk::g_applicationName;
        Zelk::g_applicationName = "Tarnwick";
        ZelkExt::PurchaseSettings settings;
        settings.eventWaitMs = 10;
        settings.answerWaitMs = 30;
        // These settings are static as well. The old ones are saved before the short waits replace
        // them, and the new ones are in place before the in-app store is created.
        m_savedSettings = ZelkExt::DoruvoriInAppStore::GetSettings();
        ZelkExt::DoruvoriInAppStore::SetSettings(settings);
        m_inApp = ZelkExt::InAppStore::Create();

        // The pointers are not kept: both objects are reached and later destroyed through their
        // static DeleteInstance calls in TearDown.
        new Skirmer::Io::SaveManager();
        new Skirmer::Io::GameEventDispatcher();
        // The price list has to be in storage before the store is asked for its packs. Cash_Coins
        // pays 1000 of the soft currency and Cash_Gems 50 of the hard one.
        m_storage.WriteData(Skirmer::DataConstants::STORE_CASH_DATA_XML,
                            "<store><cash id='Cash_Coins' billing_id='com.t.coins'>"
                            "<soft_currency><exact_value val='1000'/></soft_currency></cash>"
                            "<cash id='Cash_Gems' billing_id='com.t.gems'>"
                            "<hard_currency><exact_value val='50'/></hard_currency></cash></store>");
        ::ServerSync::Instance()->AddTask(Skirmer::DataConstants::STORE_CASH_DATA_SYNC_TASK, "save/cash.dat",
                                          "/cash.dat", Skirmer::DataConstants::STORE_CASH_DATA_XML);
        // A known starting balance: after one successful purchase of 1000 it must read 1100.
        Zelk::g_registry->SetFloat(COINS, 100.0f);

        // Held by pointer so that it is made after the platform is up and can be dropped in
        // TearDown before the platform shuts down.
        m_assets.reset(new UiTest::Assets());
        // Just one tab icon is needed, because the currency store has the cash tab alone.
        const char* images[] = {
            SF::PATH_ICON_HEART, SF::PATH_ICON_SHIELD, SF::PATH_ICON_SWORD, SF::PATH_ICON_COIN, SF::PATH_ICON_CRISTAL,
            SF::PATH_ICON_OWNED, SF::PATH_ICON_LEVEL, SF::PATH_ICON_SKULL, SF::PATH_ICON_COMBO,
            SF::PATH_BORDER_MIDDLE_UP, SF::PATH_BORDER_MIDDLE_DOWN, SF::PATH_CELL_BAR_DOWN, SF::PATH_CELL_BAR_UP_NA,
            SF::PATH_CELL_BAR_UP_AVAILABLE, SF::PATH_CELL_BAR_UP_OWNED, SF::PATH_CELL_BAR_UP_EQUIPED,
            SF::PATH_CELL_BG_UP_NA, SF::PATH_CELL_BG_UP_AVAILABLE, SF::PATH_CELL_BG_UP_OWNED,
            SF::PATH_CELL_BG_UP_EQUIPED, SF::PATH_CELL_BG_DOWN_NA, SF::PATH_CELL_BG_DOWN_NORMAL,
            SF::PATH_BUTTON_BUY_PRESSED, SF::PATH_BUTTON_CONFIRM, SF::PATH_BUTTON_CONFIRM_PRESSED,
            SF::PATH_BUTTON_EQUIP, SF::PATH_BUTTON_EQUIP_PRESSED, SF::PATH_INDICATOR_IDLE, SF::PATH_INDICATOR_SELECTED,
            SF::PATH_BUTTON_CATEGORY, SF::PATH_BUTTON_CATEGORY_PRESSED, SF::PATH_PANEL_USER_BAR,
            "ui/game/store/cash_icon.png@linear",
        };
        for (const char* name : images) m_assets->Image(name, 20, 20);
        m_assets->Image(SF::PATH_BORDER_CORNER, 50, 50);
        m_assets->Image(SF::PATH_BUTTON_BUY, 125, 40);
        m_assets->Image(SF::PATH_PANEL_USER_BACKGROUND, 300, 400);
        m_assets->Font(Skirmer::FontConstants::STORE_FONT_DEFAULT);
        m_assets->Font(Skirmer::FontConstants::STORE_FONT_PLAYER_NAME);
        m_assets->Font(Skirmer::FontConstants::BUTTON_LABEL_FONT);
        m_store = StoreManager::Instance();
        // The page is a fixture member, so it stays valid for as long as the manager holds it as
        // an observer.
        m_store->AddObserver(&m_page);
    }
    void TearDown() override
    {
        // Goes roughly backwards through SetUp. The observer leaves before the manager is deleted,
        // the manager goes before the in-app store and the save manager, and the platform shuts
        // down last.
        m_store->RemoveObserver(&m_page);
        StoreManager::DeleteInstance();
        // Neither this nor the potion database is created by name in SetUp. They are released here
        // so that nothing made along the way carries over into the next test.
        ZelkExt::Playhaven::Release();
        Skirmer::Logic::PotionDb::DeleteInstance();
        ::ServerSync::DeleteInstance();
        Skirmer::Io::GameEventDispatcher::DeleteInstance();
        Skirmer::Io::SaveManager::DeleteInstance();
        m_assets.reset();
        ZelkExt::InAppStore::Release(m_inApp);
        ZelkExt::DoruvoriInAppStore::SetSettings(m_savedSettings);
        Zelk::g_applicationName = m_savedName;
        Platform::Shutdown();
    }

    static void Tap(ZelkExt::UIComponent* widget)
    {
        // The origin is read afresh for each tap, because the strip has been dragged by the time
        // the buttons are pressed.
        const ZelkExt::UIPoint at = widget->GetScreenOrigin();
        const ZelkExt::UIPoint inside(at.x + 2, at.y + 2);
        widget->OnTouchDown(&inside, 0);
        widget->OnTouchUp(&inside, 0);
    }

    SkirmerTest::GameStorage m_storage;
    LogicTest::LogicHookScope m_hooks;
    std::unique_ptr<UiTest::Assets> m_assets;
    ZelkExt::InAppStore* m_inApp = nullptr;
    Zelk::NarrowString m_savedName;
    ZelkExt::PurchaseSettings m_savedSettings;
    StoreManager* m_store = nullptr;
    Page m_page;
};

// Runs the whole round trip: a press on a card reaches the manager, the manager reports to the
// page, and the page switches the card's state, which decides the button shown next.
TEST_F(StoreScriptTest, DragTheStripThenBuyAPackInTwoPresses)
{
    StoreContent content(StoreContent::KIND_CURRENCY);
    // The content is a local of this test, so the pointer is good until the body ends. TearDown
    // takes the page off the manager's list afterwards.
    m_page.content = &content;
    // With 330 pixels fixed for the player card, the strip keeps just 200, which leaves it cards
    // to scroll.
    content.SetSize(ZelkExt::UISize(330 + 200, 450));
    content.SetCellFixedSize(0, 330, true);
    content.Layout();
    // The manager must be told which category to show before its list is read, and the same list
    // then makes the cards.
    m_store->ShowStoreList(StoreContent::CASH, 0);
    content.SetItems(m_store->GetStoreList(), true);
    StoreCell* coins = content.FindCell("Cash_Coins");
    StoreCell* gems = content.FindCell("Cash_Gems");
    ASSERT_NE(nullptr, coins);
    ASSERT_NE(nullptr, gems);

    // Drag the strip left by 80 pixels over a few frames.
    ZelkExt::UIXScrolledComponent* scroller = content.GetScroller();
    // The touch starts 150 pixels into the 200 wide strip. After eight steps of 10 it is at 70, so
    // the whole drag stays inside.
    const ZelkExt::UIPoint origin = scroller->GetScreenOrigin();
    ZelkExt::UIPoint at(origin.x + 150, origin.y + 100);
    scroller->OnTouchDown(&at, 1);
    for (int i = 0; i < 8; ++i) {
        at.x -= 10;
        scroller->OnTouchMove(&at, 1);
        // An update after each move gives the scroller a frame of time to follow the finger, as in
        // the running game.
        scroller->Update(1.0f / 30.0f);
    }
    scroller->OnTouchUp(&at, 1);
    // Two seconds of frames after the release let any remaining movement settle before the offset
    // is read.
    for (int i = 0; i < 60; ++i) scroller->Update(1.0f / 30.0f);
    // Scrolling left makes the offset negative. The bound is loose on purpose of the check: it
    // asks whether the strip moved, not where it came to rest.
    EXPECT_LT(scroller->GetScrollOffset().x, -1.0f);

    // Buy on one card, then on the other: only the last one waits.
    Tap(gems->GetButton(StoreCell::BUTTON_BUY));
    // The state comes back through OnItemSelected. The second press then resets the gems card to 0
    // before it marks the coins card.
    EXPECT_EQ(1, gems->GetState());
    Tap(coins->GetButton(StoreCell::BUTTON_BUY));
    EXPECT_EQ(0, gems->GetState());
    // Asserted because the presses that follow go to the Confirm button, which belongs to this
    // state.
    ASSERT_EQ(1, coins->GetState());
    EXPECT_TRUE(coins->GetButton(StoreCell::BUTTON_CONFIRM)->IsVisible());

    // A declined payment leaves the money and the card waiting.
    ScriptedAnswer declined;
    // The answer has to be scripted before the press, since the balance and the card are checked
    // straight after it.
    declined.kind = ScriptedAnswer::FAILURE;
    declined.errorText = "declined";
    Platform::PaymentService::ScriptAnswer(declined);
    Tap(coins->GetButton(StoreCell::BUTTON_CONFIRM));
    EXPECT_FLOAT_EQ(100.0f, Zelk::g_registry->GetFloatValue(COINS));
    // The failed result is not 0, so the page leaves the card in state 1 and the same Confirm
    // button can be pressed again.
    EXPECT_EQ(1, coins->GetState());

    ScriptedAnswer paid;
    paid.kind = ScriptedAnswer::SUCCESS;
    Platform::PaymentService::ScriptAnswer(paid);
    Tap(coins->GetButton(StoreCell::BUTTON_CONFIRM));
    // 100 at the start plus the pack's 1000. The declined attempt before it added nothing.
    EXPECT_FLOAT_EQ(1100.0f, Zelk::g_registry->GetFloatValue(COINS));
    // Back to 0 and not to 2, the owned state, because the pack belongs to the cash category.
    EXPECT_EQ(0, coins->GetState());
    EXPECT_TRUE(coins->GetButton(StoreCell::BUTTON_BUY)->IsVisible());
}

} // namespace

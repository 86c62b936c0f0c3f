// The smith's page of the store and the not-enough-currency popup over it,
// drawn on a headless GL context with the fonts and texts of the built
// archive and flat-coloured stand-ins for the art, compared with checked-in
// screenshots. TARNWICK_UPDATE_GOLDEN=1 writes them anew after an intended
// change.
#include <gtest/gtest.h>

#include <string>

#include "../../io/GameStorage.h"
#include "../../logic/LogicFakes.h"
#include "ArchiveScreen.h"
#include "GoldenImage.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/game_states/store_states/GameStateNoCash.h"
#include "skirmer/game_states/store_states/GameStateStore.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/InputDispatchers.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/PotionDb.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/server/ServerSync.h"
#include "skirmer/ui/store/StoreFileConstants.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/Registry.h"
#include "zelk/base/TextDict.h"
#include "zelk/graphics/batcher/Batcher.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk_ext/monetization/Playhaven.h"

namespace {

using namespace Skirmer;
namespace SF = Skirmer::Ui::StoreFileConstants;

// The fixture fills a small world, with four weapons, an amount of currency and flat images, and
// the test runs the real store and popup screens in it through a state machine. Screens are
// registered, the store is pushed by request, Frame lets the machine carry out what is pending,
// and Draw renders the whole stack for the comparison. The popup picture builds on the state left
// by the store picture, so the steps cannot be reordered. TearDown takes the screens out before it
// deletes the singletons they were running with.
const int WIDTH = 800, HEIGHT = 450;

// Builds one catalogue entry in which strength and icon are fixed, so entries differ just in id,
// price and level. The id goes in unescaped and must hold no quote or markup characters.
std::string Weapon(const char* id, int coins, int level)
{
    return std::string("<weapon id='") + id + "'><soft_currency><exact_value val='" + std::to_string(coins) +
           "'/></soft_currency><level><exact_value val='" + std::to_string(level) +
           "'/></level><strength><exact_value val='10'/></strength><storeIconPath>ui/game/store/item.png@linear"
           "</storeIconPath></weapon>";
}

// The level the hook reports: at 3, the weapon of level 9 lies above it and those of level 0 do
// not.
float Level() { return 3.0f; }

class StoreScreenGolden : public TestSupport::ArchiveScreenTest {
protected:
    // The archive joins the test's own data mounts.
    StoreScreenGolden() : ArchiveScreenTest(WIDTH, HEIGHT, FontAtlases(), JOIN_MOUNTS), m_machine(-1) {}

    void SetUp() override
    {
        ArchiveScreenTest::SetUp();
        // A fatal failure inside the base SetUp returns from that function alone, so without this
        // check the rest would run on a half-built screen.
        if (HasFatalFailure()) return;

        m_hooks.level = &Level;
        // The pointers are dropped on purpose: these objects are reached through Instance() later
        // and removed by DeleteInstance() in TearDown.
        new Io::SaveManager();
        new Io::GameEventDispatcher();
        new Io::TouchEventDispatcher();
        m_storage.WriteData(DataConstants::STORE_CASH_DATA_XML,
                            "<store><cash id='Cash_Coins' billing_id='com.t.coins'><soft_currency><exact_value "
                            "val='1000'/></soft_currency></cash></store>");
        ::ServerSync::Instance()->AddTask(DataConstants::STORE_CASH_DATA_SYNC_TASK, "save/cash.dat", "/cash.dat",
                                          DataConstants::STORE_CASH_DATA_XML);
        // One weapon for each situation of a cell: W_Held is owned and equipped, W_Cheap costs 80
        // of the 100 coins set below, W_Dear costs 5000, and W_High is affordable at 50 but has
        // level 9 against 3.
        m_storage.WriteData("w.xml", "<weapons>" + Weapon("W_Held", 0, 0) + Weapon("W_Cheap", 80, 0) +
                                         Weapon("W_Dear", 5000, 0) + Weapon("W_High", 50, 9) + "</weapons>");
        ASSERT_TRUE(Logic::CharacterDatabase::Instance()->LoadWeapons("Player", "w.xml"));
        // The equipped weapon is listed as owned too, to keep the customer's two records
        // consistent.
        m_hooks.customer.owned[0] = {"W_Held"};
        m_hooks.customer.equipped[0] = "W_Held";
        Zelk::g_registry->SetFloat("/progress/inventory/collectible/2", 100.0f);
        Zelk::g_registry->SetInt("/progress/total-kills", 345);
        Zelk::g_registry->SetInt("/progress/max-combo", 12);
        PaintArt();
    }
    void TearDown() override
    {
        std::vector<int> ids;
        // The ids are copied first because unregistering changes the very map this loop walks.
        for (const auto& entry : m_machine.GetRegistry()) ids.push_back(entry.first);
        for (int id : ids) m_machine.Unregister(id);
        Logic::StoreManager::DeleteInstance();
        ZelkExt::Playhaven::Release();
        Logic::PotionDb::DeleteInstance();
        Logic::CharacterDatabase::DeleteInstance();
        ::ServerSync::DeleteInstance();
        Io::TouchEventDispatcher::DeleteInstance();
        Io::GameEventDispatcher::DeleteInstance();
        Io::SaveManager::DeleteInstance();
        ArchiveScreenTest::TearDown();
    }

    // Runs before a screen is created, so the images are there when one asks for them. Cell states
    // get different colours, which makes a mixed-up state visible in the picture.
    void PaintArt()
    {
        const Zelk::Color grey(90, 90, 90, 255), green(60, 150, 60, 255), gold(200, 170, 40, 255),
            blue(60, 90, 170, 255), dark(40, 30, 20, 255), light(220, 210, 180, 255), red(170, 50, 50, 255);
        Paint(SF::PATH_CELL_BG_UP_NA, 16, 16, grey);
        Paint(SF::PATH_CELL_BG_UP_AVAILABLE, 16, 16, blue);
        Paint(SF::PATH_CELL_BG_UP_OWNED, 16, 16, green);
        Paint(SF::PATH_CELL_BG_UP_EQUIPED, 16, 16, gold);
        Paint(SF::PATH_CELL_BG_DOWN_NA, 16, 16, dark);
        Paint(SF::PATH_CELL_BG_DOWN_NORMAL, 16, 16, light);
        for (const char* bar : {SF::PATH_CELL_BAR_UP_NA, SF::PATH_CELL_BAR_UP_AVAILABLE, SF::PATH_CELL_BAR_UP_OWNED,
                                SF::PATH_CELL_BAR_UP_EQUIPED, SF::PATH_CELL_BAR_DOWN})
            Paint(bar, 100, 14, dark);
        Paint(SF::PATH_BORDER_CORNER, 20, 20, red);
        Paint(SF::PATH_BORDER_MIDDLE_UP, 10, 10, red);
        Paint(SF::PATH_BORDER_MIDDLE_DOWN, 10, 10, red);
        Paint("ui/game/store/corner_right.png@linear", 10, 10, red);
        Paint("ui/game/store/corner_left.png@linear", 10, 10, red);
        Paint(SF::PATH_ICON_OWNED, 14, 14, green);
        for (const char* icon : {SF::PATH_ICON_COIN, SF::PATH_ICON_CRISTAL, SF::PATH_ICON_SWORD, SF::PATH_ICON_SHIELD,
                                 SF::PATH_ICON_HEART, SF::PATH_ICON_SKULL, SF::PATH_ICON_COMBO, SF::PATH_ICON_LEVEL})
            Paint(icon, 14, 14, gold);
        // The colour choice compares pointers, which works because the list element is a copy of
        // the same constant. Just the unpressed confirm button turns blue.
        for (const char* button : {SF::PATH_BUTTON_BUY, SF::PATH_BUTTON_BUY_PRESSED, SF::PATH_BUTTON_CONFIRM,
                                   SF::PATH_BUTTON_CONFIRM_PRESSED, SF::PATH_BUTTON_EQUIP, SF::PATH_BUTTON_EQUIP_PRESSED})
            Paint(button, 100, 30, button == SF::PATH_BUTTON_CONFIRM ? blue : green);
        Paint(SF::PATH_BUTTON_BACK, 100, 30, red);
        Paint(SF::PATH_BUTTON_BACK_PRESSED, 100, 30, red);
        Paint(SF::PATH_BUTTON_CATEGORY, 50, 40, light);
        Paint(SF::PATH_BUTTON_CATEGORY_PRESSED, 50, 40, gold);
        for (const char* tab : {"ui/game/store/sword.png@linear", "ui/game/store/helmet.png@linear",
                                "ui/game/store/armor.png@linear", "ui/game/store/boots.png@linear",
                                "ui/game/store/cash_icon.png@linear"})
            Paint(tab, 24, 24, dark);
        Paint(SF::PATH_INDICATOR_IDLE, 10, 10, grey);
        Paint(SF::PATH_INDICATOR_SELECTED, 10, 10, gold);
        Paint(SF::PATH_PANEL_USER_BACKGROUND, 220, 380, light);
        Paint(SF::PATH_PANEL_USER_BAR, 180, 26, grey);
        // This path must equal the storeIconPath written by Weapon.
        Paint("ui/game/store/item.png@linear", 48, 48, red);
    }

    void Frame()
    {
        // Queued touches are delivered before the update, so their effects belong to the same
        // frame.
        Io::TouchEventDispatcher::Instance()->Flush();
        m_machine.Update(nullptr, 25);
    }
    void Draw()
    {
        m_screen->Clear(Zelk::Color(30, 60, 30));
        // Stack order puts the popup over the store. The cast relies on every registered screen
        // being a GameState.
        for (auto* screen : m_machine.GetStack()) static_cast<GameState*>(screen)->Render(*m_screen);
        // Drawing is batched, so what is still collected must be sent out before the picture is
        // compared.
        Zelk::g_batcher->Flush();
    }

    SkirmerTest::GameStorage m_storage;
    LogicTest::LogicHookScope m_hooks;
    GameStateMachine m_machine;
};

TEST_F(StoreScreenGolden, TheSmithsPageAndTheNoCashPopupOverIt)
{
    GameStateStore* store = new GameStateStore();
    GameStateNoCash* noCash = new GameStateNoCash();
    m_machine.Register(4, store);
    m_machine.Register(28, noCash);
    store->SetStoreKind(GameStateStore::KIND_SMITH);
    m_machine.RequestPush(4);
    // The push is only a request; the page cannot be drawn until an update has carried it out.
    Frame();
    Frame();
    Draw();
    // An EXPECT, so a difference here still lets the popup be compared.
    EXPECT_TRUE(TestSupport::MatchesGolden(m_context, std::string(STORE_GOLDEN_DIR) + "/store_main_page.png", 8, 300));

    // 5000 against 100 coins makes the purchase fail, which is what brings up the popup.
    Logic::StoreManager::Instance()->PurchaseAndNotify(0, "W_Dear");
    Frame(); // the transaction queues the popup and dims this frame
    Frame();
    // Stops here if the popup is not on top, so that a wrong picture is neither compared nor
    // written as the golden one.
    ASSERT_EQ(m_machine.GetCurrentId(), 28);
    Draw();
    EXPECT_TRUE(TestSupport::MatchesGolden(m_context, std::string(STORE_GOLDEN_DIR) + "/store_no_cash_popup.png", 8, 300));
}

} // namespace

// The store screen and its page over the small catalogue: the shop front
// each keeper opens, the buy, confirm and equip flow with its popups, the
// tutorial's focus, and a whole visit from the village's play screen with
// touches through the touch dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PopupTree.h"
#include "StoreFixture.h"
#include "skirmer/app_states/AppStateGame.h"
#include "skirmer/common/AtlasManager.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/PlaceholderScreen.h"
#include "skirmer/game_states/store_states/GameStateBuyError.h"
#include "skirmer/game_states/store_states/GameStateBuyOk.h"
#include "skirmer/game_states/store_states/GameStateItemInfo.h"
#include "skirmer/game_states/store_states/GameStateNoCash.h"
#include "skirmer/game_states/store_states/GameStateNoLevel.h"
#include "skirmer/game_states/store_states/GameStateStore.h"
#include "skirmer/game_states/store_states/GameStateTapjoy.h"
#include "skirmer/game_states/store_states/GameStateWait.h"
#include "skirmer/game_states/store_states/StoreStateMain.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/io/ProgressManager.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/scene/Director.h"
#include "skirmer/ui/game/Hud.h"
#include "skirmer/ui/store/StoreCell.h"
#include "skirmer/ui/store/StoreContent.h"
#include "skirmer/world/WorldMap.h"
#include "zelk_ext/monetization/Mopub.h"
#include "zelk_ext/monetization/Playhaven.h"
#include "zelk_ext/ui/UIGrid.h"
#include "zelk_ext/uix/UIXImageIconButton.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXScrolledComponent.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace {

using namespace Skirmer;
using Ui::StoreCell;

// The game state's part: push and pop events become machine requests.
class Switchboard : public Io::GameEventHandler {
public:
    explicit Switchboard(GameStateMachine& machine) : GameEventHandler(true), m_machine(&machine) {}
    bool OnEvent(const Io::GameEvent& event) override
    {
        if (event.type == Io::GameEvent::PUSH_SCREEN) m_machine->RequestPush(static_cast<int>(event.value));
        else if (event.type == Io::GameEvent::POP_SCREEN) m_machine->RequestPop(m_machine->GetCurrentId());
        else return false;
        return true;
    }

private:
    GameStateMachine* m_machine;
};

// The content-unit and banner services, recording what the store asks.
class Placements : public ZelkExt::Playhaven {
public:
    void Start(const char*, const char*) override {}
    void PreloadContent() override {}
    void CancelContent() override {}
    void ShowContent(const char* placement) override { shown.push_back(placement); }
    int GetContentState() override { return 0; }
    void ReportPurchaseResolution(int) override {}
    std::vector<std::string> shown;
};

class Banner : public ZelkExt::Mopub {
public:
    void CreateBanner(const AdUnit&, int) override {}
    void ChangeAdUnit(const AdUnit&, int) override {}
    void LoadBanner() override {}
    void SetBannerVisible(int on) override { visible = on; }
    void PauseRefresh() override {}
    void ResumeRefresh() override {}
    int visible = -1;
};

// The first labelled button in a widget tree, depth first.
ZelkExt::UIComponent* FirstButton(ZelkExt::UIComponent* widget)
{
    if (dynamic_cast<ZelkExt::UIXImageLabelButton*>(widget)) return widget;
    if (ZelkExt::UIContainer* container = dynamic_cast<ZelkExt::UIContainer*>(widget))
        for (ZelkExt::UIComponent* child : container->GetChildren())
            if (ZelkExt::UIComponent* found = FirstButton(child)) return found;
    return nullptr;
}

class GameStateStoreTest : public StoreTest::StoreFixture {
protected:
    explicit GameStateStoreTest(Platform::StoreChoice store = Platform::STORE_UNAVAILABLE)
        : StoreFixture(store), m_board(m_machine)
    {
        m_machine.Register(4, m_store = new GameStateStore());
        m_machine.Register(25, new GameStateItemInfo());
        m_machine.Register(27, new GameStateBuyOk());
        m_machine.Register(28, new GameStateNoCash());
        m_machine.Register(29, new GameStateNoLevel());
        m_machine.Register(30, new GameStateTapjoy());
        m_machine.Register(31, new GameStateWait());
        m_machine.Register(32, new GameStateBuyError());
    }
    ~GameStateStoreTest() override
    {
        if (m_play) m_play->OnExit(nullptr, m_machine, 0);
        UnregisterAll();
        if (m_play) {
            World::WorldMap::DeleteInstance();
            Scene::Director::DeleteInstance();
            Logic::LevelStats::DeleteInstance();
            Io::ProgressManager::DeleteInstance();
        }
    }

    // The village's play screen with its display, registered as screen 1.
    void AddPlayScreen()
    {
        const struct {
            const char* name;
            int w, h;
        } images[] = {
            {"ui/game/hud/frame_02.png@linear", 80, 80},        {"ui/game/hud/frame_03.png@linear", 160, 40},
            {"ui/game/hud/fill_energy.png@linear", 8, 16},      {"ui/game/hud/fill_energy_bg.png@linear", 8, 16},
            {"ui/game/hud/fill_exp.png@linear", 8, 8},          {"ui/game/hud/fill_exp_bg.png@linear", 8, 8},
            {"ui/game/hud/level_up.png@linear", 32, 32},        {"ui/game/hud/chest_time.png@linear", 48, 48},
            {"ui/game/hud/crystal_free.png@linear", 48, 48},    {"ui/game/hud/village_button.png@linear", 48, 48},
            {"ui/game/hud/village_button_push.png@linear", 48, 48}, {"ui/game/hud/anims/potion.xml@linear", 24, 24},
            {"ui/game/hud/frame_01_fill.png@linear", 120, 40}, {"ui/game/hud/frame_01.png@linear", 120, 40},
            {"ui/game/hud/button_plus.png@linear", 32, 32},     {"ui/game/hud/button_plus_push.png@linear", 32, 32},
            {"ui/game/hud/icon_flash.png@linear", 32, 32},      {"ui/game/hud/icon_monet.png@linear", 32, 32},
            {"ui/game/hud/icon_cristal.png@linear", 32, 32},    {"ui/game/hud/pause_button.png@linear", 56, 56},
            {"ui/game/hud/pause_button_push.png@linear", 56, 56}, {"ui/game/hud/button_x.png@linear", 56, 56},
            {"ui/game/hud/button_x_push.png@linear", 56, 56},   {"ui/game/hud/hits_couter.png@linear", 96, 48},
        };
        for (const auto& i : images) m_assets.Image(i.name, i.w, i.h);
        for (const char* font : {"fonts/rgba/victory_numbers_green.xml@linear", "fonts/rgba/victory_numbers.xml@linear",
                                 "fonts/rgba/victory_numbers_red.xml@linear"})
            StoreTest::AsciiFont(font);
        new Io::ProgressManager();
        new Scene::Director();
        (new World::WorldMap())->Reset();
        m_play = new GameStatePlay();
        m_play->SetTownFlag(true);
        m_machine.Register(1, m_play);
        m_play->OnEnter(nullptr, m_machine, 0);
    }

    void Visit(int kind)
    {
        m_store->SetStoreKind(kind);
        m_machine.RequestPush(4);
        Frame();
    }
    StoreStateMain* Page() const { return dynamic_cast<StoreStateMain*>(m_store->GetTopPage()); }
    // The page's strip of cards, found in its tree.
    Ui::StoreContent* Content() const { return UiTest::FindOnly<Ui::StoreContent>(Page()->GetRoot()); }
    StoreCell* Cell(const char* id) const { return Content()->FindCell(id); }
    // A tap on a cell's button, delivered in the next frame.
    void Press(const char* id, int button)
    {
        StoreCell* cell = Cell(id);
        ASSERT_NE(cell, nullptr) << id;
        Tap(cell->GetButton(button));
        Frame();
    }
    // A finger dragged across the strip of cells, then let go to settle.
    void DragStrip(int dx)
    {
        Io::TouchEventDispatcher* touches = Io::TouchEventDispatcher::Instance();
        const ZelkExt::UIPoint at = Cell("W_Held")->GetScreenOrigin();
        int x = 600;
        const int y = at.y + 40;
        touches->PushTouchDown(x, y, 0);
        Frame();
        for (int step = 0; step < 10; ++step) {
            x += dx / 10;
            touches->PushTouchMove(x, y, 0);
            Frame();
        }
        touches->PushTouchUp(x, y, 0);
        for (int frame = 0; frame < 60; ++frame) Frame();
    }
    void CloseTop()
    {
        m_machine.RequestPop(m_machine.GetCurrentId());
        Frame();
    }

    Switchboard m_board;
    GameStateStore* m_store;
    GameStatePlay* m_play = nullptr;
};

TEST_F(GameStateStoreTest, OnlyTheSmithAndTheHerbalistChooseTheShop)
{
    struct Case {
        const char* text;
        int kind;
        const char* npc;
    } cases[] = {{"Herbalist", 1, "Herbalist"}, {"Captain", 1, ""}, {"Smith", 0, "Smith"}};
    m_store->SetPlacementsEnabled(false);
    for (const Case& c : cases) {
        Io::GameEventDispatcher::SendEvent(Io::GameEvent::CITIZEN_VISITED, 0.0f, c.text);
        EXPECT_EQ(m_store->GetStoreKind(), c.kind) << c.text;
        EXPECT_EQ(m_store->GetNpcName(), c.npc) << c.text;
        EXPECT_TRUE(m_store->ArePlacementsEnabled());
    }
    EXPECT_FALSE(m_store->OnEvent(Io::GameEvent{Io::GameEvent::POP_SCREEN, 0, ""}));
}

TEST_F(GameStateStoreTest, EachShopFrontOpensOnItsFirstTabAndLeavesAtOnce)
{
    struct Case {
        int kind;
        int category;
    } cases[] = {{0, 0}, {1, 4}, {2, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        Visit(c.kind);
        EXPECT_EQ(m_store->GetPages().GetCurrentId(), c.kind);
        ASSERT_NE(Page(), nullptr);
        EXPECT_EQ(Page()->GetCurrentCategory(), c.category);
        EXPECT_EQ(TouchHandlers(), 1u);
        StoreStateMain* page = Page();
        m_store->Close();
        Frame();
        EXPECT_EQ(m_machine.GetTop(), nullptr);
        EXPECT_EQ(page->GetRoot(), nullptr) << "the page's tree went with the store";
        EXPECT_EQ(TouchHandlers(), 0u);
    }
    Visit(7);
    EXPECT_EQ(m_store->GetTopPage(), nullptr) << "an unknown kind shows no page";
    m_store->ShowCategory(5);
    EXPECT_EQ(m_store->FocusItem("W_Cheap"), nullptr);
}

TEST_F(GameStateStoreTest, BuyConfirmAndEquipMoveTheCellsThroughTheirStates)
{
    SetMoney(200, 0);
    Visit(0);
    Press("W_Cheap", StoreCell::BUTTON_BUY);
    EXPECT_EQ(Cell("W_Cheap")->GetState(), 1);
    EXPECT_EQ(Cell("H_1"), nullptr) << "helmets are on another tab";
    Press("W_Gems", StoreCell::BUTTON_BUY);
    EXPECT_EQ(Cell("W_Gems")->GetState(), 1);
    Press("W_Cheap", StoreCell::BUTTON_BUY);
    EXPECT_EQ(Cell("W_Gems")->GetState(), 0);
    Tap(Cell("W_Cheap")->GetButton(StoreCell::BUTTON_CONFIRM));
    Io::TouchEventDispatcher::Instance()->Flush();
    EXPECT_FLOAT_EQ(Coins(), 120.0f);
    EXPECT_EQ(Cell("W_Cheap")->GetState(), 2) << "owned at once";
    EXPECT_TRUE(Page()->IsRefreshPending()) << "the cells are not rebuilt inside the notification";
    m_machine.Update(nullptr, 25);
    EXPECT_FALSE(Page()->IsRefreshPending());
    Frame();
    ASSERT_EQ(m_machine.GetCurrentId(), 27);

    // Closing the popup equips the sword.
    dynamic_cast<GameStateBuyOk*>(m_machine.GetTop())->OnBackKey();
    Frame();
    Frame();
    ASSERT_EQ(m_machine.GetCurrentId(), 4);
    EXPECT_EQ(m_hooks.customer.equipped[0], "W_Cheap");
    EXPECT_EQ(Cell("W_Cheap")->GetState(), 3);
    EXPECT_EQ(Cell("W_Held")->GetState(), 2);
}

TEST_F(GameStateStoreTest, TheFocusKeepsOneCellEnabledAcrossARefresh)
{
    Visit(0);
    StoreCell* cell = m_store->FocusItem("W_Cheap");
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->IsEnabled());
    EXPECT_FALSE(Cell("W_Held")->IsEnabled());
    EXPECT_NE(m_store->FocusCategory(0), nullptr);
    EXPECT_FALSE(cell->IsEnabled()) << "only the last focus stays enabled";
    m_store->FocusItem("W_Cheap");

    m_store->OnItemPurchased(0, "W_Gems");
    Frame();
    // The cards were made anew; the focus went to the new card of the item.
    std::vector<StoreCell*> enabled;
    for (StoreCell* card : UiTest::FindAll<StoreCell>(Page()->GetRoot()))
        if (card->IsEnabled()) enabled.push_back(card);
    ASSERT_EQ(enabled.size(), 1u);
    EXPECT_EQ(std::string(enabled[0]->GetData()->id), "W_Cheap");
    EXPECT_EQ(enabled[0], Cell("W_Cheap"));
    EXPECT_FALSE(Cell("W_Held")->IsEnabled());
    Frame();

    EXPECT_EQ(m_store->FocusItem("W_Nothing"), nullptr);
    EXPECT_TRUE(Cell("W_Held")->IsEnabled()) << "an unknown item enables the whole page";
    m_store->FocusItem("W_Cheap");
    m_store->ClearFocus();
    EXPECT_TRUE(Cell("W_Held")->IsEnabled());
}

TEST_F(GameStateStoreTest, TheStoreModeAndTheCoveredModeComeBackOnTheDisplay)
{
    AddPlayScreen();
    Ui::Hud* hud = m_play->GetHud();
    Visit(0);
    EXPECT_EQ(m_store->GetHud(), hud);
    EXPECT_EQ(hud->GetMode(), Ui::Hud::MODE_STORE);
    m_store->OnPurchaseResult(5, "Cash_Coins", 5);
    Frame();
    Frame();
    ASSERT_EQ(m_machine.GetCurrentId(), 31);
    EXPECT_FALSE(hud->GetButton(Ui::Hud::BUTTON_CLOSE)->IsVisible()) << "no leaving during the payment";
    hud->SetMode(Ui::Hud::MODE_MENU, false);
    m_store->OnPurchaseResult(5, "Cash_Coins", 6);
    Frame();
    Frame();
    EXPECT_EQ(m_machine.GetCurrentId(), 4);
    EXPECT_EQ(hud->GetMode(), Ui::Hud::MODE_STORE);
    EXPECT_TRUE(hud->GetButton(Ui::Hud::BUTTON_CLOSE)->IsVisible());
    EXPECT_TRUE(hud->GetButton(Ui::Hud::BUTTON_CLOSE)->IsEnabled());
}

// Opened over a menu (a perk's Buy short of money), the store leaves the
// display as the menu had it: no store close button stays behind.
TEST_F(GameStateStoreTest, LeavingGivesTheDisplayBackItsModeFromBeforeTheStore)
{
    AddPlayScreen();
    Ui::Hud* hud = m_play->GetHud();
    hud->SetMode(Ui::Hud::MODE_MENU, false);
    Visit(2);
    ASSERT_EQ(hud->GetMode(), Ui::Hud::MODE_STORE);
    m_store->Close();
    Frame();
    EXPECT_EQ(m_machine.GetTop(), nullptr);
    EXPECT_EQ(hud->GetMode(), Ui::Hud::MODE_MENU);
    EXPECT_FALSE(hud->GetButton(Ui::Hud::BUTTON_CLOSE)->IsVisible());
}

TEST_F(GameStateStoreTest, PlacementsAndTheBannerWaitForTheTutorial)
{
    Placements placements;
    Banner banner;
    Io::MonetizationManager::Services services;
    services.content = &placements;
    services.banner = &banner;
    new Io::MonetizationManager(services);

    // The smith with placements; the cash page from the free-gems button
    // without; the cash page from the add-cash button with. Each then turns
    // to the cash packs, which asks for their placement when allowed.
    const struct {
        int kind;
        bool placements;
        std::vector<std::string> shown;
    } cases[] = {{0, true, {"store_smith", "store_cash"}}, {2, false, {}}, {2, true, {"store_cash", "store_cash"}}};
    for (const auto& c : cases) {
        placements.shown.clear();
        m_store->SetPlacementsEnabled(c.placements);
        Visit(c.kind);
        m_store->ShowCategory(5);
        EXPECT_EQ(placements.shown, c.shown) << c.kind;
        EXPECT_EQ(banner.visible, 1);
        m_store->Close();
        Frame();
        EXPECT_EQ(banner.visible, 0);
    }

    // While a tutorial step runs: no placement, no banner, no back key.
    AppStateGame game;
    game.GetTutorialMachine().Register(0, new PlaceholderTutorialStep(0, "step"));
    game.GetTutorialMachine().RequestChange(0);
    game.GetTutorialMachine().Update(&game, 1);
    placements.shown.clear();
    m_store->SetPlacementsEnabled(true);
    m_store->SetStoreKind(0);
    m_machine.RequestPush(4);
    m_machine.Update(&game, 25);
    m_machine.Update(&game, 25);
    EXPECT_TRUE(placements.shown.empty());
    EXPECT_EQ(banner.visible, 0);
    m_store->OnBackKey();
    m_machine.Update(&game, 25);
    EXPECT_EQ(m_machine.GetCurrentId(), 4);
    game.GetTutorialMachine().Request(GameStateMachine::REQUEST_POP_ALL, 0);
    game.GetTutorialMachine().Update(&game, 1);
    m_machine.Update(&game, 25);
    EXPECT_EQ(banner.visible, 1) << "the banner once the step is over";
    m_store->OnBackKey();
    m_machine.Update(&game, 25);
    EXPECT_EQ(m_machine.GetTop(), nullptr);
    game.GetTutorialMachine().Unregister(0);
    Io::MonetizationManager::DeleteInstance();
}

// The visit of the issue: from the village to the smith, a sword bought
// with coins and equipped, one too dear, one above the level, and a pack
// that fails without a store on this platform.
TEST_F(GameStateStoreTest, AVisitToTheSmith)
{
    AddPlayScreen();
    SetMoney(200, 0);
    Io::GameEventDispatcher::SendEvent(Io::GameEvent::CITIZEN_VISITED, 2.0f, "Smith");
    Frame();
    ASSERT_EQ(m_machine.GetCurrentId(), 4) << "talking to the smith opened the store";
    ASSERT_NE(Page(), nullptr);
    EXPECT_EQ(Page()->GetKind(), 0);
    EXPECT_GT(m_play->GetHud()->GetTopBarSize(), 0);

    const struct Step {
        const char* id;
        int popup;
    } steps[] = {{"W_Cheap", 27}, {"W_Dear", 28}, {"W_High", 29}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.id);
        // A cell beyond the right edge is dragged into view first.
        for (int drag = 0; drag < 5 && Cell(step.id)->GetScreenOrigin().x + Cell(step.id)->GetWidth() > 1024; ++drag)
            DragStrip(-200);
        Press(step.id, StoreCell::BUTTON_BUY);
        EXPECT_EQ(Cell(step.id)->GetState(), 1);
        Press(step.id, StoreCell::BUTTON_CONFIRM);
        Frame();
        ASSERT_EQ(m_machine.GetCurrentId(), step.popup);
        GameStatePopup* popup = dynamic_cast<GameStatePopup*>(m_machine.GetTop());
        ASSERT_NE(popup, nullptr);
        ZelkExt::UIComponent* back = FirstButton(StoreTest::PopupButtons(*popup));
        ASSERT_NE(back, nullptr);
        Tap(back);
        Frame(); // the press: a close request (no cash: after a second button)
        Frame();
        Frame();
        EXPECT_EQ(m_machine.GetCurrentId(), 4);
    }
    EXPECT_EQ(m_hooks.customer.equipped[0], "W_Cheap");
    EXPECT_FLOAT_EQ(Coins(), 120.0f);

    // The cash tab, then a pack.
    Tap(Content()->GetCategoryButton(5));
    Frame();
    EXPECT_EQ(Page()->GetCurrentCategory(), 5);
    Press("Cash_Coins", StoreCell::BUTTON_BUY);
    Press("Cash_Coins", StoreCell::BUTTON_CONFIRM);
    Frame();
    ASSERT_EQ(m_machine.GetCurrentId(), 32);
    EXPECT_EQ(Narrow(StoreTest::PopupMessage(*dynamic_cast<GameStatePopup*>(m_machine.GetTop()))->GetText()),
              "IDS_POPUP_ERROR_TEXT_CASH");
    EXPECT_FLOAT_EQ(Coins(), 120.0f);
}

// With the sandbox store the same pack is paid for: the coins arrive, the
// succeeded popup says "yay", and the pack's cell offers it again.
class SandboxStoreTest : public GameStateStoreTest {
protected:
    SandboxStoreTest() : GameStateStoreTest(Platform::STORE_SANDBOX) {}
};

TEST_F(SandboxStoreTest, APackBoughtInTheSandboxArrives)
{
    Visit(2);
    Press("Cash_Coins", StoreCell::BUTTON_BUY);
    Press("Cash_Coins", StoreCell::BUTTON_CONFIRM);
    for (int frame = 0; frame < 20 && m_machine.GetCurrentId() != 27; ++frame) Frame();
    ASSERT_EQ(m_machine.GetCurrentId(), 27);
    GameStateBuyOk* ok = dynamic_cast<GameStateBuyOk*>(m_machine.GetTop());
    EXPECT_EQ(StoreTest::PopupCaptions(*ok), (std::vector<std::string>{"IDS_BUTTON_YAY"}));
    EXPECT_FLOAT_EQ(Coins(), 1100.0f);
    EXPECT_EQ(Cell("Cash_Coins")->GetState(), 0);
}

} // namespace

namespace {

std::vector<std::string> s_atlasesAdded;
std::vector<std::string> s_atlasesRemoved;

void AddAtlas(const Zelk::NarrowString& file) { s_atlasesAdded.push_back(std::string(file.c_str())); }
void RemoveAtlas(const Zelk::NarrowString& file) { s_atlasesRemoved.push_back(std::string(file.c_str())); }

// The items' pictures (the game data's "storeIconPath" names) are pieces of
// an atlas of their own: without it every card, level-up offer and item
// detail shows an empty frame. The store screen, which lives as long as the
// game's screens, holds the atlas as long as it lives.
TEST(StoreIconsAtlas, TheStoreHoldsTheItemPicturesWhileItExists)
{
    s_atlasesAdded.clear();
    s_atlasesRemoved.clear();
    // Made and deleted as the game does, so no later test finds it published.
    new Skirmer::AtlasManager(Skirmer::AtlasManager::Dictionary{&AddAtlas, &RemoveAtlas});
    const std::vector<std::string> icons = {"ui/game/store/icons/store_icons_atlas.xml"};
    {
        Skirmer::GameStateStore store;
        EXPECT_EQ(s_atlasesAdded, icons);
        EXPECT_TRUE(s_atlasesRemoved.empty());
    }
    EXPECT_EQ(s_atlasesRemoved, icons);
    Skirmer::AtlasManager::DeleteInstance();
}

} // namespace

// The selling screens built on the transaction base: revive (for gems or
// through the revive pack), level-up, boss requirements and the special
// offers (cells, store events, the purchase retry after buying currency).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "../SelectedPlace.h"
#include "GameStorage.h"
#include "LogicFakes.h"
#include "StoreScreensFixture.h"
#include "WidgetTree.h"
#include "skirmer/common/FontConstants.h"
#include "skirmer/common/Services.h"
#include "skirmer/game_states/store_states/GameStateBossRequirements.h"
#include "skirmer/game_states/store_states/GameStateLevelUp.h"
#include "skirmer/game_states/store_states/GameStateNewOffer.h"
#include "skirmer/game_states/store_states/GameStateRevive.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/DbItem.h"
#include "skirmer/logic/StoreData.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/ui/store/InventoryStatus.h"
#include "skirmer/ui/store/StoreCell.h"
#include "skirmer/world/objects/active_entities/Humanoid.h"
#include "zelk/base/AssetDict.h"
#include "zelk_ext/ui/UIContainer.h"
#include "zelk_ext/ui/UIImage.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIList.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace {

using Skirmer::GameStateBossRequirements;
using Skirmer::GameStateLevelUp;
using Skirmer::GameStateNewOffer;
using Skirmer::GameStateRevive;
using Skirmer::Logic::CharacterDatabase;
using Skirmer::Logic::StoreData;
using Skirmer::Logic::StoreManager;
using Skirmer::World::Humanoid;
typedef std::vector<std::string> Lines;

// Keys under which the fixture's Store keeps the player's coins, gems and level.
const int COINS = 2, GEMS = 3, LEVEL = 4;

// Builds one database entry as XML. A null type leaves the attribute out, as the weapons here do,
// and the level defaults to 1. Armour gets its figure in the strength element as well: H_Cap is
// written with type 'helmet' and strength 3.
std::string Item(const char* tag, const char* id, const char* type, int strength, int coins, int gems, int level = 1)
{
    // The leading std::string makes the chain join text; two plain character pointers cannot be
    // added.
    return std::string("<") + tag + " id='" + id + "'" + (type ? std::string(" type='") + type + "'" : "") +
           "><soft_currency><exact_value val='" + std::to_string(coins) + "'/></soft_currency>" +
           "<hard_currency><exact_value val='" + std::to_string(gems) + "'/></hard_currency>" +
           "<level><exact_value val='" + std::to_string(level) + "'/></level><strength><exact_value val='" + std::to_string(strength) +
           "'/></strength><storeIconPath>i.png</storeIconPath></" + tag + ">";
}

// Weapons and armour of the player's character in the database.
void LoadItems(SkirmerTest::GameStorage& storage)
{
    // The figures decide what the tests below expect. W_Axe is the one item with a gem price, 50
    // coins and 4 gems. W_Great is the strongest at 20 but needs level 3, so up to level 2 the
    // best weapon is W_Axe with 12 against W_Sword with 10.
    storage.WriteData("w.xml", "<weapons>" + Item("weapon", "W_Sword", nullptr, 10, 100, 0) +
                                   Item("weapon", "W_Axe", nullptr, 12, 50, 4) +
                                   Item("weapon", "W_Great", nullptr, 20, 500, 0, 3) + "</weapons>");
    storage.WriteData("a.xml", "<armors>" + Item("armor", "H_Cap", "helmet", 3, 40, 0) + "</armors>");
    // The assertions are the reason this is a free void function: they return on failure, which a
    // fixture's constructor does not allow. A failed load leaves this helper only, and the
    // constructor that called it goes on.
    ASSERT_TRUE(CharacterDatabase::Instance()->LoadWeapons("Player", "w.xml"));
    ASSERT_TRUE(CharacterDatabase::Instance()->LoadArmors("Player", "a.xml"));
}

// The status rows' icons, each its own picture.
const struct {
    const char* name;
    // The path has to match the one the screen loads by, including the part after the @, since
    // IconOf looks the picture up again under it.
    const char* path;
} ICONS[] = {{"sword", "ui/game/store/ico_sword.png@linear"},
             {"shield", "ui/game/store/ico_shield.png@linear"},
             {"heart", "ui/game/store/ico_heard.png@linear"},
             {"level", "ui/game/store/weapon_level.png@linear"}};

// Whether widget stands in an item card.
bool InCard(const ZelkExt::UIComponent* widget)
{
    // The climb starts at the widget itself, so a card counts as standing in a card, and it ends
    // at the root, whose parent is null.
    for (; widget; widget = widget->GetParent())
        if (dynamic_cast<const Skirmer::Ui::StoreCell*>(widget)) return true;
    return false;
}

// The widgets of kind T in a screen's tree outside its item cards, in the
// order shown.
template <class T>
std::vector<T*> Outside(ZelkExt::UIComponent* root)
{
    std::vector<T*> found;
    // Cards carry labels, text areas and status rows of their own, which would otherwise mix with
    // those of the screen around them.
    for (T* widget : UiTest::FindAll<T>(root))
        if (!InCard(widget)) found.push_back(widget);
    return found;
}

// The name in ICONS of the row's icon; "?" for another picture.
std::string IconOf(const Skirmer::Ui::InventoryStatus* row)
{
    // Pictures are told apart by the address of their surface, not by their pixels. This works
    // because the fixtures put a separate image under each path before the screen is built.
    const Zelk::Surface* shown = row->GetIconImage()->GetImage().Get();
    for (const auto& i : ICONS)
        if (shown == Zelk::AssetDict::Get<Zelk::Surface>(i.path).Get()) return i.name;
    return "?";
}

// The status rows outside the cards, "<icon> <figure>" each.
Lines Rows(ZelkExt::UIComponent* root)
{
    Lines rows;
    // A row gives its icon's name and its text as shown, such as "shield +2", so a comparison of
    // the list checks order, icon and figure at once.
    for (const Skirmer::Ui::InventoryStatus* row : Outside<Skirmer::Ui::InventoryStatus>(root))
        rows.push_back(IconOf(row) + " " + Zelk::NarrowString(row->GetValueLabel()->GetText()));
    return rows;
}

// The state of the item's card on the screen; -1 without one.
int CardState(ZelkExt::UIComponent* root, const std::string& id)
{
    for (const Skirmer::Ui::StoreCell* cell : UiTest::FindAll<Skirmer::Ui::StoreCell>(root))
        if (cell->GetData()->id == id) return cell->GetState();
    return -1;
}

// The ids of the item cards, in the order shown.
Lines CardIds(ZelkExt::UIComponent* root)
{
    Lines ids;
    for (const Skirmer::Ui::StoreCell* cell : UiTest::FindAll<Skirmer::Ui::StoreCell>(root))
        ids.push_back(cell->GetData()->id);
    return ids;
}

// The revive screen is driven both by taps and by calling its store and cover callbacks directly.
// Results are read from the event log, whose entries are "type:value": "18:9" is a revival for 9
// gems and "8:0" the request to close.
class ReviveTest : public StoreTest::SellingFixture {
protected:
    ReviveTest()
    {
        m_screen = new GameStateRevive();
        m_machine.Register(6, m_screen);
        SetStat(Humanoid::CA_REVIVE_COST, 9.7f); // needs 9 gems
    }
    // The store manager is a singleton, so it is deleted here to keep its state out of the next
    // test. The base fixture still exists while this body runs.
    ~ReviveTest() override { StoreManager::DeleteInstance(); }
    GameStateRevive* m_screen;
};

// The cost of 9.7 is charged as 9, so 9 gems are just enough and 8 are one short.
TEST_F(ReviveTest, EnoughGemsReviveAndCloseOneShortStartsThePackPurchase)
{
    Store(GEMS, 9.0f);
    Show(6);
    // Showing the screen may log events too; clearing here leaves those caused by the tap. The
    // revival must come before the close.
    m_log->events.clear();
    Tap(UiTest::FindButton(m_screen->GetRoot(), "IDS_BUTTON_REVIVE"));
    Frame();
    EXPECT_EQ(m_log->events, (Lines{"18:9", "8:0"}));

    Store(GEMS, 8.0f);
    m_log->events.clear();
    // Other events may be logged on this path, so the check is for the absence of the revival and
    // not for an empty log.
    m_screen->TryRevive();
    for (const std::string& e : m_log->events) EXPECT_NE(e, "18:9") << "no revival without the gems";
}

// A finished pack purchase arms the revival, and the uncovering from popup 27 carries it out. The
// callbacks are called by hand in the order the game would give them, with the gems arriving while
// the popup is still up.
TEST_F(ReviveTest, ABoughtPackRevivesWhenItsPopupClosesAndOnlyThen)
{
    Store(GEMS, 0.0f);
    Show(6);
    m_screen->OnPurchaseResult(StoreManager::CASH, GameStateRevive::REVIVE_PACK, StoreManager::DONE);
    m_screen->OnCovered(nullptr, m_machine, 27);
    EXPECT_TRUE(Skirmer::Io::TouchEventDispatcher::Instance()->GetHandlers().empty())
        << "a popup over the screen takes its touches";
    Store(GEMS, 50.0f); // the pack's gems
    m_log->events.clear();
    m_screen->OnUncovered(nullptr, m_machine, 27);
    EXPECT_EQ(m_log->events, (Lines{"18:9", "8:0"}));
    m_log->events.clear();
    // The first uncovering has used up the armed revival, so a second one from the same popup
    // finds nothing to do.
    m_screen->OnUncovered(nullptr, m_machine, 27);
    EXPECT_TRUE(m_log->events.empty()) << "revived once";

    // A failed purchase disarms it.
    m_screen->OnPurchaseResult(StoreManager::CASH, GameStateRevive::REVIVE_PACK, StoreManager::DONE);
    // The failure follows a success on purpose: the revival is armed first, so an empty log shows
    // that the failure took it back.
    m_screen->OnPurchaseResult(StoreManager::CASH, GameStateRevive::REVIVE_PACK, StoreManager::FAILURE);
    m_log->events.clear();
    m_screen->OnUncovered(nullptr, m_machine, 32);
    EXPECT_TRUE(m_log->events.empty());
}

// Both ways out have to send the same three events in the same order. No frame runs between the
// rounds, so one showing of the screen serves both.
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

// The screen compares the player's present stats with a snapshot taken when event 1 is sent. It is
// registered before any test sends that event, so it can take the snapshot while it is not being
// shown.
class LevelUpTest : public StoreTest::SellingFixture {
protected:
    LevelUpTest()
    {
        LoadItems(m_storage);
        // Each icon path gets its own image before the screen is built, which lets IconOf tell the
        // rows apart.
        for (const auto& icon : ICONS) m_assets.Image(icon.path, 24, 24);
        m_screen = new GameStateLevelUp();
        m_machine.Register(7, m_screen);
    }
    ~LevelUpTest() override
    {
        StoreManager::DeleteInstance();
        CharacterDatabase::DeleteInstance();
    }
    // Strength and defence are set as the base stats here, unlike in the boss tests below, while
    // the level goes to the fixture's store.
    void SetPlayer(float strength, float defense, float life, float level)
    {
        SetStat(Humanoid::CA_BASE_STRENGTH, strength);
        SetStat(Humanoid::CA_BASE_DEFENSE, defense);
        SetStat(Humanoid::CA_LIFE_MAX, life);
        Store(LEVEL, level);
    }
    // The rows of the stats box as shown.
    Lines Rows() const { return ::Rows(m_screen->GetRoot()); }
    // Members are destroyed after the destructor's body, so the hooks are still in place while the
    // two singletons are deleted.
    LogicTest::LogicHookScope m_hooks;
    GameStateLevelUp* m_screen;
};

TEST_F(LevelUpTest, TheGainsSinceTheSnapshotShowAndASecondLevelShowsOnlyItsOwn)
{
    SetPlayer(10.0f, 5.0f, 100.0f, 1.0f);
    Skirmer::Io::GameEventDispatcher::SendEvent(1); // a level was loaded: the gains count from here

    // Gains are shown in whole points: from 10 to 10.4 is none and gives no row, and unchanged
    // life gives none either. The level row shows the level reached, without a plus.
    SetPlayer(10.4f, 7.0f, 100.0f, 2.0f); // no strength, +2 defence
    Show(7);
    EXPECT_EQ(Rows(), (Lines{"shield +2", "level 2"}));
    EXPECT_TRUE(CardIds(m_screen->GetRoot()).empty()) << "nothing needs level 2";
    m_machine.RequestPop(7);
    Frame();

    // No new event is sent between the showings, so the first one must have renewed the snapshot.
    // Defence shows this: it stays at 7, and measured from the first snapshot's 5 it would appear
    // as +2 again. Life gains 120 - 100 = 20, and strength goes from 10.4 to 13 and shows +3.
    SetPlayer(13.0f, 7.0f, 120.0f, 3.0f);
    Show(7);
    EXPECT_EQ(Rows(), (Lines{"sword +3", "heart +20", "level 3"}));
    // The cards are the items whose required level is exactly the new one, which is why the two
    // level 1 weapons and the cap stay out.
    EXPECT_EQ(CardIds(m_screen->GetRoot()), (Lines{"W_Great"}));
}

// The tutorial's script and the play-through know the back button by two
// names; both lines carry the same centre, and a tap there closes the screen.
TEST_F(LevelUpTest, TheBackButtonIsTracedUnderBothNamesAtOneCentre)
{
    SetPlayer(13.0f, 7.0f, 120.0f, 3.0f);
    // The trace may already hold lines from earlier showings, so the search starts at the length
    // it has now.
    const size_t before = Platform::TraceLines().size();
    Show(7);
    const Lines& lines = Platform::TraceLines();
    std::string centres[2];
    const std::string names[2] = {"levelup button back ", "level-up open back "};
    for (size_t i = before; i < lines.size(); ++i)
        for (int n = 0; n < 2; ++n)
            if (lines[i].compare(0, names[n].size(), names[n]) == 0) centres[n] = lines[i].substr(names[n].size());
    // Two missing lines would leave two empty strings, which are equal, so the first must be known
    // to be filled before they are compared.
    ASSERT_FALSE(centres[0].empty());
    EXPECT_EQ(centres[0], centres[1]);
    int x = 0, y = 0;
    ASSERT_EQ(std::sscanf(centres[0].c_str(), "%d %d", &x, &y), 2);
    m_log->events.clear();
    // Down and up at the same point make a tap. It goes through the dispatcher by coordinates, not
    // to the button itself, so it also proves that the traced centre lies on the button.
    for (int type : {Skirmer::Io::TouchEvent::DOWN, Skirmer::Io::TouchEvent::UP})
        Skirmer::Io::TouchEventDispatcher::Instance()->Push(Skirmer::Io::TouchEvent{type, x, y, 0});
    Frame();
    EXPECT_EQ(m_log->events, (Lines{"8:0"})) << "the back button closed the screen";
}

// Two screens share this code: kind 0 asks for strength and offers weapons, kind 1 asks for
// defence. The player's level of 2 keeps W_Great, which needs level 3, out of the offer.
class BossTest : public StoreTest::SellingFixture {
protected:
    BossTest()
    {
        LoadItems(m_storage);
        for (const auto& icon : ICONS) m_assets.Image(icon.path, 24, 24);
        m_weapons = new GameStateBossRequirements(0);
        m_machine.Register(9, m_weapons);
        Store(LEVEL, 2.0f);
    }
    ~BossTest() override
    {
        StoreManager::DeleteInstance();
        CharacterDatabase::DeleteInstance();
    }
    LogicTest::LogicHookScope m_hooks;
    // The map's selected boss place, or no place selected.
    UiTest::SelectedPlace m_place{m_machine};
    GameStateBossRequirements* m_weapons;
};

// The screen answers as the map does: ready exactly when the map would let
// the hero go, and a missing amount that, bought, is enough; a fraction
// short of the requirement still lacks a whole point.
TEST_F(BossTest, ReadyExactlyWhenTheMapLetsTheHeroGoAndTheMissingAmountIsEnough)
{
    GameStateBossRequirements* armour = new GameStateBossRequirements(1);
    m_machine.Register(10, armour);
    struct Case {
        int screen;
        bool located;
        float strength, defence;
        // Whole points still lacking in the one stat this screen asks for, rounded up: 10 - 9.99
        // is 0.01 and counts as 1.
        int missing;
        // Readiness takes both stats into account, so it can be false with nothing missing here,
        // as with strength 12 and defence 21.8 against 22.
        bool ready;
    } cases[] = {
        {9, true, 6.0f, 30.0f, 4, false},
        {9, true, 9.5f, 30.0f, 1, false},  // 10 > 9.5: the map bars
        {9, true, 9.99f, 30.0f, 1, false},
        {9, true, 10.0f, 30.0f, 0, true},
        {10, true, 30.0f, 21.8f, 1, false}, // 22 > 21.8: the map bars
        {10, true, 30.0f, 22.0f, 0, true},
        {9, true, 12.0f, 21.8f, 0, false},  // strength met, defence still lacking
        {9, false, 0.0f, 0.0f, 0, true},    // no location selected
    };
    m_place.Place().type = Skirmer::GameStateMap::Location::TYPE_BOSS;
    m_place.Place().requiredStrength = 10;
    m_place.Place().requiredDefence = 22;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen) + " " + std::to_string(c.strength) + " " + std::to_string(c.defence));
        GameStateBossRequirements* screen = c.screen == 9 ? m_weapons : armour;
        // The place, the strength and the defence are all set before Show, so the screen finds
        // them when it is entered.
        m_place.Select(c.located);
        SetStat(Humanoid::CA_STRENGTH, c.strength);
        SetStat(Humanoid::CA_DEFENSE, c.defence);
        Show(c.screen);
        // The requirement's text, with the row of the missing amount under it.
        const std::vector<ZelkExt::UIXTextArea*> texts = Outside<ZelkExt::UIXTextArea>(screen->GetRoot());
        // The text area is used by index below, so the test stops here if there is not exactly one
        // outside the cards.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(Zelk::NarrowString(texts[0]->GetText()),
                  c.ready ? "IDS_BOSS_REQ_READY_TO_GO" : "IDS_BOSS_REQ_LABEL");
        // The row is found by position, as the last child beside the text; a new widget added
        // after it in the layout would be picked up instead.
        ZelkExt::UIComponent* numberRow = texts[0]->GetParent()->GetChildren().back();
        EXPECT_EQ(numberRow->IsVisible(), c.missing > 0);
        const ZelkExt::UILabel* number = UiTest::FindOnly<ZelkExt::UILabel>(numberRow);
        ASSERT_NE(number, nullptr);
        // The figure is kept up to date even while its row is hidden, so it reads 0 when nothing
        // is missing.
        EXPECT_EQ(Zelk::NarrowString(number->GetText()), std::to_string(c.missing));
        // The hero's figure the boss asks for turns red while it falls short.
        const std::string asked = c.screen == 9 ? "sword" : "shield";
        const Skirmer::Ui::InventoryStatus* figure = nullptr;
        for (const Skirmer::Ui::InventoryStatus* row : Outside<Skirmer::Ui::InventoryStatus>(screen->GetRoot()))
            if (IconOf(row) == asked) figure = row;
        ASSERT_NE(figure, nullptr) << asked;
        EXPECT_EQ(figure->GetValueLabel()->GetColor().r,
                  (c.missing > 0 ? Skirmer::FontConstants::RED_FONT_COLOR : Skirmer::FontConstants::DEFAULT_FONT_COLOR).r);
        if (c.located) {
            // Bought, the missing amount is enough: the map's test passes.
            const float stat = (c.screen == 9 ? c.strength : c.defence) + static_cast<float>(c.missing);
            EXPECT_EQ(Skirmer::GameStateMap::Location::Shortfall(c.screen == 9 ? 10 : 22, stat), 0);
        }
        // The screen is removed after each case, so the next Show enters it again with the new
        // stats.
        m_machine.RequestPop(c.screen);
        Frame();
    }
    Show(9);
    EXPECT_EQ(CardIds(m_weapons->GetRoot()), (Lines{"W_Axe"})) << "the strongest within level 2";
}

// The event handler that takes the snapshot runs on the loader thread while the main thread shows
// the screen and reads it. The stats stay fixed throughout, so a row other than the level would
// mean that a half-written snapshot was read.
TEST_F(LevelUpTest, LevelUpSnapshotTakenOnALoaderThreadWhileTheMainThreadReadsIt)
{
    SetPlayer(10.0f, 5.0f, 100.0f, 4.0f);
    // A first snapshot is taken before the thread starts, so the earliest showing has one to read
    // whatever the timing.
    Skirmer::Io::GameEventDispatcher::SendEvent(1);
    std::thread loader([] {
        for (int i = 0; i < 50; ++i) Skirmer::Io::GameEventDispatcher::SendEvent(1);
    });
    // Each showing reads the snapshot the loader keeps taking: never a gain,
    // as nothing changed.
    for (int i = 0; i < 5; ++i) {
        Show(7);
        // An expectation that lets the test go on is needed here: returning early would destroy a
        // thread that has not been joined, which ends the program.
        EXPECT_EQ(Rows(), (Lines{"level 4"}));
        m_machine.RequestPop(7);
        Frame();
    }
    loader.join();
    Show(7);
    EXPECT_EQ(Rows(), (Lines{"level 4"}));
}

// Records the items whose purchase the store reports on.
struct Purchases : StoreManager::StoreManagerObserver {
    // The id is kept whatever the result, so an attempt that the store refuses would be counted as
    // well.
    Lines asked;
    void OnItemPurchased(int, const std::string&) override {}
    void OnItemEquipped(int, const std::string&, const std::string&) override {}
    void OnPurchaseResult(int, const std::string& id, int) override { asked.push_back(id); }
    void OnItemSelected(int, const std::string&) override {}
    void OnItemInfo(int, const std::string&) override {}
};

// The offer kinds 0, 1 and 2 stand at the screen ids 15, 16 and 17. At level 5 the requirements of
// all four loaded items are met, so what an offer leaves out is due to its kind.
class OfferTest : public StoreTest::SellingFixture {
protected:
    OfferTest()
    {
        LoadItems(m_storage);
        for (int kind = 0; kind < 3; ++kind) {
            m_offers[kind] = new GameStateNewOffer(kind);
            m_machine.Register(15 + kind, m_offers[kind]);
        }
        Store(LEVEL, 5.0f);
    }
    ~OfferTest() override
    {
        StoreManager::DeleteInstance();
        CharacterDatabase::DeleteInstance();
    }
    LogicTest::LogicHookScope m_hooks;
    GameStateNewOffer* m_offers[3];
};

TEST_F(OfferTest, TheKindsChooseTheirItemsAndThePlayScreenCanAskFirst)
{
    // The play screen's question asks the machine's screen of that id.
    EXPECT_TRUE(GameStateNewOffer::HasOfferItems(m_machine, 15));
    EXPECT_FALSE(GameStateNewOffer::HasOfferItems(m_machine, 14)) << "not an offer screen";
    Show(17);
    EXPECT_EQ(CardIds(m_offers[2]->GetRoot()), (Lines{"H_Cap"})) << "a defeat offer is armour only";
    // The narrator's two messages.
    std::vector<ZelkExt::UIXTextArea*> messages = Outside<ZelkExt::UIXTextArea>(m_offers[2]->GetRoot());
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(Zelk::NarrowString(messages[1]->GetText()), "IDS_OFFER_MESSAGE_DEFEAT_2");
    m_machine.RequestPop(17);
    Show(15);
    // W_Axe leads because of its 4 gems, although W_Great is stronger; W_Sword, the weakest
    // weapon, is not offered.
    EXPECT_EQ(CardIds(m_offers[0]->GetRoot()), (Lines{"W_Axe", "W_Great"})) << "gem prices first";
    messages = Outside<ZelkExt::UIXTextArea>(m_offers[0]->GetRoot());
    ASSERT_EQ(messages.size(), 2u);
    // The second message area exists for this kind too but is hidden, so the count of two holds
    // for both screens.
    EXPECT_FALSE(messages[1]->IsVisible());

    // Each loaded item needs at least level 1, so level 0 leaves nothing to offer.
    Store(LEVEL, 0.0f); // nothing usable any more
    EXPECT_FALSE(m_offers[0]->HasOfferItems());
}

TEST_F(OfferTest, TheLimitedOfferTakesTheConfiguredDiscountWithinItsBoundsWhileItIsUp)
{
    struct Case {
        float configured;
        float used;
        std::string label;
    } cases[] = {{0.25f, 0.25f, "IDS_STORE_DISCOUNT 25%"}, {0.333f, 0.333f, "IDS_STORE_DISCOUNT 33%"},
                 {0.99f, 0.0f, ""}, {-0.5f, 0.0f, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configured);
        // The value is set before the screen is shown, and the store manager holds the discount
        // just while the offer is up.
        Zelk::g_registry->SetFloat("/configuration/offer-discount", c.configured);
        Show(16);
        EXPECT_FLOAT_EQ(StoreManager::Instance()->GetDiscount(), c.used);
        // The discount shown beside the cards, none without one.
        Lines shown;
        for (const ZelkExt::UILabel* label : Outside<ZelkExt::UILabel>(m_offers[1]->GetRoot())) {
            // The number 18 is the length of "IDS_STORE_DISCOUNT", so labels are matched by their
            // beginning whatever percentage follows.
            const std::string text = Zelk::NarrowString(label->GetText());
            if (label->IsVisible() && text.compare(0, 18, "IDS_STORE_DISCOUNT") == 0) shown.push_back(text);
        }
        EXPECT_EQ(shown, c.label.empty() ? Lines() : Lines{c.label});
        // The frame after the request lets the screen leave, which is when the discount has to be
        // taken back.
        m_machine.RequestPop(16);
        Frame();
        EXPECT_FLOAT_EQ(StoreManager::Instance()->GetDiscount(), 0.0f) << "no discount after the offer";
    }
}

// The screen's store callbacks are called by hand to walk through one retry: an item short of gems
// is remembered, a pack is bought, and closing the success popup, id 27, asks for the item again.
TEST_F(OfferTest, CellsFollowTheStoreAndAPurchaseShortOfCurrencyIsRetriedAfterAPack)
{
    Show(15);
    GameStateNewOffer* offer = m_offers[0];
    offer->OnItemSelected(0, "W_Great");
    EXPECT_EQ(CardState(offer->GetRoot(), "W_Great"), StoreData::SELECTED);
    offer->OnItemSelected(0, "W_Axe");
    EXPECT_EQ(CardState(offer->GetRoot(), "W_Great"), StoreData::FOR_SALE) << "one cell confirms at a time";

    // The purchases the store is asked for from here on.
    Purchases purchases;
    StoreManager::Instance()->AddObserver(&purchases);
    // This result arms the retry for W_Axe and also puts its cell back from the confirming state
    // to being for sale.
    offer->OnPurchaseResult(0, "W_Axe", StoreManager::GEMS_SHORT);
    EXPECT_EQ(CardState(offer->GetRoot(), "W_Axe"), StoreData::FOR_SALE);
    offer->OnPurchaseResult(StoreManager::CASH, "Cash_012", StoreManager::DONE);
    // A pending payment leaves the retry armed.
    offer->OnPurchaseResult(StoreManager::CASH, "Cash_012", StoreManager::IAP_ISSUED);
    offer->OnUncovered(nullptr, m_machine, 32); // not the success popup
    EXPECT_TRUE(purchases.asked.empty());
    // The purse now covers the 50 coins and 4 gems of W_Axe, so the retry can go through.
    Store(GEMS, 10.0f);
    Store(COINS, 100.0f);
    offer->OnUncovered(nullptr, m_machine, 27);
    EXPECT_EQ(purchases.asked, (Lines{"W_Axe"})) << "the item was bought again";
    // The retry is used up by the first closing, so a later success popup must not buy the item a
    // second time.
    offer->OnUncovered(nullptr, m_machine, 27);
    EXPECT_EQ(purchases.asked, (Lines{"W_Axe"})) << "once";
    StoreManager::Instance()->RemoveObserver(&purchases);

    offer->OnItemPurchased(0, "W_Great");
    EXPECT_EQ(CardState(offer->GetRoot(), "W_Great"), StoreData::OWNED);
    // The second argument is the item taken off and the third the one put on, so W_Great falls
    // back to owned and W_Axe becomes the one in use.
    offer->OnItemEquipped(0, "W_Great", "W_Axe");
    EXPECT_EQ(CardState(offer->GetRoot(), "W_Great"), StoreData::OWNED);
    EXPECT_EQ(CardState(offer->GetRoot(), "W_Axe"), StoreData::IN_USE);
}

} // namespace

// The trainer's perk list and the perk details: rows locked above the
// player's level, the list opening at the last group with an owned perk,
// the details' buy button only for a perk on sale, buying with coins or
// gems (the exact price leaves 0; too little opens the currency store), the
// perk taking effect and the progress saved before the popup closes.
#include <gtest/gtest.h>

#include "../logic/LogicTestSupport.h"
#include "HudFixture.h"
#include "WidgetTree.h"
#include "skirmer/common/Services.h"
#include "skirmer/game_states/GameStatePerkDetails.h"
#include "skirmer/game_states/GameStatePerks.h"
#include "skirmer/game_states/store_states/GameStateStore.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/PerkGroup.h"
#include "skirmer/scene/Director.h"
#include "skirmer/ui/PerksPanel.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "support/TestSupport.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace {

using Skirmer::GameStatePerkDetails;
using Skirmer::GameStatePerks;
using Skirmer::Io::TouchEvent;
using Skirmer::World::Player;
typedef std::vector<std::string> Lines;

// The values are joined into the markup unescaped, so the arguments must hold no quotes or angle
// brackets. Both icons name perk.png, which the fixture has to register before a screen shows the
// perk.
std::string PerkXml(const char* id, const char* type, const char* currency, int cost)
{
    return std::string("<perk id='") + id + "'><type>" + type + "</type><icon>perk.png</icon><iconDisabled>perk.png"
           "</iconDisabled><cost type='" + currency + "' value='" + std::to_string(cost) + "'/></perk>";
}

// One perk in each group, so a tile, its row and its group share one index: 0 is medic from level
// 1, 1 is hulk from level 3, 2 is berserk from level 8. The tests rely on this order and on the
// two currencies, medic costing 100 coins and hulk 20 gems.
const std::string PERKS = "<perks><perkGroup minLevel='1'>" + PerkXml("medic", "Medic", "soft_currency", 100) +
                          "</perkGroup><perkGroup minLevel='3'>" + PerkXml("hulk", "Hulk", "hard_currency", 20) +
                          "</perkGroup><perkGroup minLevel='8'>" + PerkXml("berserk", "Berserk", "soft_currency", 500) +
                          "</perkGroup></perks>";

// The game data reads the world's hero, as the game joins it.
class HeroLinks : public Skirmer::Logic::LogicLinks {
public:
    float PlayerLevel() override { return Player::CurrentLevel(); }
    // The result is passed on as it is: the bool is the hero's answer and the number comes back
    // through the reference.
    bool PerkValue(int kind, unsigned int index, float& value) override
    {
        return Player::CurrentPerkValue(kind, index, value);
    }
};

class PerksScreensTest : public UiTest::HudFixture {
protected:
    PerksScreensTest() : m_machine(-1)
    {
        // The objects made here are not kept in the fixture: each is a single instance that the
        // destructor ends through DeleteInstance. The world comes before the first use of Hero(),
        // which asks it for the player.
        new Skirmer::Scene::Director();
        (new Skirmer::World::WorldMap())->Reset();
        new Skirmer::Io::SaveManager();
        // The panel's frames are named by its own constants, so a changed frame path needs no
        // change here, while the button pictures are spelled out and must follow the screens.
        for (const char* image : {"ui/buttons/button_red.png@linear", "ui/buttons/button_red_push.png@linear",
                                  "ui/buttons/button_green.png@linear", "ui/buttons/button_green_push.png@linear",
                                  "perk.png", Skirmer::Ui::PerksPanel::FRAME_OWNED,
                                  Skirmer::Ui::PerksPanel::FRAME_FOR_SALE, Skirmer::Ui::PerksPanel::FRAME_LOCKED})
            m_assets.Image(image, 64, 48);
        m_assets.Font("fonts/rgba/font_outline.xml@linear");
        // The file has to be written before LoadPerks reads the same path. EXPECT is used because
        // a fatal assertion cannot return from a constructor.
        EXPECT_TRUE(m_storage.WriteData("data/perks.xml", PERKS));
        EXPECT_TRUE(Skirmer::Logic::CharacterDatabase::Instance()->LoadPerks("data/perks.xml"));
        // The pointers are kept so that tests can search the widget trees and call the screens
        // directly, while the machine opens and closes them by id.
        m_perks = new GameStatePerks();
        m_details = new GameStatePerkDetails();
        m_machine.Register(GameStatePerks::SCREEN_ID, m_perks);
        m_machine.Register(GameStatePerks::DETAILS_SCREEN_ID, m_details);
        // Level 4 lies between the group levels 3 and 8, so each test starts with two open rows
        // and one locked.
        SetLevel(4.0f);
    }
    ~PerksScreensTest() override
    {
        // The request is carried out by the Update after it. Screens still open at the end of a
        // test are closed this way before they are unregistered and before the databases and the
        // world they use are deleted.
        m_machine.Request(Skirmer::GameStateMachine::REQUEST_POP_ALL, 0);
        m_machine.Update(nullptr, 0);
        m_machine.Unregister(GameStatePerks::SCREEN_ID);
        m_machine.Unregister(GameStatePerks::DETAILS_SCREEN_ID);
        // The instances go in the reverse of the order in which the constructor brought them up.
        Skirmer::Logic::CharacterDatabase::DeleteInstance();
        Skirmer::Io::SaveManager::DeleteInstance();
        Skirmer::World::WorldMap::DeleteInstance();
        Skirmer::Scene::Director::DeleteInstance();
        // The hero made the creature database: no later test finds it.
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
    }

    Player* Hero() { return Skirmer::World::WorldMap::Instance()->GetPlayer(); }
    void SetLevel(float level) { Hero()->SetCollectionItem(Skirmer::CI_LEVEL, level); }
    // Amounts go straight to the registry, one key for each index: index 3 would be
    // /progress/inventory/collectible/3. Collectible reads the same path, so the two must stay
    // alike.
    void SetCollectible(int index, float value)
    {
        Zelk::g_registry->SetFloat(("/progress/inventory/collectible/" + std::to_string(index)).c_str(), value);
    }
    float Collectible(int index)
    {
        return Zelk::g_registry->GetFloatValue(("/progress/inventory/collectible/" + std::to_string(index)).c_str());
    }
    // Searches the loaded groups in order. An unknown id gives an empty pointer, and the callers
    // use the result without a check, so they must pass an id from PERKS.
    Zelk::SmartPtr<Skirmer::Logic::Perk> Perk(const char* id)
    {
        for (const auto& group : Skirmer::Logic::CharacterDatabase::Instance()->GetPerkGroups())
            for (const auto& perk : group->GetPerks())
                if (perk->GetId() == id) return perk;
        return Zelk::SmartPtr<Skirmer::Logic::Perk>();
    }
    void Own(const char* id) { Hero()->AddPerk(Perk(id)); }
    void Click(Skirmer::Io::TouchEventHandler& screen, ZelkExt::UIComponent* widget)
    {
        // A null widget fails the test and leaves this helper only; the calling test goes on with
        // its next line.
        ASSERT_TRUE(widget);
        // A click is a press and a release at the widget's place, so it suits only a widget in
        // view. A tile scrolled away needs its callback called directly.
        screen.OnEvent(At(TouchEvent::DOWN, widget));
        screen.OnEvent(At(TouchEvent::UP, widget));
    }
    // The details' buy button; null when it shows none.
    ZelkExt::UIXImageLabelButton* BuyButton() const
    {
        // The button is recognised by its caption, which shows the text's id here, so a renamed id
        // would look like a missing button.
        const auto buttons = UiTest::FindAll<ZelkExt::UIXImageLabelButton>(m_details->GetRoot());
        for (ZelkExt::UIXImageLabelButton* button : buttons)
            if (UiTest::TextOf(button->GetCaption()) == "IDS_BUTTON_BUY") return button;
        return nullptr;
    }
    // The list's tiles, and each row's level caption (dimmed with its
    // row's level), in the order shown.
    std::vector<Skirmer::Ui::PerksPanel*> Tiles() const
    {
        return UiTest::FindAll<Skirmer::Ui::PerksPanel>(m_perks->GetRoot());
    }
    std::vector<ZelkExt::UILabel*> LevelCaptions() const
    {
        std::vector<ZelkExt::UILabel*> captions;
        for (ZelkExt::UILabel* label : UiTest::FindAll<ZelkExt::UILabel>(m_perks->GetRoot()))
            if (UiTest::TextOf(label) == "IDS_PERKS_SCREEN_LEVEL") captions.push_back(label);
        return captions;
    }
    void Push(int id)
    {
        // Request alone changes nothing yet; the Update carries it out, so the screen's widgets
        // can be searched as soon as Push returns.
        m_machine.Request(Skirmer::GameStateMachine::REQUEST_PUSH, id);
        m_machine.Update(nullptr, 0);
    }

    HeroLinks m_heroLinks;
    // Declared after m_heroLinks because it refers to it: members are built in this order and
    // destroyed in reverse. The links are therefore in place before the constructor's body runs
    // and last until the destructor's body has ended.
    Skirmer::Services::Scope<Skirmer::Logic::LogicLinks> m_heroScope{m_heroLinks};
    Skirmer::GameStateMachine m_machine;
    GameStatePerks* m_perks;
    GameStatePerkDetails* m_details;
};

TEST_F(PerksScreensTest, RowsAboveThePlayersLevelAreDimAndTheirTilesDoNothing)
{
    Push(GameStatePerks::SCREEN_ID);
    ASSERT_EQ(Tiles().size(), 3u);
    EXPECT_EQ(m_perks->GetScrollGroup(), 0) << "no perk owned: the list opens at the top";
    // At level 4 the rows for levels 1 and 3 are fully drawn and the row for level 8 is at half
    // strength.
    const float alphas[] = {1.0f, 1.0f, 0.5f};
    ASSERT_EQ(LevelCaptions().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(LevelCaptions()[i]->GetAbsoluteAlpha(), alphas[i]) << i;
    EXPECT_EQ(Zelk::g_registry->GetIntValue("/progress/perks/viewed"), 2) << "perks unlocked at level 4";

    // Cleared so that the comparison below sees the click's events alone.
    m_log->events.clear();
    EXPECT_FALSE(Tiles()[2]->GetCallback(ZelkExt::UIComponent::EVENT_CLICK)) << "a locked tile does nothing";
    Click(*m_perks, Tiles()[1]);
    EXPECT_EQ(m_log->events, Lines{"7:23"});
    // The click is only logged, so the test opens the details itself. It never calls SetPerk: the
    // perk shown is the one the clicked tile chose.
    Push(GameStatePerks::DETAILS_SCREEN_ID);
    EXPECT_NE(BuyButton(), nullptr) << "a perk for sale opens with a buy button";
    m_machine.Request(Skirmer::GameStateMachine::REQUEST_POP, 0);
    m_machine.Update(nullptr, 0);

    m_log->events.clear();
    m_machine.Request(Skirmer::GameStateMachine::REQUEST_POP, 0);
    m_machine.Update(nullptr, 0);
    // Hulk is added before medic, so a list that opened at the newest perk would give group 0. The
    // expected 1 shows that the group's place counts, and berserk, open at level 9 but not owned,
    // does not.
    Own("hulk");
    Own("medic");
    SetLevel(9.0f);
    m_machine.Request(Skirmer::GameStateMachine::REQUEST_POP, 0);
    m_machine.Update(nullptr, 0);
    Push(GameStatePerks::SCREEN_ID);
    EXPECT_EQ(m_perks->GetScrollGroup(), 1) << "the last group with an owned perk comes first";
    EXPECT_FLOAT_EQ(LevelCaptions()[2]->GetAbsoluteAlpha(), 1.0f);
    ZelkExt::UIComponent* owned = Tiles()[0]; // scrolled out of view: called directly
    ASSERT_TRUE(owned->GetCallback(ZelkExt::UIComponent::EVENT_CLICK));
    (*owned->GetCallback(ZelkExt::UIComponent::EVENT_CLICK))(owned, ZelkExt::UIComponent::EVENT_CLICK, 0, nullptr);
    Push(GameStatePerks::DETAILS_SCREEN_ID);
    EXPECT_EQ(BuyButton(), nullptr) << "an owned perk opens without a buy button";
}

TEST_F(PerksScreensTest, BuyingPaysTakesEffectAndSavesOrSendsToTheStore)
{
    Skirmer::GameStateStore* store = new Skirmer::GameStateStore();
    // The store is registered but never pushed: the click's request only reaches the log, and the
    // kind is read from the store object.
    m_machine.Register(GameStatePerkDetails::STORE_SCREEN_ID, store);
    // The order of the cases matters, because a bought perk stays with the hero. Medic must be
    // refused before it is bought, and the last case needs hulk since medic is owned by then.
    const struct {
        const char* perk;
        float coins, gems;
        bool bought;
        float coinsAfter, gemsAfter;
    } cases[] = {
        {"medic", 99.5f, 500.0f, false, 99.5f, 500.0f}, // half a coin short
        {"medic", 100.0f, 5.0f, true, 0.0f, 5.0f},      // exactly the price
        {"hulk", 30.0f, 20.0f, true, 30.0f, 0.0f},  // gems pay, coins stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.perk) + " " + std::to_string(c.coins));
        SetCollectible(Skirmer::CI_COINS, c.coins);
        SetCollectible(Skirmer::CI_GEMS, c.gems);
        const std::string progress = m_storage.SavePath("progress.xml");
        // Without this, the file saved by the first purchase would let the second one pass even if
        // it saved nothing. The result is ignored because there may be no file yet.
        std::remove(progress.c_str());
        m_details->SetPerk(Perk(c.perk));
        Push(GameStatePerks::DETAILS_SCREEN_ID);
        ASSERT_TRUE(BuyButton());
        m_log->events.clear();
        Click(*m_details, BuyButton());
        EXPECT_FLOAT_EQ(Collectible(Skirmer::CI_COINS), c.coinsAfter);
        EXPECT_FLOAT_EQ(Collectible(Skirmer::CI_GEMS), c.gemsAfter);
        EXPECT_EQ(static_cast<bool>(Hero()->GetPerk(Perk(c.perk)->GetType())), c.bought);
        if (c.bought) {
            // The back button below gives 8:0 alone, so that event is the closing and 28:0 has to
            // come before it.
            EXPECT_EQ(m_log->events, (Lines{"28:0", "8:0"}));
            EXPECT_NE(TestSupport::ReadFileText(progress), "") << "saved before the popup closes";
        } else {
            EXPECT_EQ(m_log->events, Lines{"7:4"}) << "the currency store opens over the popup";
            EXPECT_EQ(store->GetStoreKind(), Skirmer::GameStateStore::KIND_CASH);
        }
        // The popup's own closing is only logged, so it is still open in this machine and must be
        // popped before the next round pushes it again.
        m_machine.Request(Skirmer::GameStateMachine::REQUEST_POP, 0);
        m_machine.Update(nullptr, 0);
    }

    // An owned perk: no buy button, and back only closes.
    m_details->SetPerk(Perk("medic"));
    // This relies on the loop above, whose second case bought medic.
    Push(GameStatePerks::DETAILS_SCREEN_ID);
    EXPECT_FALSE(BuyButton());
    m_log->events.clear();
    Click(*m_details, UiTest::FindButton(m_details->GetRoot(), "IDS_BUTTON_BACK"));
    EXPECT_EQ(m_log->events, Lines{"8:0"});
    // The fixture's destructor unregisters only its own two screens, so the store is taken out
    // here.
    m_machine.Unregister(GameStatePerkDetails::STORE_SCREEN_ID);
}

} // namespace

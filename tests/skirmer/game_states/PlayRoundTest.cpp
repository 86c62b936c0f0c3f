// One round of play through the game state's own switchboard: the village
// exit opens the world map, GO on the first adventure leaves the tutorial
// and loads the level, the won level ends in the summary with the
// location's reward, going home brings the village back, and the next visit
// to the map shows the location on a new spot with the tutorial's place
// gone. The loading screen is a stand-in that goes straight on to play.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "LevelCap.h"
#include "WidgetTree.h"
#include "skirmer/app_states/AppStateGame.h"
#include "skirmer/common/Services.h"
#include "skirmer/game_states/GameStateMap.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/GameStateSummary.h"
#include "skirmer/game_states/HomeVillage.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/io/TouchEvent.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/scene/Director.h"
#include "skirmer/ui/LocationDetails.h"
#include "skirmer/world/WorldMap.h"
#include "zelk/base/Registry.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace {

using Skirmer::AppStateGame;
using Skirmer::GameStateMap;
using Skirmer::ScreenHost;
using Skirmer::Io::GameEvent;
using Skirmer::Io::TouchEvent;
namespace HomeVillage = Skirmer::HomeVillage;

// Loads nothing: it records the level asked for and hands over to play.
class InstantLoad : public Skirmer::GameState {
public:
    void OnEnter(ScreenHost* host, Machine& machine, const int&) override
    {
        const AppStateGame* game = dynamic_cast<const AppStateGame*>(host);
        levels.push_back(game ? game->GetPendingLevel() : std::string());
        machine.Request(Machine::REQUEST_CHANGE, Skirmer::SCREEN_PLAY);
    }
    void Update(ScreenHost*, Machine&, int) override {}
    void Render(Zelk::Surface&) override {}
    void OnResize(int, int) override {}
    std::vector<std::string> levels;
};

const std::string LOCATIONS =
    "<map><positions><position x=\"0.3\" y=\"0.3\"/><position x=\"0.6\" y=\"0.6\"/>"
    "<position x=\"0.8\" y=\"0.2\"/></positions>"
    "<location id=\"PostTutorial\" type=\"random\"><description>IDS_A</description><level-paths>"
    "<level>levels/first.xml</level></level-paths><icon>icon.png</icon><icon-selected>icon.png</icon-selected>"
    "<reward value=\"100\" ratio=\"0.1\" type=\"hard_currency\"/></location>"
    "<location id=\"Forest\" type=\"random\"><description>IDS_B</description><level-paths>"
    "<level>levels/forest.xml</level></level-paths><icon>icon.png</icon><energy-min>1</energy-min></location>"
    "</map>";

class PlayRoundTest : public UiTest::HudFixture {
protected:
    PlayRoundTest()
    {
        new Skirmer::Scene::Director();
        (new Skirmer::World::WorldMap())->Reset();
        new Skirmer::Io::SaveManager();
        m_assets.Image("icon.png", 40, 40);
        m_assets.Image("ui/buttons/button_green_short.png@linear", 120, 56);
        m_assets.Image("ui/buttons/button_red_short.png@linear", 120, 56);
        m_assets.Font("fonts/rgba/font_outline.xml@linear");
        EXPECT_TRUE(m_storage.WriteData("data/map/locations.xml", LOCATIONS));
        Zelk::g_registry->SetFloat("/progress/inventory/collectible/1", 5.0f); // energy
        Zelk::g_registry->SetFloat("/progress/inventory/collectible/4", 5.0f); // level

        Skirmer::GameStateMachine& machine = m_game.GetMachine();
        m_load = new InstantLoad();
        m_play = new Skirmer::GameStatePlay();
        m_map = new GameStateMap();
        m_summary = new Skirmer::GameStateSummary();
        machine.Register(Skirmer::SCREEN_LOAD, m_load);
        machine.Register(Skirmer::SCREEN_PLAY, m_play);
        machine.Register(GameStateMap::SCREEN_ID, m_map);
        machine.Register(5, m_summary);
        m_game.RegisterGame();
    }
    ~PlayRoundTest() override
    {
        Skirmer::GameStateMachine& machine = m_game.GetMachine();
        machine.Request(Skirmer::GameStateMachine::REQUEST_POP_ALL, 0);
        Frame();
        m_game.UnregisterGame();
        for (int id : {0, 1, 8, 5}) machine.Unregister(id);
        Skirmer::Io::SaveManager::DeleteInstance();
        Skirmer::World::WorldMap::DeleteInstance();
        Skirmer::Scene::Director::DeleteInstance();
        Skirmer::Logic::LevelStats::DeleteInstance();
    }

    void Frame() { m_game.GetMachine().Update(&m_game, 25); }
    int Screen() { return m_game.GetCurrentStateId(); }
    void Send(int type, float value = 0.0f, const std::string& text = std::string())
    {
        Skirmer::Io::GameEventDispatcher::SendEvent(type, value, text);
    }
    void Press(ZelkExt::UIComponent* widget, Skirmer::Io::TouchEventHandler& screen)
    {
        screen.OnEvent(At(TouchEvent::DOWN, widget));
        screen.OnEvent(At(TouchEvent::UP, widget));
    }

    AppStateGame m_game;
    // The creature script's level cap.
    UiTest::LevelCap m_cap{50};
    InstantLoad* m_load;
    Skirmer::GameStatePlay* m_play;
    GameStateMap* m_map;
    Skirmer::GameStateSummary* m_summary;
};

TEST_F(PlayRoundTest, VillageToMapToLevelToSummaryAndBack)
{
    m_game.LoadLevel(HomeVillage::TUTORIAL_TOWN_LEVEL, 0, 1);
    Frame();
    Frame();
    ASSERT_EQ(Screen(), Skirmer::SCREEN_PLAY);

    // The village exit names no level: the map opens over the village.
    Send(GameEvent::PUSH_SCREEN, GameStateMap::SCREEN_ID);
    Frame();
    ASSERT_EQ(Screen(), GameStateMap::SCREEN_ID);
    ASSERT_TRUE(m_map->GetSelected());
    EXPECT_EQ(m_map->GetSelected()->id, "PostTutorial") << "only the tutorial's way out shows";

    // GO: the tutorial ends and the level loads with the village kept aside.
    Press(UiTest::FindButton(m_map->GetRoot(), "IDS_BUTTON_GO"), *m_map);
    Frame();
    Frame();
    EXPECT_TRUE(Zelk::g_registry->GetBoolValue(HomeVillage::TUTORIAL_COMPLETE_KEY));
    ASSERT_EQ(m_load->levels.size(), 2u);
    EXPECT_EQ(m_load->levels.back(), "levels/first.xml");
    EXPECT_EQ(m_game.GetPendingLevelFlags(), 1);
    ASSERT_EQ(Screen(), Skirmer::SCREEN_PLAY);

    // The won level: the map records it, the summary shows its reward.
    Skirmer::Logic::LevelStats::Instance()->RegisterLevelIds();
    Send(GameEvent::LEVEL_ENDED, 1.0f);
    EXPECT_EQ(Zelk::g_registry->GetIntValue("/progress/map/locations/PostTutorial/position"), -1);
    Send(GameEvent::PUSH_SCREEN, 5.0f); // what the hero's end-of-level state sends
    Frame();
    ASSERT_EQ(Screen(), 5);
    EXPECT_NE(UiTest::FindLabel(m_summary->GetRoot(), "+150"), nullptr);

    // Home: the summary closes and the village comes back.
    Press(UiTest::FindButton(m_summary->GetRoot(), "IDS_BUTTON_BACK_HOME"), *m_summary);
    Frame();
    Frame();
    ASSERT_EQ(Screen(), Skirmer::SCREEN_PLAY);
    EXPECT_EQ(m_load->levels.back(), HomeVillage::TOWN_LEVEL);

    // Back on the map: the tutorial's place is gone, the next one is chosen.
    Send(GameEvent::PUSH_SCREEN, GameStateMap::SCREEN_ID);
    Frame();
    ASSERT_EQ(Screen(), GameStateMap::SCREEN_ID);
    ASSERT_TRUE(m_map->GetSelected());
    EXPECT_EQ(m_map->GetSelected()->id, "Forest");
    EXPECT_GE(Zelk::g_registry->GetIntValue("/progress/map/locations/PostTutorial/position"), 0)
        << "the won location was placed again";
    m_map->OnBackKey();
    Frame();
    EXPECT_EQ(Screen(), Skirmer::SCREEN_PLAY);
}

} // namespace

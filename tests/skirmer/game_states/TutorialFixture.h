#pragma once
// The game state with its tutorial for tests: the display world of the
// heads-up display tests, the director, an empty world map, the real play
// screen and a store stand-in that records the tutorial's focus requests.
// Frames run the game state as the application does: queued touches are
// delivered first, then the machines update.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HudFixture.h"
#include "ServiceFakes.h"
#include "skirmer/app_states/AppStateGame.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/tutorial_states/TutorialStoreSteps.h"
#include "skirmer/io/AnalyticsManager.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/StoreManager.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/managers/DaylightManager.h"
#include "skirmer/managers/WeatherManager.h"
#include "skirmer/scene/Director.h"
#include "skirmer/world/WorldMap.h"
#include "zelk_ext/ui/UIPanel.h"
#include "zelk_ext/uix/UIXImageLabelButton.h"

namespace TutorialTest {

// Screen 4 as the tutorial sees it: one cell per item id and one tab per
// category, each a widget at its own place; the page is set by the test.
class FakeStore : public Skirmer::GameState, public Skirmer::TutorialStoreFocus {
public:
    FakeStore() : m_cell(new ZelkExt::UIPanel(ZelkExt::UIPoint(100, 200), ZelkExt::UISize(80, 60))),
                  m_tab(new ZelkExt::UIPanel(ZelkExt::UIPoint(300, 40), ZelkExt::UISize(40, 20))) {}
    ~FakeStore() override
    {
        delete m_cell;
        delete m_tab;
    }
    void OnEnter(Skirmer::ScreenHost*, Machine&, const int&) override {}
    void Update(Skirmer::ScreenHost*, Machine&, int) override {}
    void Render(Zelk::Surface&) override {}
    void OnResize(int, int) override {}

    ZelkExt::UIComponent* FocusItem(const std::string& id) override
    {
        calls.push_back("item " + id);
        m_cell->SetEnabled(true);
        return id.empty() || id == missing ? nullptr : m_cell;
    }
    ZelkExt::UIComponent* FocusCategory(int category) override
    {
        calls.push_back("tab " + std::to_string(category));
        return m_tab;
    }
    void ClearFocus() override { calls.push_back("clear"); }
    int GetCurrentPageId() const override { return page; }

    ZelkExt::UIPanel* Cell() const { return m_cell; }
    ZelkExt::UIPanel* Tab() const { return m_tab; }

    std::vector<std::string> calls;
    std::string missing;
    int page = 0;

private:
    ZelkExt::UIPanel* m_cell;
    ZelkExt::UIPanel* m_tab;
};

class TutorialFixture : public UiTest::HudFixture {
protected:
    TutorialFixture()
    {
        for (const char* image : {"ui/game/menu/girl.png@linear", "ui/buttons/button_green.png@linear",
                                  "ui/buttons/button_green_push.png@linear", "ui/game/menu/arrow_tutorial.png@linear",
                                  "ui/game/menu/finger.png@linear", "ui/game/menu/finger_tap.png@linear",
                                  "ui/game/store/corner_middle.png@linear", "citizen_atlas/cloud.png@linear"})
            m_assets.Image(image, 64, 48);
        m_assets.Font("fonts/rgba/font_outline.xml@linear");
        Skirmer::Io::AnalyticsManager::SetService(&m_analytics);
        new Skirmer::Io::KeyEventDispatcher();
        new Skirmer::Io::SaveManager();
        new Skirmer::Scene::Director();
        new Skirmer::DaylightManager();
        new Skirmer::WeatherManager();
        Skirmer::World::WorldMap* world = new Skirmer::World::WorldMap();
        world->Reset();
        m_game = new Skirmer::AppStateGame();
        m_game->RegisterAll();
        m_game->GetMachine().Unregister(STORE);
        m_store = new FakeStore();
        m_game->GetMachine().Register(STORE, m_store);
        m_game->GetMachine().Request(0, PLAY);
    }
    ~TutorialFixture() override
    {
        delete m_game;
        Skirmer::Logic::StoreManager::DeleteInstance();
        Skirmer::Logic::QuestManager::DeleteInstance();
        Skirmer::Logic::MissionSolver::DeleteInstance();
        Skirmer::Logic::CharacterDatabase::DeleteInstance();
        Skirmer::World::WorldMap::DeleteInstance();
        Skirmer::WeatherManager::DeleteInstance();
        Skirmer::DaylightManager::DeleteInstance();
        Skirmer::Scene::Director::DeleteInstance();
        Skirmer::Io::SaveManager::DeleteInstance();
        Skirmer::Io::KeyEventDispatcher::DeleteInstance();
        Skirmer::Io::AnalyticsManager::SetService(nullptr);
    }

    enum { PLAY = 1, STORE = 4, LEVEL_UP = 7, MAP = 8, QUESTS = 11 };

    // One frame: the touches queued since the last one, then the machines.
    void Frame(int dtMs = 25)
    {
        Skirmer::Io::TouchEventDispatcher::Instance()->Flush();
        m_game->Update(nullptr, m_appMachine, dtMs);
    }
    int Step() const { return m_game->GetCurrentTutorialStateId(); }
    int Screen() const { return m_game->GetCurrentStateId(); }
    Skirmer::TutorialState* CurrentStep() const
    {
        return static_cast<Skirmer::TutorialState*>(m_game->GetTutorialMachine().GetTop());
    }
    Skirmer::GameStatePlay* Play() const { return static_cast<Skirmer::GameStatePlay*>(m_game->GetState(PLAY)); }
    void Send(int type, float value = 0.0f) { Skirmer::Io::GameEventDispatcher::SendEvent(type, value); }

    // The Continue button of the current step; null when it shows none.
    ZelkExt::UIComponent* ContinueButton() const
    {
        Skirmer::TutorialState* step = CurrentStep();
        return step && step->GetRoot() ? Find(step->GetRoot()) : nullptr;
    }
    // Queues a tap on the widget; the next frame delivers it.
    void Tap(const ZelkExt::UIComponent* widget)
    {
        const Skirmer::Io::TouchEvent down = At(Skirmer::Io::TouchEvent::DOWN, widget);
        Skirmer::Io::TouchEventDispatcher::Instance()->PushTouchDown(down.x, down.y, 0);
        Skirmer::Io::TouchEventDispatcher::Instance()->PushTouchUp(down.x, down.y, 0);
    }

    static ZelkExt::UIComponent* Find(ZelkExt::UIComponent* widget)
    {
        if (dynamic_cast<ZelkExt::UIXImageLabelButton*>(widget)) return widget;
        if (ZelkExt::UIContainer* box = dynamic_cast<ZelkExt::UIContainer*>(widget))
            for (ZelkExt::UIComponent* child : box->GetChildren())
                if (ZelkExt::UIComponent* found = Find(child)) return found;
        return nullptr;
    }

    SkirmerTest::RecordingAnalytics m_analytics;
    Skirmer::AppStateMachine m_appMachine{-1};
    Skirmer::AppStateGame* m_game = nullptr;
    FakeStore* m_store = nullptr;
};

} // namespace TutorialTest

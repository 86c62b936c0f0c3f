#include "skirmer/app_states/AppStateGame.h"

#include "platform/Platform.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/game_states/GameStateLoad.h"
#include "skirmer/game_states/GameStatePlay.h"
#include "skirmer/game_states/GameStateQuit.h"
#include "skirmer/game_states/HomeVillage.h"
#include "skirmer/game_states/ScreenTable.h"
#include "skirmer/game_states/store_states/GameStateIapRestored.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/KeyEvent.h"
#include "skirmer/io/MonetizationManager.h"
#include "skirmer/io/SaveManager.h"
#include "skirmer/managers/DaylightManager.h"
#include "skirmer/managers/WeatherManager.h"
#include "skirmer/physics/PhysicsWorld.h"
#include "skirmer/scene/AnimeStudioApi.h"
#include "skirmer/scene/Director.h"
#include "skirmer/scene/Renderer.h"
#include "skirmer/ui/game/VirtualPad.h"
#include "zelk/application/AbstractApp.h"
#include "zelk/base/Registry.h"
#include "zelk/graphics/doruvori/DoruvoriDisplay.h"
#include "zelk/graphics/surface/Surface.h"

namespace Skirmer {

namespace {

const char* const MAIN_CAMERA = "CameraMain";
const int BACK_KEY = Io::KeyEvent::KEY_BACK;
const int NO_FLUSH = false;
const int FLUSH = true;
const int DAYLIGHT_DAY = 1;
const int DAYLIGHT_CLOCK = 0;
const int WEATHER_CLEAR = 2;
const int WEATHER_FEED = 0;

} // namespace

AppStateGame::AppStateGame(GalleryViewMaker makeGalleryView)
    : Io::GameEventHandler(false), Io::KeyEventHandler(false), m_screens(-1), m_tutorial(-1), m_pauseAllowed(true),
      m_registered(false), m_levelFlags(0), m_levelArg(0), m_restoredHoldsItem(false),
      m_bridge(nullptr), m_makeGalleryView(makeGalleryView)
{
}

AppStateGame::~AppStateGame() { Teardown(); }

void AppStateGame::RegisterAll()
{
    for (int i = 0; i < ScreenTable::SCREEN_COUNT; ++i)
        m_screens.Register(ScreenTable::SCREENS[i].id, ScreenTable::MakeScreen(ScreenTable::SCREENS[i], m_makeGalleryView));
    for (int i = 0; i < ScreenTable::STEP_COUNT; ++i)
        m_tutorial.Register(ScreenTable::STEPS[i].id, ScreenTable::MakeStep(ScreenTable::STEPS[i]));
    RegisterGame();
    RegisterKey();
    m_registered = true;
}

void AppStateGame::OnEnter(SkirmerApplication*, AppStateMachine&, const int&)
{
    // The main camera over the whole display.
    int width = 0, height = 0;
    if (Zelk::AbstractApp::s_application) {
        if (Zelk::Display* display = Zelk::AbstractApp::s_application->GetDisplay()) {
            if (Zelk::Surface* surface = display->m_surface.Get()) {
                width = surface->GetWidth();
                height = surface->GetHeight();
            }
        }
    }
    Scene::Camera camera;
    camera.SetViewSize(static_cast<float>(width), static_cast<float>(height));
    if (Scene::Director* director = Scene::Director::Instance()) {
        Scene::Camera* owned = new Scene::Camera(camera);
        if (!director->AddCamera(MAIN_CAMERA, owned)) delete owned;
        if (Scene::Camera* current = director->GetCurrentCamera()) Scene::Renderer::s_camera = *current;
    }
    InstallBridge();
    RegisterAll();
    bool tutorialDone = false;
    if (Zelk::g_registry) Zelk::g_registry->GetBool(HomeVillage::TUTORIAL_COMPLETE_KEY, &tutorialDone);
    if (tutorialDone) LoadLevel(HomeVillage::TOWN_LEVEL, 0, 0);
    else LoadLevel(HomeVillage::TUTORIAL_TOWN_LEVEL, 0, 1);
    if (Io::MonetizationManager* monetization = Io::MonetizationManager::Instance())
        monetization->EnableOfferWallRefresh();
}

void AppStateGame::InstallBridge()
{
    // Every skeletal animation of the world (the hero, the creatures, the
    // effects) draws through this bridge, which subtracts the camera; the
    // runtime's default draws at screen positions. The scale applies to
    // animations loaded from now on.
    if (!m_bridge) {
        m_bridge = new AnimeStudioApi();
        AnimeStudio::AnimeBridge::SetApi(m_bridge);
    }
    if (ApplicationSettings::s_gameScale > 0.0f) {
        AnimeStudio::AnimeBridge::s_globalScale = ApplicationSettings::s_gameScaleVec;
        Physics::World::SetScale(ApplicationSettings::s_gameScale * Physics::World::DEFAULT_WORLD_SCALE);
    }
}

void AppStateGame::ReleaseBridge()
{
    if (!m_bridge) return;
    // Released only while it is the one installed: whoever replaced it holds
    // it and may put it back.
    if (AnimeStudio::AnimeBridge::GetApi() == m_bridge) AnimeStudio::AnimeBridge::ReleaseApi();
    m_bridge = nullptr;
}

void AppStateGame::Update(SkirmerApplication*, AppStateMachine&, int dt)
{
    const int screen = m_screens.GetCurrentId();
    const int step = m_tutorial.GetCurrentId();
    m_screens.Update(this, dt);
    m_tutorial.Update(this, dt);
    if (Platform::Tracing()) {
        if (m_screens.GetCurrentId() != screen) Platform::Trace("game screen " + std::to_string(m_screens.GetCurrentId()));
        if (m_tutorial.GetCurrentId() != step) Platform::Trace("game tutorial " + std::to_string(m_tutorial.GetCurrentId()));
    }
}

void AppStateGame::OnExit(SkirmerApplication*, AppStateMachine&, const int&) { Teardown(); }

void AppStateGame::Teardown()
{
    if (!m_registered) return;
    m_registered = false;
    UnregisterGame();
    UnregisterKey();
    for (int i = 0; i < ScreenTable::SCREEN_COUNT; ++i) m_screens.Unregister(ScreenTable::SCREENS[i].id);
    for (int i = 0; i < ScreenTable::STEP_COUNT; ++i) m_tutorial.Unregister(ScreenTable::STEPS[i].id);
    TutorialState::ResetFlow();
    TutorialState::SetLevelExitSensor(nullptr);
    if (Scene::Director* director = Scene::Director::Instance()) director->RemoveCamera(MAIN_CAMERA);
    ReleaseBridge();
}

void AppStateGame::SetVirtualPadVisible(bool visible)
{
    if (GameStatePlay* play = dynamic_cast<GameStatePlay*>(GetState(SCREEN_PLAY)))
        if (Ui::VirtualPad* pad = play->GetPad()) pad->SetVisible(visible);
}

GameState* AppStateGame::GetCurrentState() const { return static_cast<GameState*>(m_screens.GetTop()); }

GameState* AppStateGame::GetState(int id) const { return static_cast<GameState*>(m_screens.GetState(id)); }

void AppStateGame::LoadLevel(const char* path, int flags, int arg)
{
    m_level = path ? path : "";
    m_levelFlags = flags;
    m_levelArg = arg;
    if (GameStateLoad* load = dynamic_cast<GameStateLoad*>(GetState(SCREEN_LOAD)))
        load->SetLevel(m_level, flags != 0, arg != 0);
    m_screens.Request(GameStateMachine::REQUEST_CHANGE, SCREEN_LOAD, NO_FLUSH);
}

void AppStateGame::ReloadLevel()
{
    m_level = HomeVillage::TOWN_LEVEL;
    m_levelFlags = 0;
    m_levelArg = 0;
    if (GameStateLoad* load = dynamic_cast<GameStateLoad*>(GetState(SCREEN_LOAD))) load->SetTownFlag();
    m_screens.Request(GameStateMachine::REQUEST_CHANGE, SCREEN_LOAD, NO_FLUSH);
}

void AppStateGame::Render(Zelk::Surface& target)
{
    if (m_screens.GetCurrentId() != -1)
        for (auto* screen : m_screens.GetStack()) static_cast<GameState*>(screen)->Render(target);
    // The tutorial's step is drawn over everything but the quit confirmation.
    if (m_tutorial.GetCurrentId() != -1 && m_screens.GetCurrentId() != SCREEN_QUIT) {
        static_cast<TutorialState*>(m_tutorial.GetTop())->Render(target);
    }
}

void AppStateGame::OnResize(int width, int height)
{
    if (Scene::Director* director = Scene::Director::Instance()) {
        director->SetViewportSize(width, height);
        if (Scene::Camera* current = director->GetCurrentCamera()) Scene::Renderer::s_camera = *current;
    }
    if (m_screens.GetCurrentId() != -1)
        for (auto* screen : m_screens.GetStack()) static_cast<GameState*>(screen)->OnResize(width, height);
    if (m_tutorial.GetCurrentId() != -1) static_cast<TutorialState*>(m_tutorial.GetTop())->OnResize(width, height);
}

void AppStateGame::OnFocusChanged(bool focused)
{
    if (GameState* top = GetCurrentState()) top->OnFocusChanged(focused);
    if (!focused)
        if (Io::SaveManager* saves = Io::SaveManager::Instance()) saves->SaveSettings();
}

// A tablet takes the focus from a game before it closes it, and that focus
// loss saves the player; this platform's orderly ends (a closed window, a
// signal, a frame limit) come without one. So every orderly end keeps what
// the focus loss keeps and, in the village, what the quit prompt's Yes keeps
// as well: the hero's progress, the settings and the missions, each written
// once. In an adventure it keeps no more than the focus loss would (the
// hero's progress only while the play screen is on top): what a level books
// at its end stays at its end.
void AppStateGame::KeepAtEnd()
{
    Io::SaveManager* saves = Io::SaveManager::Instance();
    // The tutorial's saves are off: a run ended there leaves the files as
    // they were, and the next start runs the tutorial again.
    if (!saves || !saves->IsSaveEnabled()) return;
    // The quit prompt's Yes has just saved all three.
    const GameStateQuit* quit = dynamic_cast<GameStateQuit*>(GetState(SCREEN_QUIT));
    if (quit && quit->HasQuit()) return;
    GameStatePlay* play = dynamic_cast<GameStatePlay*>(GetState(SCREEN_PLAY));
    if (play && GameStatePlay::IsVillageShown()) {
        play->SavePlayer(false); // written with the rest of the progress below
        saves->SaveProgress();
        saves->SaveSettings();
        saves->SaveMissions();
        if (Platform::Tracing()) Platform::Trace("end kept village");
        return;
    }
    const bool onTop = play && GetCurrentState() == play;
    if (onTop) play->SavePlayer();
    saves->SaveSettings();
    if (Platform::Tracing()) Platform::Trace(onTop ? "end kept player" : "end kept settings");
}

bool AppStateGame::OnKeyEvent(const Io::KeyEvent& event)
{
    if (event.type != Io::KeyEvent::PRESSED || event.key != BACK_KEY) return false;
    GameState* top = GetCurrentState();
    if (!top) return false;
    // While a screen change is still queued the top screen is on its way
    // out: a second press in the same frame would act on it again (a
    // second close would take the screen beneath with it). It is eaten.
    if (!m_screens.GetRequests().empty()) {
        if (Platform::Tracing()) Platform::Trace("game back ignored " + std::to_string(m_screens.GetCurrentId()));
        return true;
    }
    top->OnBackKey();
    return true;
}

bool AppStateGame::OnGameEvent(const Io::GameEvent& event)
{
    const int current = m_screens.GetCurrentId();
    switch (event.type) {
    case Io::GameEvent::LOAD_LEVEL:
        LoadLevel(event.text.c_str(), event.value != 0.0f ? 1 : 0, 0);
        return true;
    case Io::GameEvent::LEVEL_ENDED:
        if (GameStatePlay* play = dynamic_cast<GameStatePlay*>(GetState(SCREEN_PLAY)))
            play->SetPendingLevelEnd(event.value != 0.0f);
        return true;
    case Io::GameEvent::RETURN_TO_VILLAGE:
        ReloadLevel();
        return true;
    case Io::GameEvent::CHANGE_SCREEN: {
        int id = static_cast<int>(event.value);
        if (id != current) m_screens.Request(GameStateMachine::REQUEST_CHANGE, id, NO_FLUSH);
        return true;
    }
    case Io::GameEvent::PUSH_SCREEN: {
        int id = static_cast<int>(event.value);
        if (id != current) m_screens.Request(GameStateMachine::REQUEST_PUSH, id, FLUSH);
        return true;
    }
    case Io::GameEvent::POP_SCREEN:
        if (current == SCREEN_PURCHASES_RESTORED) {
            m_pauseAllowed = true;
            m_restoredHoldsItem = false;
        }
        // The bottom screen (the play screen, the map, the loading screen)
        // is only ever replaced: popping it would leave no screen at all.
        if (m_screens.GetStack().size() < 2) {
            if (Platform::Tracing()) Platform::Trace("game pop refused " + std::to_string(current));
            return true;
        }
        m_screens.Request(GameStateMachine::REQUEST_POP, current, NO_FLUSH);
        return true;
    case Io::GameEvent::TUTORIAL_START:
        m_pauseAllowed = false;
        if (DaylightManager* daylight = DaylightManager::Instance()) daylight->SetMode(DAYLIGHT_DAY, true);
        if (WeatherManager* weather = WeatherManager::Instance()) weather->SetMode(WEATHER_CLEAR, true);
        m_tutorial.Request(GameStateMachine::REQUEST_CHANGE, 0, NO_FLUSH);
        return true;
    case Io::GameEvent::TUTORIAL_NEXT:
        // Stage awards of a tutorial that is not running are not steps.
        if (m_tutorial.GetCurrentId() != -1) TutorialState::NextStep();
        return true;
    case Io::GameEvent::TUTORIAL_FINISHED:
        m_pauseAllowed = true;
        if (DaylightManager* daylight = DaylightManager::Instance()) daylight->SetMode(DAYLIGHT_CLOCK, false);
        if (WeatherManager* weather = WeatherManager::Instance()) weather->SetMode(WEATHER_FEED, false);
        m_tutorial.Request(GameStateMachine::REQUEST_POP_ALL, m_tutorial.GetCurrentId(), NO_FLUSH);
        // A later start counts its steps from the beginning again.
        TutorialState::ResetFlow();
        if (Zelk::g_registry) Zelk::g_registry->SetBool(HomeVillage::TUTORIAL_COMPLETE_KEY, true);
        if (Io::SaveManager* saves = Io::SaveManager::Instance()) {
            saves->SetSaveEnabled(true);
            saves->SaveMissions();
            saves->SaveProgress();
        }
        return true;
    case Io::GameEvent::PLAYER_DIED:
        if (current != SCREEN_REVIVE) m_screens.Request(GameStateMachine::REQUEST_PUSH, SCREEN_REVIVE, FLUSH);
        return true;
    case Io::GameEvent::PAUSE:
        if (m_pauseAllowed && current != SCREEN_PAUSE)
            m_screens.Request(GameStateMachine::REQUEST_PUSH, SCREEN_PAUSE, FLUSH);
        return true;
    case Io::GameEvent::PURCHASE_RESTORED: {
        m_pauseAllowed = false;
        GameStateIapRestored* notice = dynamic_cast<GameStateIapRestored*>(GetState(SCREEN_PURCHASES_RESTORED));
        const bool active = notice ? notice->IsActive() : m_restoredHoldsItem;
        if (!active) {
            if (current == SCREEN_PAUSE) m_screens.Request(GameStateMachine::REQUEST_CHANGE, SCREEN_PURCHASES_RESTORED, NO_FLUSH);
            else m_screens.Request(GameStateMachine::REQUEST_PUSH, SCREEN_PURCHASES_RESTORED, NO_FLUSH);
        }
        if (notice) notice->AddItem(event.text);
        m_restoredHoldsItem = true;
        return true;
    }
    default:
        return false;
    }
}

} // namespace Skirmer

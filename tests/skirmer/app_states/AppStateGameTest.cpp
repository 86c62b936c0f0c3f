// The game state: which requests its switchboard queues for each game
// event, which village it starts, the order screens and the tutorial draw
// in, and the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anime_studio/AnimeBaseApi.h"
#include "anime_studio/AnimeBridge.h"
#include "skirmer/app_states/AppStateGame.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/game_states/HomeVillage.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/io/InputDispatchers.h"
#include "skirmer/io/KeyEvent.h"
#include "skirmer/managers/DaylightManager.h"
#include "skirmer/managers/WeatherManager.h"
#include "skirmer/scene/AnimeStudioApi.h"
#include "skirmer/scene/Director.h"
#include "zelk/base/AssetDict.h"
#include "zelk/base/Registry.h"
#include "zelk/graphics/surface/Surface.h"
#include "zelk/vfs/Vfs.h"

namespace {

using Skirmer::AppStateGame;
using Skirmer::GameState;
using Skirmer::GameStateMachine;
using Skirmer::ScreenHost;
using Skirmer::TutorialState;
using Skirmer::Io::GameEvent;
using Skirmer::Io::GameEventDispatcher;
namespace HomeVillage = Skirmer::HomeVillage;

// Serves both as the trace the recording classes append to and as the list form of the request
// queue, so either can be compared with a literal in one expectation.
typedef std::vector<std::string> Log;

class RecordingScreen : public GameState {
public:
    RecordingScreen(int id, Log& log) : m_id(std::to_string(id)), m_log(&log) {}
    void OnEnter(ScreenHost*, Machine&, const int&) override {}
    void Update(ScreenHost*, Machine&, int) override {}
    void Render(Zelk::Surface&) override { m_log->push_back("draw " + m_id); }
    void OnResize(int, int) override { m_log->push_back("resize " + m_id); }
    void OnBackKey() override { m_log->push_back("back " + m_id); }

private:
    std::string m_id;
    // Borrowed from the fixture, whose destructor body deletes the game before its member log is
    // destroyed.
    Log* m_log;
};

// Its entry carries no id because the fixture registers just one, as tutorial step 0. It logs
// draws and nothing else.
class RecordingStep : public TutorialState {
public:
    explicit RecordingStep(Log& log) : m_log(&log) {}
    void OnEnter(ScreenHost*, Machine&, const int&) override {}
    void Update(ScreenHost*, Machine&, int) override {}
    void OnExit(ScreenHost*, Machine&, const int&) override {}
    void Render(Zelk::Surface&) override { m_log->push_back("draw tutorial"); }

private:
    Log* m_log;
};

class GameStateTest : public ::testing::Test {
protected:
    GameStateTest()
    {
        Zelk::Vfs::Init();
        Zelk::g_assetDict = new Zelk::AssetDict();
        Zelk::g_registry = new Zelk::Registry();
        // The pointers from these bare news are dropped on purpose: later code goes through the
        // static functions of each class, and the destructor releases them with DeleteInstance.
        new GameEventDispatcher();
        new Skirmer::Io::KeyEventDispatcher();
        new Skirmer::Scene::Director();
        new Skirmer::DaylightManager();
        new Skirmer::WeatherManager();
        m_game = new AppStateGame();
        // Most tests drive the game without calling OnEnter, which would otherwise do this
        // registration.
        m_game->RegisterAll();
        // Recording stand-ins for the screens these tests stack.
        for (int id : {1, 2, 4, 6, 20, 34}) {
            Screens().Unregister(id);
            Screens().Register(id, new RecordingScreen(id, m_log));
        }
        m_game->GetTutorialMachine().Unregister(0);
        m_game->GetTutorialMachine().Register(0, new RecordingStep(m_log));
    }

    ~GameStateTest() override
    {
        // The game goes first, while the services it was built on still exist; its teardown, for
        // one, takes its camera out of the Director. The rest follows in reverse order of
        // creation.
        delete m_game;
        Skirmer::WeatherManager::DeleteInstance();
        Skirmer::DaylightManager::DeleteInstance();
        Skirmer::Scene::Director::DeleteInstance();
        Skirmer::Io::KeyEventDispatcher::DeleteInstance();
        GameEventDispatcher::DeleteInstance();
        Zelk::g_registry = nullptr;
        Zelk::g_assetDict = nullptr;
        Zelk::Vfs::Shutdown();
    }

    GameStateMachine& Screens() { return m_game->GetMachine(); }

    // Stacks the screens, bottom first, with nothing left queued.
    void Stack(const std::vector<int>& ids)
    {
        // Kind 0 changes to the first screen and kind 1 pushes the next one on top: {1, 4} asks
        // for 0:1, then 1:4, and leaves 4 current.
        for (std::size_t i = 0; i < ids.size(); ++i) Screens().Request(i ? 1 : 0, ids[i]);
        Screens().Process(m_game, 16);
    }

    // The queued requests as "kind:id", oldest first.
    Log Queued()
    {
        Log requests;
        // Kind 0 is a change, 1 a push and 2 a pop, so "1:6" reads as a push of screen 6.
        for (const auto& r : Screens().GetRequests()) requests.push_back(std::to_string(r.kind) + ":" + std::to_string(r.id));
        return requests;
    }

    // Only passed along to Update, OnEnter and OnExit; no expectation looks at it.
    Skirmer::AppStateMachine m_appMachine{-1};
    // Owned by the fixture. Tests that delete it must put a new game here before they end, since
    // the destructor deletes whatever it finds.
    AppStateGame* m_game;
    Log m_log;
};

TEST_F(GameStateTest, ScreenEventsQueueTheirRequests)
{
    // For types 6 and 7 the value is the id of the wanted screen; the other rows send 0 unless
    // they need one.
    struct Sent {
        int type;
        float value;
    };
    struct Case {
        std::vector<int> stack;
        std::vector<Sent> events;
        Log queued;
    } cases[] = {
        {{1}, {{6, 4}}, {"0:4"}},
        {{1}, {{6, 1}}, {}},                         // change to the current screen
        {{1}, {{7, 4}, {7, 6}}, {"1:6"}},             // a later push replaces an earlier one
        {{1, 20}, {{7, 20}}, {}},                    // push of the current screen
        {{20, 1}, {{7, 20}}, {"1:20"}},              // stacked below the top: pushed again
        {{1, 4}, {{8, 0}}, {"2:4"}},
        {{1}, {{17, 0}, {17, 0}}, {"1:6"}},
        {{1, 6}, {{17, 0}}, {}},
        {{1}, {{45, 0}}, {"1:2"}},
        {{1, 2}, {{45, 0}}, {}},                     // already paused
        {{1}, {{4, 0}}, {"0:0"}},
        {{1}, {{39, 0}, {7, 99}}, {}},               // other types and unregistered screens change nothing
    };
    for (const Case& c : cases) {
        Stack(c.stack);
        // Nothing is processed between the events of a case, so the second one meets the same
        // stack as the first, plus whatever the first has queued. That is how two events of type
        // 17 end as a single "1:6".
        for (const Sent& e : c.events) GameEventDispatcher::SendEvent(e.type, e.value);
        EXPECT_EQ(Queued(), c.queued) << "first event " << c.events[0].type;
        // A queued screen change is due at the next update: the application
        // does not hold that frame back.
        EXPECT_EQ(m_game->HasChangeDue(), !c.queued.empty()) << "first event " << c.events[0].type;
        // Empty the stack and the queue for the next case.
        Screens().Request(3, -1, true);
        // Runs until the queue is empty, as a leftover request would show up in the next case's
        // comparison.
        Screens().Process(m_game, 16);
        while (!Screens().GetRequests().empty()) Screens().Process(m_game, 16);
    }
}

TEST_F(GameStateTest, ADelayedScreenChangeIsNotDue)
{
    // Its frames go at the usual pace until the walk that carries it out.
    Stack({1});
    Screens().RequestDelayed(0, 4, 100);
    EXPECT_FALSE(m_game->HasChangeDue());
    // Only 16 of the delay of 100 has passed, so screen 1 stays; the later step of 100 brings the
    // total to 116 and the change goes through.
    Screens().Process(m_game, 16);
    EXPECT_EQ(Screens().GetCurrentId(), 1);
    EXPECT_FALSE(m_game->HasChangeDue());
    Screens().Process(m_game, 100);
    EXPECT_EQ(Screens().GetCurrentId(), 4);
    EXPECT_FALSE(m_game->HasChangeDue());
}

TEST_F(GameStateTest, TheTutorialForbidsPauseUntilItEnds)
{
    Stack({1});
    GameEventDispatcher::SendEvent(GameEvent::TUTORIAL_START);
    // The event alone does not switch the tutorial; the step becomes current during the update.
    m_game->Update(nullptr, m_appMachine, 16);
    EXPECT_EQ(m_game->GetCurrentTutorialStateId(), 0);
    EXPECT_EQ(Skirmer::DaylightManager::Instance()->GetMode(), 1);
    EXPECT_EQ(Skirmer::WeatherManager::Instance()->GetMode(), 2);
    GameEventDispatcher::SendEvent(GameEvent::PAUSE);
    // The same event over the same screen queues "1:2" once the tutorial has ended, so the empty
    // queue here is due to the tutorial alone.
    EXPECT_TRUE(Queued().empty());

    GameEventDispatcher::SendEvent(GameEvent::TUTORIAL_FINISHED);
    m_game->Update(nullptr, m_appMachine, 16);
    EXPECT_EQ(m_game->GetCurrentTutorialStateId(), -1);
    // This key is what picks the village on the next entry.
    EXPECT_TRUE(Zelk::g_registry->GetBoolValue(HomeVillage::TUTORIAL_COMPLETE_KEY));
    EXPECT_EQ(Skirmer::DaylightManager::Instance()->GetMode(), 0);
    GameEventDispatcher::SendEvent(GameEvent::PAUSE);
    EXPECT_EQ(Queued(), (Log{"1:2"}));
}

TEST_F(GameStateTest, RestoredPurchasesReplaceThePauseScreenOnce)
{
    Stack({1, 2});
    GameEventDispatcher::SendEvent(GameEvent::PURCHASE_RESTORED, 0.0f, "gems");
    EXPECT_EQ(Queued(), (Log{"0:34"}));
    // Makes screen 34 current, so that the second purchase finds it open rather than merely
    // queued.
    Screens().Process(m_game, 16);
    GameEventDispatcher::SendEvent(GameEvent::PURCHASE_RESTORED, 0.0f, "coins");
    EXPECT_TRUE(Queued().empty()) << "the open screen only lists the second product";
    GameEventDispatcher::SendEvent(GameEvent::PAUSE);
    EXPECT_TRUE(Queued().empty()) << "no pause over the restored purchases";
}

TEST_F(GameStateTest, TheTutorialCompleteKeyChoosesTheVillage)
{
    // With set false the key is never written, which shows that a missing key counts as an
    // unfinished tutorial.
    struct Case {
        bool set, complete;
        const char* level;
        int arg;
    } cases[] = {
        {false, false, HomeVillage::TUTORIAL_TOWN_LEVEL, 1},
        {true, false, HomeVillage::TUTORIAL_TOWN_LEVEL, 1},
        {true, true, HomeVillage::TOWN_LEVEL, 0},
    };
    for (const Case& c : cases) {
        // The old game is gone before the registry is swapped, and the new one is built
        // afterwards, so each case reads only its own key.
        delete m_game;
        Zelk::g_registry = new Zelk::Registry();
        if (c.set) Zelk::g_registry->SetBool(HomeVillage::TUTORIAL_COMPLETE_KEY, c.complete);
        m_game = new AppStateGame();
        m_game->OnEnter(nullptr, m_appMachine, 3);
        EXPECT_EQ(m_game->GetPendingLevel(), c.level);
        EXPECT_EQ(m_game->GetPendingLevelArg(), c.arg);
        EXPECT_EQ(Queued(), (Log{"0:0"})) << "the loading screen is asked for";
        ASSERT_NE(Skirmer::Scene::Director::Instance()->GetCurrentCamera(), nullptr);
        EXPECT_EQ(Skirmer::Scene::Director::Instance()->GetCurrentCameraName(), "CameraMain");
    }
    delete m_game;
    // Gives the destructor a game to delete. It is never entered, so it adds no camera of its own.
    m_game = new AppStateGame();
    EXPECT_EQ(Skirmer::Scene::Director::Instance()->GetCurrentCamera(), nullptr) << "teardown removes the camera";
}

// Creatures were drawn at their world coordinates as if they were screen
// pixels when the game never installed its camera-relative bridge.
TEST_F(GameStateTest, EnteringDrawsAnimationsThroughTheCameraUntilTeardown)
{
    using AnimeStudio::AnimeBridge;
    Skirmer::ApplicationSettings::SetGameScale(1.0f);
    // Starts from a value other than the game scale, so the later match proves that entering wrote
    // it.
    AnimeBridge::s_globalScale = AnimeBridge::Vec2(0.5f, 0.5f);
    delete m_game; // entering registers the screens itself
    m_game = new AppStateGame();
    m_game->OnEnter(nullptr, m_appMachine, 3);
    EXPECT_NE(dynamic_cast<Skirmer::AnimeStudioApi*>(AnimeBridge::GetApi()), nullptr);
    EXPECT_EQ(AnimeBridge::s_globalScale, AnimeBridge::Vec2(1.0f, 1.0f)) << "files load at the game scale";

    m_game->OnExit(nullptr, m_appMachine, -1);
    EXPECT_NE(dynamic_cast<AnimeStudio::AnimeBaseApi*>(AnimeBridge::GetApi()), nullptr) << "released on teardown";
    // Entering again installs a fresh one.
    m_game->OnEnter(nullptr, m_appMachine, 3);
    EXPECT_NE(dynamic_cast<Skirmer::AnimeStudioApi*>(AnimeBridge::GetApi()), nullptr);
    // Deleted while still entered: the destructor has to release the bridge too, without OnExit.
    delete m_game;
    m_game = new AppStateGame();
    EXPECT_NE(dynamic_cast<AnimeStudio::AnimeBaseApi*>(AnimeBridge::GetApi()), nullptr);
}

TEST_F(GameStateTest, ScreensDrawBottomUpWithTheTutorialOnTopExceptOverTheQuitScreen)
{
    Zelk::Surface target;
    Stack({1, 4});
    m_game->GetTutorialMachine().RequestChange(0);
    // Steps the tutorial machine directly, leaving the stacked screens as they are.
    m_game->GetTutorialMachine().Process(m_game, 16);
    m_game->Render(target);
    m_game->OnResize(800, 480);
    EXPECT_EQ(m_log, (Log{"draw 1", "draw 4", "draw tutorial", "resize 1", "resize 4"}));
    // Cleared so the second render is compared on its own. The tutorial step is still current
    // then, and only screen 20 on top keeps it from being drawn.
    m_log.clear();
    Screens().RequestPush(20);
    Screens().Process(m_game, 16);
    m_game->Render(target);
    EXPECT_EQ(m_log, (Log{"draw 1", "draw 4", "draw 20"}));
}

TEST_F(GameStateTest, TheBackKeyGoesToTheTopScreenOnlyWhenOneIsActive)
{
    Skirmer::Io::KeyEventDispatcher* keys = Skirmer::Io::KeyEventDispatcher::Instance();
    // Goes through the dispatcher instead of calling the game, which also proves that the game is
    // listening to it.
    keys->PushKeyDown(9);
    keys->Flush();
    EXPECT_TRUE(m_log.empty());
    // The first number is 0 for a press and 1 for a release, the second is the key, with 9 as the
    // back key. False means the game did not take the event.
    EXPECT_FALSE(m_game->OnKeyEvent({0, 9}));
    Stack({1, 4});
    EXPECT_FALSE(m_game->OnKeyEvent({1, 9})) << "a release is not the back key";
    EXPECT_FALSE(m_game->OnKeyEvent({0, 8}));
    keys->PushKeyDown(9);
    keys->Flush();
    // A single entry: screen 1 underneath hears nothing, and the two refused events above left no
    // trace.
    EXPECT_EQ(m_log, (Log{"back 4"}));
}

} // namespace

// The level loading screen and its loader: the order and progress of both
// roads, the worlds set aside, the thread and its fallback, the dots and the
// change to the play screen.
#include <gtest/gtest.h>

#include "HudFixture.h"
#include "ScreenFixtureSupport.h"
#include "skirmer/game_states/GameStateLoad.h"
#include "skirmer/scene/Director.h"
#include "skirmer/world/WorldMap.h"
#include "zelk_ext/ui/UILabel.h"
#include "zelk_ext/ui/UIContainer.h"
#include "zelk_ext/uix/UIXTextArea.h"

namespace {

using Skirmer::GameStateLoad;
using Skirmer::GameStateMachine;
using Skirmer::World::WorldMap;
typedef std::vector<std::string> Lines;

const char* const VILLAGE = "game/worlds/world_01/level_town.xml";
const char* const LEVEL = "game/worlds/world_01/level1.xml";
const char* const LEVEL_2 = "game/worlds/world_01/level2.xml";

// Records the events the loader sends with the progress at that moment.
class LoaderEvents : public Skirmer::Io::GameEventHandler {
public:
    explicit LoaderEvents(GameStateLoad& screen) : GameEventHandler(true), m_screen(&screen) {}
    bool OnEvent(const Skirmer::Io::GameEvent& e) override
    {
        events.push_back(std::to_string(e.type) + ":" + std::to_string(e.value).substr(0, 3) + "@" +
                         std::to_string(m_screen->GetProgress()).substr(0, 4));
        return true;
    }
    Lines events;

private:
    GameStateLoad* m_screen;
};

class Blank : public Skirmer::GameState {
public:
    void OnEnter(Skirmer::AppStateGame*, Machine&, const int&) override { ++entered; }
    void Update(Skirmer::AppStateGame*, Machine&, int) override {}
    void Render(Zelk::Surface&) override {}
    void OnResize(int, int) override {}
    int entered = 0;
};

bool NoThread(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return false; }

class GameStateLoadTest : public UiTest::HudFixture {
protected:
    GameStateLoadTest()
    {
        new Skirmer::Scene::Director();
        m_screen = new GameStateLoad(VILLAGE);
        m_events.reset(new LoaderEvents(*m_screen));
    }
    ~GameStateLoadTest() override
    {
        m_events.reset();
        delete m_screen;
        GameStateLoad::s_startThread = m_start;
        while (WorldMap::KeptWorldCount() > 0) WorldMap::PopWorld();
        WorldMap::DeleteInstance();
        Skirmer::Scene::Director::DeleteInstance();
    }

    // One load, started and joined as the screen's entry and exit do.
    Lines Load()
    {
        m_screen->StartLoader();
        m_screen->JoinLoader();
        return m_screen->TakeLoadTrace();
    }

    GameStateLoad* m_screen;
    std::unique_ptr<LoaderEvents> m_events;
    GameStateLoad::StartThreadFn m_start = GameStateLoad::s_startThread;
};

TEST_F(GameStateLoadTest, TheNormalRoadLoadsInOrderAndReportsTheFirstLoadOnce)
{
    EXPECT_EQ(Load(), (Lines{"start", "creature-script", "character-data", "world-clear", "atlases",
                             std::string("level ") + VILLAGE, "sounds", "effects", "done"}));
    EXPECT_EQ(m_events->events, (Lines{"1:1.0@1.00"})) << "event 1 after the progress reached 1.0";
    EXPECT_FALSE(m_screen->IsFirstLoad());
    m_screen->SetLevel(LEVEL, false, false);
    Load();
    EXPECT_EQ(m_events->events.back(), "1:0.0@1.00") << "later loads are not the first";
}

TEST_F(GameStateLoadTest, KeepingTheVillageAsideAndComingBackToIt)
{
    Load();
    WorldMap* village = WorldMap::Instance();
    ASSERT_NE(village, nullptr);

    m_screen->SetLevel(LEVEL, true, false);
    Lines steps = Load();
    EXPECT_EQ(steps.at(3), "world-push");
    EXPECT_EQ(WorldMap::KeptWorldCount(), 1u);
    WorldMap* level = WorldMap::Instance();
    EXPECT_NE(level, village);

    // A second level from the first: the level being left goes, the
    // village stays the one world aside.
    m_screen->SetLevel(LEVEL_2, false, false);
    EXPECT_TRUE(m_screen->GetKeepCurrentWorld()) << "the keep flag accumulates until a return";
    steps = Load();
    EXPECT_EQ(steps.at(3), "world-clear-kept-aside");
    EXPECT_EQ(WorldMap::KeptWorldCount(), 1u);

    m_events->events.clear();
    m_screen->SetTownFlag();
    EXPECT_TRUE(m_screen->IsTownLevel(LEVEL_2)) << "the return counts as the village";
    EXPECT_EQ(Load(), (Lines{"start", "creature-script", "world-pop", "event-5", "sounds", "effects", "done"}));
    EXPECT_EQ(WorldMap::Instance(), village) << "the village comes back as it was left";
    EXPECT_EQ(WorldMap::KeptWorldCount(), 0u);
    EXPECT_FALSE(m_screen->GetKeepCurrentWorld());
    EXPECT_EQ(m_events->events, (Lines{"5:0.0@0.00", "1:0.0@1.00"})) << "event 5 comes before the progress 0.6";
}

TEST_F(GameStateLoadTest, AReturnWithNothingAsideLoadsTheStoredVillage)
{
    Zelk::g_registry->SetBool("/progress/tutorial/complete", true);
    m_screen->SetLevel(LEVEL, false, false);
    m_screen->SetTownFlag();
    const Lines steps = Load();
    EXPECT_EQ(steps.at(2), std::string("return-without-world ") + VILLAGE);
    EXPECT_EQ(steps.at(6), std::string("level ") + VILLAGE);
    EXPECT_NE(WorldMap::Instance(), nullptr) << "the game is never left without a world";
}

TEST_F(GameStateLoadTest, WithoutAThreadTheLoadRunsOnTheCallerAndTheScreenMovesOn)
{
    GameStateLoad::s_startThread = &NoThread;
    GameStateMachine machine(-1);
    Blank* play = new Blank();
    machine.Register(0, m_screen);
    machine.Register(1, play);
    machine.RequestChange(0);
    machine.Update(nullptr, 0);
    EXPECT_FALSE(m_screen->HasLoaderThread());
    EXPECT_FLOAT_EQ(m_screen->GetProgress(), 1.0f) << "loaded before the entry returned";
    machine.Update(nullptr, 25); // the screen's update asks for the play screen
    machine.Update(nullptr, 25);
    EXPECT_EQ(machine.GetCurrentId(), 1);
    EXPECT_EQ(play->entered, 1);
    machine.Unregister(0);
    machine.Unregister(1);
    m_screen = new GameStateLoad(VILLAGE); // the machine deleted the registered one
    m_events.reset(new LoaderEvents(*m_screen));
}

// The screen animates and polls the progress on this thread while the loader
// thread raises it; the change is asked for once the loader is done.
TEST_F(GameStateLoadTest, TheScreenPollsWhileTheLoaderThreadLoads)
{
    GameStateMachine machine(-1);
    Blank* play = new Blank();
    machine.Register(1, play);
    m_screen->StartLoader();
    EXPECT_TRUE(m_screen->HasLoaderThread());
    while (machine.GetCurrentId() != 1) {
        m_screen->Update(nullptr, machine, 16);
        machine.Update(nullptr, 0);
    }
    m_screen->JoinLoader();
    EXPECT_FALSE(m_screen->HasLoaderThread());
    EXPECT_EQ(m_screen->TakeLoadTrace().back(), "done");
    EXPECT_EQ(m_events->events, (Lines{"1:1.0@1.00"}));
    machine.Unregister(1);
}

TEST_F(GameStateLoadTest, TheScreenChangesToPlayOnlyAtFullProgress)
{
    GameStateMachine machine(-1);
    Blank* play = new Blank();
    machine.Register(1, play);
    struct Case {
        float progress;
        int current;
    } cases[] = {{0.0f, -1}, {0.98f, -1}, {1.0f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        m_screen->SetProgress(c.progress);
        m_screen->Update(nullptr, machine, 0);
        machine.Update(nullptr, 0);
        EXPECT_EQ(machine.GetCurrentId(), c.current);
    }
    machine.Unregister(1);
}

TEST_F(GameStateLoadTest, TheDotsStepAfterMoreThanAThirdOfASecond)
{
    GameStateMachine machine(-1);
    struct Case {
        int dtMs;
        int index;
        const char32_t* dots;
    } cases[] = {
        {0, 0, U"..."}, {333, 0, U"..."}, {1, 1, U"."}, {1000, 2, U".."}, {0, 2, U".."},
        {350, 3, U"..."}, {350, 4, U".."}, {350, 5, U"."}, {350, 0, U""}, {350, 1, U"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dtMs);
        m_screen->Update(nullptr, machine, c.dtMs);
        EXPECT_EQ(m_screen->GetDotsIndex(), c.index);
        EXPECT_EQ(m_screen->GetDotsLabel()->GetText(), Zelk::WideString(c.dots));
    }
}

// A short tip's box is as wide as its text, so the centred row puts it in
// the middle of the screen rather than at the left of a half-screen box.
TEST_F(GameStateLoadTest, AShortTipSitsInTheMiddle)
{
    ScreenTest::AsciiFont("fonts/font_normal.xml@linear");
    ScreenTest::AsciiFont("fonts/font_big.xml@linear");
    GameStateLoad screen(LEVEL);
    GameStateMachine machine(-1);
    screen.OnEnter(nullptr, machine, 1);
    screen.OnExit(nullptr, machine, 0);
    int width = 0, height = 0;
    ZelkExt::UIComponent::ScreenSize(width, height);
    const ZelkExt::UIXTextArea* tip = screen.GetTipText();
    const std::string id = "IDS_LOADING_TIP_" + std::to_string(screen.GetTipNumber()); // no texts: the id shows
    EXPECT_EQ(tip->GetWidth(), ScreenTest::GLYPH_WIDTH * static_cast<int>(id.size()));
    const ZelkExt::UIComponent* row = tip->GetParent();
    ASSERT_TRUE(row);
    const int centre = row->GetScreenOrigin().x + row->GetWidth() / 2;
    EXPECT_NEAR(centre, width / 2, 1);
}

TEST_F(GameStateLoadTest, TownLevelsAndLevelDirectories)
{
    EXPECT_TRUE(m_screen->IsTownLevel(VILLAGE));
    EXPECT_FALSE(m_screen->IsTownLevel("game/worlds/world_01/level_townTutorial.xml"))
        << "the tutorial village's name holds no \"town.xml\"";
    EXPECT_EQ(GameStateLoad::LevelDirectory(LEVEL), "game/worlds/world_01/");
    EXPECT_EQ(GameStateLoad::LevelDirectory("level.xml"), "");
}

} // namespace

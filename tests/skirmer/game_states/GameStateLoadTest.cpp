// The level loading screen and its loader: the order and progress of both
// roads, the worlds set aside, the thread and its fallback, the dots and the
// change to the play screen.
#include <gtest/gtest.h>

#include "GameStorage.h"
#include "HudFixture.h"
#include "ScreenFixtureSupport.h"
#include "skirmer/GameServicesScreens.h"
#include "skirmer/app_states/AppStateGame.h"
#include "skirmer/app_states/AppStateLoad.h"
#include "skirmer/common/CipherKeys.h"
#include "skirmer/common/DataConstants.h"
#include "skirmer/common/Services.h"
#include "skirmer/game_states/GameStateLoad.h"
#include "skirmer/game_states/HomeVillage.h"
#include "skirmer/io/GameEvent.h"
#include "skirmer/io/GameEventDispatcher.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/CollectibleManager.h"
#include "skirmer/logic/LevelStats.h"
#include "skirmer/logic/LogicHooks.h"
#include "skirmer/logic/QuestManager.h"
#include "skirmer/logic/missions/LevelObjectives.h"
#include "skirmer/logic/missions/MissionFactories.h"
#include "skirmer/logic/missions/MissionLinks.h"
#include "skirmer/logic/missions/MissionSolver.h"
#include "skirmer/scene/Director.h"
#include "skirmer/server/ServerSync.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/Player.h"
#include "support/JoinedService.h"
#include "support/TestSupport.h"
#include "zelk_ext/ui/UIContainer.h"
#include "zelk_ext/ui/UILabel.h"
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
    // The screen pointer is borrowed, so a recorder has to be destroyed or replaced whenever the
    // screen it watches is deleted.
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

// Stands in for the play screen under id 1 and counts its entries, so a test can tell one change
// of screen from a repeated one.
class Blank : public Skirmer::GameState {
public:
    void OnEnter(Skirmer::ScreenHost*, Machine&, const int&) override { ++entered; }
    void Update(Skirmer::ScreenHost*, Machine&, int) override {}
    void Render(Zelk::Surface&) override {}
    void OnResize(int, int) override {}
    int entered = 0;
};

// Takes the place of the thread maker passed to the screen's constructor. It makes no thread and
// returns false, which sends the load down the road that runs on the caller.
bool NoThread(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return false; }

class GameStateLoadTest : public UiTest::HudFixture {
protected:
    // The recorder is built last because it keeps a pointer to the screen made just before it.
    GameStateLoadTest()
    {
        new Skirmer::Scene::Director();
        m_screen = new GameStateLoad(VILLAGE);
        m_events.reset(new LoaderEvents(*m_screen));
    }
    // Tears down in dependency order: the recorder goes before the screen it points to, and the
    // worlds go before the director. Worlds set aside are popped first, because DeleteInstance is
    // called once and deals with the current world.
    ~GameStateLoadTest() override
    {
        m_events.reset();
        delete m_screen;
        while (WorldMap::KeptWorldCount() > 0) WorldMap::PopWorld();
        WorldMap::DeleteInstance();
        Skirmer::Scene::Director::DeleteInstance();
        // A level load reads its missions into the solver and the quest
        // manager, making them as the game does.
        Skirmer::Logic::QuestManager::DeleteInstance();
        Skirmer::Logic::MissionSolver::DeleteInstance();
    }

    // One load, started and joined as the screen's entry and exit do.
    Lines Load()
    {
        // Joining before the trace is taken means the loader thread has ended, so the lines are
        // complete and nothing is still writing to them.
        m_screen->StartLoader();
        m_screen->JoinLoader();
        return m_screen->TakeLoadTrace();
    }

    // The quest manager drew the day's quests on an earlier load, so a load
    // announces nothing but its own end.
    void QuestsDrawnBefore()
    {
        Skirmer::Logic::QuestManager::Instance()->UpdateDailyQuests();
        // Cleared after the draw, not before it, so that whatever the draw itself sends is dropped
        // as well.
        m_events->events.clear();
    }

    // Owned by the fixture and deleted in its destructor. A test that hands the screen to a state
    // machine gives it away and must put a new one here before it ends.
    GameStateLoad* m_screen;
    std::unique_ptr<LoaderEvents> m_events;
};

// Compares the whole trace of a first load, then loads again without clearing the events. The
// value of event 1 tells the two apart: 1.0 for the first load, 0.0 for the later one, both sent
// at full progress.
TEST_F(GameStateLoadTest, TheNormalRoadLoadsInOrderAndReportsTheFirstLoadOnce)
{
    QuestsDrawnBefore();
    EXPECT_EQ(Load(), (Lines{"start", "creature-script", "character-data", "world-clear", "atlases",
                             std::string("level ") + VILLAGE, "sounds", "effects", "done"}));
    EXPECT_EQ(m_events->events, (Lines{"1:1.0@1.00"})) << "event 1 after the progress reached 1.0";
    EXPECT_FALSE(m_screen->IsFirstLoad());
    m_screen->SetLevel(LEVEL, false, false);
    Load();
    EXPECT_EQ(m_events->events.back(), "1:0.0@1.00") << "later loads are not the first";
}

// Walks through the life of a kept world in three loads after the village: leaving with the keep
// flag pushes the village aside, going on to a second level drops only the first level, and the
// return pops the village back.
TEST_F(GameStateLoadTest, KeepingTheVillageAsideAndComingBackToIt)
{
    Load();
    WorldMap* village = WorldMap::Instance();
    ASSERT_NE(village, nullptr);

    m_screen->SetLevel(LEVEL, true, false);
    Lines steps = Load();
    // Index 3 is the place of the world step, after start, creature-script and character-data. The
    // normal road has world-clear there.
    EXPECT_EQ(steps.at(3), "world-push");
    EXPECT_EQ(WorldMap::KeptWorldCount(), 1u);
    WorldMap* level = WorldMap::Instance();
    // Both worlds are alive at this point, so different addresses do mean different worlds.
    EXPECT_NE(level, village);

    // A second level from the first: the level being left goes, the
    // village stays the one world aside.
    m_screen->SetLevel(LEVEL_2, false, false);
    EXPECT_TRUE(m_screen->GetKeepCurrentWorld()) << "the keep flag accumulates until a return";
    steps = Load();
    EXPECT_EQ(steps.at(3), "world-clear-kept-aside");
    EXPECT_EQ(WorldMap::KeptWorldCount(), 1u);

    m_events->events.clear();
    // LEVEL_2 is still the stored path and holds no "town.xml", so it is the flag, not the name,
    // that makes the next check true.
    m_screen->SetTownFlag();
    EXPECT_TRUE(m_screen->IsTownLevel(LEVEL_2)) << "the return counts as the village";
    // The return skips the character data, the atlases and the level file, since the popped world
    // is already built. Event 5 comes straight after the pop.
    EXPECT_EQ(Load(), (Lines{"start", "creature-script", "world-pop", "event-5", "sounds", "effects", "done"}));
    EXPECT_EQ(WorldMap::Instance(), village) << "the village comes back as it was left";
    EXPECT_EQ(WorldMap::KeptWorldCount(), 0u);
    EXPECT_FALSE(m_screen->GetKeepCurrentWorld());
    EXPECT_EQ(m_events->events, (Lines{"5:0.0@0.00", "1:0.0@1.00"})) << "event 5 comes before the progress 0.6";
}

// With the keep flag false and no load made, no world is waiting. The return then has to fall back
// to loading the village from its file.
TEST_F(GameStateLoadTest, AReturnWithNothingAsideLoadsTheStoredVillage)
{
    Zelk::g_registry->SetBool("/progress/tutorial/complete", true);
    m_screen->SetLevel(LEVEL, false, false);
    // Set before any load, the flag turns the pending LEVEL into a return, which is why the trace
    // names the village instead.
    m_screen->SetTownFlag();
    const Lines steps = Load();
    EXPECT_EQ(steps.at(2), std::string("return-without-world ") + VILLAGE);
    // The extra return-without-world line at index 2 moves the rest of the normal road down by
    // one, so the level step is at 6 instead of 5.
    EXPECT_EQ(steps.at(6), std::string("level ") + VILLAGE);
    EXPECT_NE(WorldMap::Instance(), nullptr) << "the game is never left without a world";
}

// Covers the road taken when no thread can be made: the whole load runs inside the screen's entry,
// and the change to the play screen follows through the usual updates.
TEST_F(GameStateLoadTest, WithoutAThreadTheLoadRunsOnTheCallerAndTheScreenMovesOn)
{
    // A screen whose loader thread cannot be made.
    m_events.reset();
    delete m_screen;
    m_screen = new GameStateLoad(VILLAGE, &NoThread);
    m_events.reset(new LoaderEvents(*m_screen));
    GameStateMachine machine(-1);
    Blank* play = new Blank();
    machine.Register(0, m_screen);
    machine.Register(1, play);
    machine.RequestChange(0);
    // RequestChange only queues the change. This update carries it out and enters the screen, and
    // with no thread the load is finished by the time it returns.
    machine.Update(nullptr, 0);
    EXPECT_FALSE(m_screen->HasLoaderThread());
    EXPECT_FLOAT_EQ(m_screen->GetProgress(), 1.0f) << "loaded before the entry returned";
    machine.Update(nullptr, 25); // the screen's update asks for the play screen
    // The update before this one queued the change to screen 1. A second one is needed to carry it
    // out.
    machine.Update(nullptr, 25);
    EXPECT_EQ(machine.GetCurrentId(), 1);
    EXPECT_EQ(play->entered, 1);
    machine.Unregister(0);
    machine.Unregister(1);
    // The fixture's destructor deletes m_screen and its recorder points to it, so both are renewed
    // here to leave the fixture as it was found.
    m_screen = new GameStateLoad(VILLAGE); // the machine deleted the registered one
    m_events.reset(new LoaderEvents(*m_screen));
}

// The screen animates and polls the progress on this thread while the loader
// thread raises it; the change is asked for once the loader is done.
TEST_F(GameStateLoadTest, TheScreenPollsWhileTheLoaderThreadLoads)
{
    QuestsDrawnBefore();
    GameStateMachine machine(-1);
    Blank* play = new Blank();
    machine.Register(1, play);
    // The loader is started directly rather than by entering the screen through the machine, so
    // the screen stays the fixture's own and needs no unregistering.
    m_screen->StartLoader();
    EXPECT_TRUE(m_screen->HasLoaderThread());
    // Ends once the loader has raised the progress to full: the screen then asks for id 1, and the
    // machine's update in the same pass makes the change.
    while (machine.GetCurrentId() != 1) {
        m_screen->Update(nullptr, machine, 16);
        machine.Update(nullptr, 0);
    }
    // The loop can end while the loader is still busy, because event 1 and "done" come after the
    // progress has reached 1.0. The trace and the events may be read only after this join.
    m_screen->JoinLoader();
    EXPECT_FALSE(m_screen->HasLoaderThread());
    EXPECT_EQ(m_screen->TakeLoadTrace().back(), "done");
    EXPECT_EQ(m_events->events, (Lines{"1:1.0@1.00"}));
    machine.Unregister(1);
}

// Sets the progress by hand with no loader running, so the threshold is tested alone: 0.98 must
// still wait and 1.0 must change. The full case has to come last, since the machine then stays on
// screen 1.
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

// The cases run on one screen, each continuing from the time and index the one before left. 333 ms
// is not enough, one more makes 334 and steps. A 1000 ms update still steps once, and the
// following 0 ms shows that no surplus is carried over. The index wraps from 5 to 0.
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
    // The dots follow the title in its row; the title is the screen's first label.
    const std::vector<ZelkExt::UILabel*> labels = UiTest::FindAll<ZelkExt::UILabel>(m_screen->GetRoot());
    ASSERT_FALSE(labels.empty());
    const auto* dots =
        dynamic_cast<const ZelkExt::UILabel*>(labels.front()->GetParent()->GetChildren().back());
    // The cast yields null if the last child of the row is not a label, so a changed layout stops
    // the test here instead of crashing below.
    ASSERT_TRUE(dots);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dtMs);
        m_screen->Update(nullptr, machine, c.dtMs);
        EXPECT_EQ(m_screen->GetDotsIndex(), c.index);
        EXPECT_EQ(dots->GetText(), Zelk::WideString(c.dots));
    }
}

// A short tip's box is as wide as its text, so the centred row puts it in
// the middle of the screen rather than at the left of a half-screen box.
TEST_F(GameStateLoadTest, AShortTipSitsInTheMiddle)
{
    // The fonts must be in place before the screen is built, because the expected width counts
    // glyphs of one fixed width.
    ScreenTest::AsciiFont("fonts/font_normal.xml@linear");
    ScreenTest::AsciiFont("fonts/font_big.xml@linear");
    GameStateLoad screen(LEVEL);
    GameStateMachine machine(-1);
    // Entering starts a load and leaving joins it, so the layout is measured with no loader thread
    // running.
    screen.OnEnter(nullptr, machine, 1);
    screen.OnExit(nullptr, machine, 0);
    int width = 0, height = 0;
    ZelkExt::UIComponent::ScreenSize(width, height);
    const ZelkExt::UIXTextArea* tip = UiTest::FindOnly<ZelkExt::UIXTextArea>(screen.GetRoot());
    ASSERT_TRUE(tip);
    const std::string id = "IDS_LOADING_TIP_" + std::to_string(screen.GetTipNumber()); // no texts: the id shows
    // With tip number 3, say, the id "IDS_LOADING_TIP_3" has 17 characters, so the box must be 17
    // glyph widths wide, with no padding.
    EXPECT_EQ(tip->GetWidth(), ScreenTest::GLYPH_WIDTH * static_cast<int>(id.size()));
    const ZelkExt::UIComponent* row = tip->GetParent();
    ASSERT_TRUE(row);
    const int centre = row->GetScreenOrigin().x + row->GetWidth() / 2;
    // The halves are integer divisions, so an odd width may put the two centres one pixel apart.
    EXPECT_NEAR(centre, width / 2, 1);
}

TEST_F(GameStateLoadTest, TownLevelsAndLevelDirectories)
{
    EXPECT_TRUE(m_screen->IsTownLevel(VILLAGE));
    EXPECT_FALSE(m_screen->IsTownLevel("game/worlds/world_01/level_townTutorial.xml"))
        << "the tutorial village's name holds no \"town.xml\"";
    // The directory keeps its closing slash, so a file name can be appended directly. A path
    // without a slash gives an empty directory.
    EXPECT_EQ(GameStateLoad::LevelDirectory(LEVEL), "game/worlds/world_01/");
    EXPECT_EQ(GameStateLoad::LevelDirectory("level.xml"), "");
}

} // namespace

namespace {

using Skirmer::Logic::Mission;
using Skirmer::Logic::MissionSolver;
namespace Data = Skirmer::DataConstants;

// The loader with the game's own services joined and its sync tasks
// registered, reading the mission and player files the game ships.
class LevelMissionsTest : public GameStateLoadTest {
protected:
    // Copies the shipped files into the test storage under their own names, then registers the
    // sync tasks and joins the level hooks. All of this must be done before a test starts its
    // first load.
    LevelMissionsTest()
    {
        for (const char* name : {Data::MISSION_TUTORIAL_XML, Data::MISSION_KILL_ALL_XML, Data::MISSION_QUESTS_XML,
                                 Data::MISSION_DAILY_QUESTS_XML, Data::MISSION_DAILY_QUESTS_2_XML,
                                 Data::PLAYER_COLLECTIBLES_DATA_XML, Data::PLAYER_WEAPONS_DATA_XML,
                                 Data::PLAYER_ARMOR_HELMET_DATA_XML, Data::PLAYER_ARMOR_BRESTPLATE_DATA_XML,
                                 Data::PLAYER_ARMOR_BOOTS_DATA_XML}) {
            const std::string text = TestSupport::ReadFileText(TestSupport::SourceDir() + "/content/pak/" + name);
            // An EXPECT, since gtest's ASSERT macros return from the function and cannot be used
            // in a constructor. The message names the file that could not be read.
            EXPECT_FALSE(text.empty()) << name;
            m_storage.WriteData(name, text);
        }
        Skirmer::AppStateLoad::RegisterSyncTasks();
        Skirmer::JoinLevelHooks();
    }
    // The game's own answers for the store, the quests and the objectives.
    Skirmer::Services::Scope<Skirmer::Logic::LogicLinks> m_logic{
        TestSupport::JoinedService<Skirmer::Logic::LogicLinks>()};
    // As members, both scopes exist before the constructor's body runs. They end after this
    // class's destructor body and before the base fixture deletes the screen.
    Skirmer::Services::Scope<Skirmer::Logic::Missions::MissionLinks> m_missions{
        TestSupport::JoinedService<Skirmer::Logic::Missions::MissionLinks>()};
    // These two singletons are not covered by the base fixture, so they are deleted here, ahead of
    // its own teardown.
    ~LevelMissionsTest() override
    {
        Skirmer::Logic::CollectibleManager::DeleteInstance();
        ::ServerSync::DeleteInstance();
    }
    // The types of one map's missions, counted.
    static std::map<int, int> Types(int map)
    {
        std::vector<Zelk::SmartPtr<Mission>> missions;
        MissionSolver::Instance()->GetMissions(map, missions);
        std::map<int, int> types;
        // An absent type starts at zero, so the result holds just the types that occur, and a map
        // without missions gives an empty result.
        for (const auto& m : missions) ++types[m->GetType()];
        return types;
    }
};

TEST_F(GameStateLoadTest, EveryLoadStartsTheLevelStatisticsAfreshWithTheLevelsIds)
{
    Skirmer::Logic::LevelStats* stats = Skirmer::Logic::LevelStats::Instance();
    stats->RegisterStatsId(0, "Wolf");
    // The id is registered first because counts for unknown ids are ignored. Otherwise the zero
    // after the load would prove nothing.
    stats->Change("Wolf", 2);
    Load();
    EXPECT_EQ(stats->GetTotal(0, std::string()), 0) << "the last level's counts are gone";
    // Only registered ids count.
    for (const auto& id : std::vector<std::pair<int, const char*>>{
             {0, "Bear"}, {0, "Woodman"}, {0, "Boss"}, {1, "Coin"}, {1, "XP"}, {1, "Gem"}, {2, "Chest"},
             {2, "Destructible"}, {3, "ComboHit"}}) {
        stats->Change(id.second, 1);
        EXPECT_EQ(stats->GetTotal(id.first, id.second), 1) << id.second;
    }
    // "Wolf" was registered before the load and is not among the ids the load registers, so its
    // count is now ignored.
    stats->Change("Wolf", 1);
    EXPECT_EQ(stats->GetTotal(0, "Wolf"), 0);
    // The fixture does not delete the statistics, so without this the counts and ids would reach
    // the next test.
    Skirmer::Logic::LevelStats::DeleteInstance();
}

TEST_F(GameStateLoadTest, TheScreenBringsTheMissionKindsItsFilesNameAndTakesItsOwnBackWhenItGoes)
{
    namespace Missions = Skirmer::Logic::Missions;
    using Skirmer::Logic::Mission;
    Missions::Objectives::Factory* objectives = Missions::Objectives::Factory::Instance();
    // The fixture's own screen was built earlier and has already brought its kinds. Clearing them
    // here means the checks below can be met only by the screen made in the inner block.
    Missions::UnregisterKinds();
    objectives->Unregister("LevelUp");
    {
        std::unique_ptr<GameStateLoad> screen(new GameStateLoad(VILLAGE));
        for (const char* key : {"KillAll", "LevelUp", "GetCollectible"})
            EXPECT_TRUE(std::unique_ptr<Mission::Objective>(objectives->Create(key))) << key;
        EXPECT_TRUE(std::unique_ptr<Mission::Award>(Missions::Awards::Factory::Instance()->Create("LevelEnd")));
    }
    EXPECT_FALSE(std::unique_ptr<Mission::Objective>(objectives->Create("KillAll")));
    EXPECT_FALSE(std::unique_ptr<Mission::Award>(Missions::Awards::Factory::Instance()->Create("LevelEnd")));
    EXPECT_TRUE(std::unique_ptr<Mission::Objective>(objectives->Create("LevelUp"))) << "not one of the screen's own";
    // The inner screen took the kinds with it when it went, while the fixture's screen is still
    // alive, so they are put back.
    Missions::RegisterKinds();
}

// Loads the tutorial village first, then two levels. The first load must bring the tutorial
// missions and the inactive quests but no level goal; after the others the goal has replaced the
// tutorial.
TEST_F(LevelMissionsTest, TheTutorialsMissionsGiveWayToTheLevelGoalAndTheQuestsAreReadOnce)
{
    MissionSolver& solver = *MissionSolver::Instance();
    m_screen->SetLevel(Skirmer::HomeVillage::TUTORIAL_TOWN_LEVEL, false, true);
    Load();
    EXPECT_TRUE(solver.FindMission("tutorial_buy_helmet"));
    EXPECT_TRUE(solver.FindMission("q_bears"));
    EXPECT_EQ(nullptr, solver.FindMission("Primary"));
    EXPECT_FALSE(solver.FindMission("q_bears")->IsActive()) << "the tutorial holds the quests back";
    // The character data came through the synchronised sets, each handed
    // back: the next load reads them again.
    Skirmer::Logic::Weapon weapon;
    EXPECT_TRUE(Skirmer::Logic::CharacterDatabase::Instance()->GetWeapon("Player", "Weapon_001", weapon));
    Skirmer::Logic::Armor boots;
    EXPECT_TRUE(Skirmer::Logic::CharacterDatabase::Instance()->GetArmor("Player", "ArmorBoots_001", boots));
    EXPECT_EQ(boots.GetType(), 2);

    m_screen->SetLevel(LEVEL, true, false);
    Load();
    m_screen->SetLevel(LEVEL_2, false, false);
    Load();
    EXPECT_EQ(nullptr, solver.FindMission("tutorial_buy_helmet"));
    // The goal's count is exact, which shows that a second level does not add a second one. The
    // quest counts are lower bounds, so missions added to the shipped files do not break them.
    std::map<int, int> types = Types(0);
    EXPECT_EQ(1, types[0]) << "the level goal alone";
    EXPECT_GE(types[1], 6) << "two sets of quests";
    EXPECT_GE(types[2], 4) << "three daily quests and the bonus quest";
    EXPECT_GE(types[3], 1);
    EXPECT_TRUE(Types(1).empty());
    EXPECT_TRUE(Types(2).empty());

    Mission* primary = solver.FindMission("Primary");
    // The pointer is used on the next line, so a missing goal has to stop the test here.
    ASSERT_TRUE(primary);
    EXPECT_TRUE(primary->IsCyclic());
    ASSERT_TRUE(solver.FindMission("dq_complete_all_daily"));
    EXPECT_EQ(Mission::TYPE_DAILY_QUEST, solver.FindMission("dq_complete_all_daily")->GetType());
    EXPECT_TRUE(solver.FindMission("dq_buy_potion")) << "the second daily set";

    // Every mission and objective has its texts and awards.
    for (int map = 0; map < 3; ++map) {
        std::vector<Zelk::SmartPtr<Mission>> missions;
        solver.GetMissions(map, missions);
        for (const auto& m : missions) {
            EXPECT_FALSE(m->GetInfo().GetSummaryId().empty()) << m->GetId();
            EXPECT_FALSE(m->GetPending().empty()) << m->GetId();
            EXPECT_FALSE(m->GetAwards().empty()) << m->GetId();
            for (auto* o : m->GetPending()) EXPECT_FALSE(o->GetSummaryId().empty()) << m->GetId();
        }
    }
}

// A level-up objective enabled in a world reads the hero's level through
// the game's own links; without a world it waits for the hero's spawn.
TEST_F(LevelMissionsTest, ALevelUpObjectiveReadsTheWorldsHero)
{
    using Skirmer::Logic::Missions::Objectives::LevelUp;
    LevelUp waiting;
    // Switching off and on again makes the enabling happen at a known moment, here while no world
    // exists, so the level stays at -1.
    waiting.SetEnabled(false);
    waiting.SetEnabled(true);
    EXPECT_EQ(waiting.GetCurrentLevel(), -1) << "no world, no hero";
    (new WorldMap())->Reset();
    Skirmer::World::Player* hero = WorldMap::Instance()->GetPlayer();
    ASSERT_NE(hero, nullptr);
    hero->SetCollectionItem(Skirmer::CI_LEVEL, 4.0f);
    LevelUp up;
    up.SetEnabled(false);
    up.SetEnabled(true);
    EXPECT_EQ(up.GetCurrentLevel(), 4);
    // The first objective was enabled before the world was made and has not seen the hero. This
    // event is what makes it read his level, 4.
    Skirmer::Io::GameEventDispatcher::SendEvent(Skirmer::Io::GameEvent::SPAWN_PLAYER);
    EXPECT_EQ(waiting.GetCurrentLevel(), 4) << "the hero's spawn tells the waiting one";
}

// The stored set takes the place of the whole first daily set, its bonus quest included, and
// leaves the second set and the level goal as they are.
TEST_F(LevelMissionsTest, ADownloadedDailySetReplacesTheShippedOne)
{
    const std::string daily = "<missions><mission id='dq_fresh' type='dailyQuest'><info><briefing>b</briefing>"
                              "</info><objectives><objective id='SplashBugs'><info><summary>s</summary></info>"
                              "</objective></objectives><awards/></mission></missions>";
    // A downloaded set is read back with the sync key, so it is written in that form, and before
    // the load that reads it.
    ASSERT_TRUE(TestSupport::WriteFileText(m_storage.SavePath("cachU6Ub.dat"),
                                           SkirmerTest::Encipher(daily, Skirmer::CipherKeys::SYNC_KEY)));
    m_screen->SetLevel(LEVEL, false, false);
    Load();
    MissionSolver& solver = *MissionSolver::Instance();
    EXPECT_TRUE(solver.FindMission("dq_fresh"));
    EXPECT_EQ(nullptr, solver.FindMission("dq_complete_all_daily"));
    EXPECT_TRUE(solver.FindMission("dq_buy_potion")) << "the second set is shipped only";
    EXPECT_TRUE(solver.FindMission("Primary"));
}

} // namespace

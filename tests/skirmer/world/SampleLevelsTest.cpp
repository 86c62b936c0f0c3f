// The sample levels of the built archive load through the level loader with
// the elements each phase needs; the generated level lays its sectors out
// as a closed 2 x 2 grid, differently for different seeds.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "LevelTestSupport.h"
#include "anime_studio/AtlasMgr.h"
#include "skirmer/world/factories/SceneCreators.h"
#include "zelk/base/AssetDict.h"
#include "zelk/vfs/posix/PosixFile.h"

namespace {

using namespace LevelTest;
using Skirmer::World::EntityFactory;
using Skirmer::World::WorldFactory;

// Counts the entities of each type and data "id" ("Citizen:Captain").
class CountingCreator : public EntityFactory::Creator {
public:
    explicit CountingCreator(std::map<std::string, int>& counts) : m_counts(counts) {}
    // Files each element under its type attribute and, if data has a non-empty id, also under
    // "type:id", so one Citizen with id Captain adds one to both "Citizen" and "Citizen:Captain".
    // No entity is built; only the position of a PlayerSpawner is kept.
    bool Create(const Zelk::XmlIterator& element, Skirmer::World::WorldMap*, const Skirmer::World::Transform& t,
                int) override
    {
        std::string type = element.GetAttribute("type");
        const char* id = element.Child("data").Child("id").GetText();
        ++m_counts[type];
        // The pointer test comes first because GetText may give null for an element without an id;
        // an empty id adds no second key.
        if (id && *id) ++m_counts[type + ":" + id];
        if (type == "PlayerSpawner") m_spawners.push_back(t.m_position);
        return true;
    }
    // One map is shared by the creators of all types. It belongs to the test and has to outlive
    // them.
    std::map<std::string, int>& m_counts;
    std::vector<Vec2> m_spawners;
};

// A type missing from this list gets no counting creator, so its count stays 0. Any type named in
// a test's required list must therefore appear here too.
const char* const TYPES[] = {"Obstacle", "Water", "PlayerSpawner", "EnemySpawner", "Sensor", "Citizen",
                             "InteractiveEntity", "Enemy", "DestructibleEntity", "RewardEntity", "Bug", "Waypoint"};

class SampleLevels : public ::testing::Test {
protected:
    void SetUp() override
    {
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
        Zelk::SmartPtr<Zelk::PosixFile> archive(new Zelk::PosixFile);
        ASSERT_TRUE(archive->OpenRead(TARNWICK_RES_PAK));
        Zelk::Vfs::Init();
        Zelk::Vfs::MountPak(archive.Get(), "", 0);
        Zelk::g_assetDict = new Zelk::AssetDict();
        Skirmer::World::RegisterSceneCreators();
    }
    void TearDown() override
    {
        EntityFactory::Instance()->UnregisterAll();
        Skirmer::World::ObjectFactory::Instance()->UnregisterAll();
        // The seed is set outside the fixture's own state, so it is dropped here to keep one
        // test's choice from reaching the next.
        WorldFactory::ClearSeed();
        // The hero every reset world builds loads his animation atlas.
        AnimeStudio::AtlasMgr::GetInstance()->Clear();
        Zelk::g_assetDict = nullptr;
        Zelk::Vfs::Shutdown();
    }

    // Loads the level; counts its entities and returns the world's size.
    Vec2 Load(const char* path, std::map<std::string, int>& counts, std::vector<Vec2>* spawners = nullptr,
              size_t* sceneObjects = nullptr)
    {
        // Raw pointers are kept beside the registration so that the spawner positions can be read
        // back after the load.
        std::vector<CountingCreator*> creators;
        for (const char* type : TYPES) {
            creators.push_back(new CountingCreator(counts));
            EntityFactory::Instance()->RegisterCreator(type, creators.back());
        }
        WorldTest::WorldFixture world;
        world.m_world->Load(path);
        // Collected before UnregisterAll, since this function does not own the creators once they
        // are registered.
        for (CountingCreator* c : creators)
            if (spawners) spawners->insert(spawners->end(), c->m_spawners.begin(), c->m_spawners.end());
        if (sceneObjects) *sceneObjects = world.m_world->GetSceneObjects().size();
        EntityFactory::Instance()->UnregisterAll();
        // The world is local to this call, so callers get only copied values: the size, the
        // counts, the spawner positions and the number of scene objects.
        return world.m_world->GetWorldSize();
    }
};

TEST_F(SampleLevels, EachLevelHoldsWhatItsPhaseNeeds)
{
    struct Case {
        const char* path;
        std::vector<std::string> required; // type[:id] that must be present
    } cases[] = {
        {"game/worlds/world_01/level_townTutorial.xml",
         {"Citizen:Captain", "Citizen:Herbalist", "Citizen:Smith", "Citizen:Troll", "Citizen:Trainer",
          "InteractiveEntity", "Sensor", "Enemy"}},
        {"game/worlds/world_01/level_town.xml",
         {"Citizen:Captain", "Citizen:Herbalist", "Citizen:Smith", "Citizen:Troll", "Citizen:Trainer",
          "Citizen:OldHag", "Waypoint:OldHag", "InteractiveEntity", "Sensor"}},
        {"game/worlds/world_01/level1.xml", {"Enemy", "EnemySpawner", "DestructibleEntity", "RewardEntity", "Sensor"}},
    };
    // Each level starts with a fresh map, so that entities of one level cannot satisfy the
    // requirements of the next.
    for (const Case& c : cases) {
        std::map<std::string, int> counts;
        size_t scene = 0;
        EXPECT_EQ(Vec2(1024, 768), Load(c.path, counts, nullptr, &scene)) << c.path;
        EXPECT_EQ(1, counts["PlayerSpawner"]) << c.path;
        EXPECT_GE(counts["Obstacle"], 4) << c.path;
        EXPECT_GT(scene, 96u) << c.path; // the ground alone is 96 tiles
        // Indexing with a key that was never counted inserts 0, so an absent entity shows up as a
        // failed expectation naming the key.
        for (const std::string& r : c.required) EXPECT_GT(counts[r], 0) << c.path << " lacks " << r;
    }
}

TEST_F(SampleLevels, GeneratedLevelIsAClosedGridThatVariesWithTheSeed)
{
    std::set<std::pair<float, float>> layouts; // where the spawner stands
    // The seed is set again before every load, which ties each layout to its own seed and not to
    // what earlier loads drew.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        WorldFactory::SetSeed(seed);
        std::map<std::string, int> counts;
        std::vector<Vec2> spawners;
        EXPECT_EQ(Vec2(1024, 768), Load("game/worlds/world_01/level2.xml", counts, &spawners)) << seed;
        // The north-west corner (one of two variants) brings the spawner.
        ASSERT_EQ(1u, spawners.size()) << seed;
        // 512 and 384 are half of 1024 and 768, so the spawner must stand in the north-west cell
        // of the 2 x 2 grid.
        EXPECT_LT(spawners[0].x, 512) << seed;
        EXPECT_LT(spawners[0].y, 384) << seed;
        EXPECT_EQ(1, counts["Sensor"]) << seed;
        layouts.insert(std::make_pair(spawners[0].x, spawners[0].y));
    }
    // The set drops repeated positions, so this asks only that the eight seeds give at least two
    // different spawner places.
    EXPECT_GT(layouts.size(), 1u);
}

} // namespace

// The entity factory's dispatch and the level file loader: map files of
// sector files laid out on a grid, layers, placements and shapes, and damaged
// or hostile level files.
#include <gtest/gtest.h>

#include <cmath>

#include "LevelTestSupport.h"
#include "pellux/scene/AABB2.h"
#include "pellux/scene/OBB2.h"
#include "pellux/scene/Sphere2.h"

namespace {

using namespace LevelTest;
using Skirmer::World::EntityFactory;
using Skirmer::World::NullCreator;
using Skirmer::World::ObjectFactory;
using Skirmer::World::WorldFactory;

// The inner text is pasted in as markup and not escaped, so callers pass whole child elements,
// such as the result of At.
std::string Entity(const std::string& type, const std::string& inner = "")
{
    return "<entity type=\"" + type + "\">" + inner + "</entity>";
}

std::string At(float x, float y) { return "<transform><position x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\"/></transform>"; }

// The sector's own 100 by 100 is fixed and does not decide the world's size:
// SingleSectorIsTheFixedLevel expects the 1024 by 768 that the map file gives.
std::string Sector(const std::string& children, const char* id = "0")
{
    return std::string("<sector width=\"100\" height=\"100\"><layer type=\"x\"><id>") + id + "</id><children>" + children +
           "</children></layer></sector>";
}

// Each listed sector gets the same width and height. The attributes go into the map tag unchanged,
// so a test chooses between naming sectorsGenerateX and sectorsGenerateY and naming only
// sectorsAvailable.
std::string MapOf(const std::string& attributes, const std::vector<std::string>& sectors, int width, int height)
{
    std::string map = "<map " + attributes + ">";
    for (const std::string& path : sectors)
        map += "<MapSector path=\"" + path + "\" width=\"" + std::to_string(width) + "\" height=\"" +
               std::to_string(height) + "\"/>";
    return map + "</map>";
}

class EntityFactoryTest : public LevelFixture {};

// Five elements are offered and one is recorded: Bogus has no creator, Exit goes to a NullCreator
// that records nothing, the bare element has no type, and the lower-case enemy does not match the
// key Enemy.
TEST_F(EntityFactoryTest, DispatchesByTypeAndSkipsUnknownTypes)
{
    EntityFactory* factory = EntityFactory::Instance();
    factory->RegisterCreator("Enemy", new RecordingCreator("first"));
    factory->RegisterCreator("Exit", new NullCreator());
    Doc doc("<children>" + Entity("Bogus") + Entity("Enemy") + Entity("Exit") + "<entity/>" + Entity("enemy") +
            "</children>");
    for (Zelk::XmlIterator it(doc.root, "entity"); it.IsValid(); it.Next())
        factory->CreateFromXml(it, World(), Vec2(0, 0), 3);
    ASSERT_EQ(1u, Calls().size());
    EXPECT_EQ("first", Calls()[0].tag);
    EXPECT_EQ(3, Calls()[0].layer);

    // A later registration under the key takes over; an absent key is not
    // unregistered.
    factory->RegisterCreator("Enemy", new RecordingCreator("second"));
    // The cursor starts on Bogus, the first child, so one step brings it to the Enemy element.
    Zelk::XmlIterator enemy(doc.root, "entity");
    enemy.Next();
    factory->CreateFromXml(enemy, World(), Vec2(0, 0), 0);
    ASSERT_EQ(2u, Calls().size());
    EXPECT_EQ("second", Calls()[1].tag);
    // One call clears the key although two creators were registered under it; the first one does
    // not come back, so the second call finds nothing to remove.
    EXPECT_TRUE(factory->UnregisterCreator("Enemy"));
    EXPECT_FALSE(factory->UnregisterCreator("Enemy"));
    EXPECT_FALSE(factory->UnregisterCreator("Missing"));
}

// The offset is added to the position, so (100, 200) and (5, 6) give (105, 206). Without a
// position element the position counts as (0, 0) and the offset alone remains.
TEST_F(EntityFactoryTest, OffsetMovesThePositionAndNotThePivot)
{
    EntityFactory::Instance()->RegisterCreator("E", new RecordingCreator("e"));
    Doc doc(Entity("E", "<transform><position x=\"5\" y=\"6\"/><pivot x=\"1\" y=\"2\"/></transform>") );
    EntityFactory::Instance()->CreateFromXml(doc.root, World(), Vec2(100, 200), 1);
    Doc pivotOnly(Entity("E", "<transform><pivot x=\"7\" y=\"8\"/></transform>"));
    EntityFactory::Instance()->CreateFromXml(pivotOnly.root, World(), Vec2(100, 200), 1);
    ASSERT_EQ(2u, Calls().size());
    EXPECT_EQ(Vec2(105, 206), Calls()[0].position);
    EXPECT_EQ(Vec2(1, 2), Calls()[0].pivot);
    EXPECT_EQ(Vec2(100, 200), Calls()[1].position);
    EXPECT_EQ(Vec2(7, 8), Calls()[1].pivot);
}

// Position and pivot are multiplied axis by axis: (10, 10) becomes (20, 30) and (1, 1) becomes (2,
// 3). The angle is left as written, and m_scale stays 1 although the element says 4.
TEST_F(EntityFactoryTest, TransformIsScaledAndIgnoresItsScaleElement)
{
    Skirmer::ApplicationSettings::s_gameScaleVec = Vec2(2, 3);
    Doc doc("<transform><position x=\"10\" y=\"10\"/><pivot x=\"1\" y=\"1\"/><rotation angle=\"0.5\"/>"
            "<scale x=\"4\" y=\"4\"/></transform>");
    Skirmer::World::Transform t = WorldFactory::ReadTransform(doc.root);
    EXPECT_EQ(Vec2(20, 30), t.m_position);
    EXPECT_EQ(Vec2(2, 3), t.m_pivot);
    EXPECT_FLOAT_EQ(0.5f, t.m_angle);
    EXPECT_FLOAT_EQ(1.0f, t.m_scale);
}

// Here w and h are full sizes: 10 by 20 halves to (5, 10), and the game scale (2, 3) makes that
// (10, 30). A circle's radius takes the x scale alone, 50 * 2 = 100. The shape's own scale element
// also counts by its x alone, so x 2 and y 9 give (20, 60). A quarter turn swaps the half sizes to
// (30, 10) and the area stays an AABB. A missing or unknown type gives an OBB, which has size zero
// when there is no shape element.
TEST_F(EntityFactoryTest, ShapeTable)
{
    Skirmer::ApplicationSettings::s_gameScaleVec = Vec2(2, 3);
    struct Case {
        const char* shape;
        int kind;
        Vec2 half; // half size of the enclosing box
    } cases[] = {
        {"<shape type=\"circle\"><size r=\"50\"/></shape>", Pellux::Scene::BoundingArea2::KIND_SPHERE, Vec2(100, 100)},
        {"<shape type=\"aabb\"><size w=\"10\" h=\"20\"/></shape>", Pellux::Scene::BoundingArea2::KIND_AABB, Vec2(10, 30)},
        {"<shape><size w=\"10\" h=\"20\"/></shape>", Pellux::Scene::BoundingArea2::KIND_OBB, Vec2(10, 30)},
        {"<shape type=\"hexagon\"><size w=\"10\" h=\"20\"/></shape>", Pellux::Scene::BoundingArea2::KIND_OBB, Vec2(10, 30)},
        {"<shape type=\"aabb\"><size w=\"10\" h=\"20\"/><scale x=\"2\" y=\"9\"/></shape>",
         Pellux::Scene::BoundingArea2::KIND_AABB, Vec2(20, 60)},
        {"<shape type=\"aabb\"><size w=\"10\" h=\"20\"/><rotation angle=\"1.5707964\"/></shape>",
         Pellux::Scene::BoundingArea2::KIND_AABB, Vec2(30, 10)},
        {"", Pellux::Scene::BoundingArea2::KIND_OBB, Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        Doc doc(std::string("<entity><bv>") + c.shape + "</bv></entity>");
        // The caller owns the area that ReadShape returns, so it is released at the end of each
        // pass.
        std::unique_ptr<Pellux::Scene::BoundingArea2> area(WorldFactory::ReadShape(doc.root));
        ASSERT_TRUE(area) << c.shape;
        EXPECT_EQ(c.kind, area->GetKind()) << c.shape;
        Pellux::Scene::BoxValue box;
        // Comparing enclosing boxes lets one expected half size serve circles, upright boxes and
        // oriented boxes alike.
        ASSERT_TRUE(Pellux::Scene::EnclosingBox(*area, box));
        EXPECT_NEAR(c.half.x, (box.m_max.x - box.m_min.x) / 2, 1e-3) << c.shape;
        EXPECT_NEAR(c.half.y, (box.m_max.y - box.m_min.y) / 2, 1e-3) << c.shape;
        // The two x edges cancel out only when the box is centred on x = 0.
        EXPECT_NEAR(0, box.m_max.x + box.m_min.x, 1e-3) << c.shape;
    }
}

class LevelLoaderTest : public LevelFixture {
protected:
    // The base class runs first because it empties the record and builds the world. Two entity
    // creators are registered, so a load that reaches its end adds two finish entries; the object
    // creator adds none.
    void SetUp() override
    {
        LevelFixture::SetUp();
        EntityFactory::Instance()->RegisterCreator("E", new RecordingCreator("e"));
        EntityFactory::Instance()->RegisterCreator("F", new RecordingCreator("f"));
        ObjectFactory::Instance()->RegisterCreator("O", new RecordingObjectCreator());
    }

    Vec2 Load(const char* path)
    {
        World()->Load(path);
        return World()->GetWorldSize();
    }

    // The 7 is the length of "finish:". A shorter tag such as "e" is compared whole and does not
    // match, and each match adds 1.
    int Finishes() const
    {
        int n = 0;
        for (const Seen& s : Calls()) n += s.tag.compare(0, 7, "finish:") == 0;
        return n;
    }
};

TEST_F(LevelLoaderTest, SingleSectorIsTheFixedLevel)
{
    Write("s.xml", Sector(Entity("E", At(10, 20))));
    Write("map.xml", MapOf("sectorsGenerateX=\"1\" sectorsGenerateY=\"1\"", {"s.xml"}, 1024, 768));
    EXPECT_EQ(Vec2(1024, 768), Load("map.xml"));
    ASSERT_EQ(3u, Calls().size()); // the entity, then one finish per creator
    EXPECT_EQ(Vec2(10, 20), Calls()[0].position);
    EXPECT_EQ(2, Finishes());
    EXPECT_NE(nullptr, World()->GetEntityByName("Player"));
}

TEST_F(LevelLoaderTest, TwoByTwoSectorsSitAtTheirOrigins)
{
    // All four files hold the same entity, so the expected positions do not depend on which file
    // lands in which place of the grid.
    for (int i = 0; i < 4; ++i) Write("s" + std::to_string(i) + ".xml", Sector(Entity("E", At(10, 20))));
    Write("map.xml", MapOf("sectorsAvailable=\"4\" allowDeadEnds=\"yes\"", {"s0.xml", "s1.xml", "s2.xml", "s3.xml"},
                           1000, 800));
    WorldFactory::SetSeed(7);
    EXPECT_EQ(Vec2(2000, 1600), Load("map.xml"));
    std::vector<Vec2> at;
    for (const Seen& s : Calls())
        if (s.tag == "e") at.push_back(s.position);
    // Sectors are built row by row. With 1000 by 800 sectors the origins are (0, 0), (1000, 0),
    // (0, 800) and (1000, 800), and each adds the entity's own (10, 20).
    EXPECT_EQ((std::vector<Vec2>{Vec2(10, 20), Vec2(1010, 20), Vec2(10, 820), Vec2(1010, 820)}), at);
}

// A layer without an id takes the number of the layer before it, starting from 0, and an id that
// is no number does the same; so the last two layers are both 2. The object is written after F in
// its layer but is still built first.
TEST_F(LevelLoaderTest, LayersInheritTheirNumberAndBuildObjectsBeforeEntities)
{
    Write("s.xml", "<sector><layer><children>" + Entity("E") + "</children></layer>"
                   "<layer><id>2</id><children>" + Entity("F") + "<object type=\"O\"/></children></layer>"
                   "<layer><children>" + Entity("E") + "</children></layer>"
                   "<layer><id>junk</id><children>" + Entity("F") + "</children></layer></sector>");
    Write("map.xml", MapOf("sectorsAvailable=\"1\"", {"s.xml"}, 10, 10));
    Load("map.xml");
    std::vector<std::pair<std::string, int>> seen;
    // Finish entries carry no type or layer of their own, so they are left out of the comparison.
    for (const Seen& s : Calls())
        if (s.tag.compare(0, 7, "finish:") != 0) seen.emplace_back(s.type.empty() ? s.tag : s.type, s.layer);
    EXPECT_EQ((std::vector<std::pair<std::string, int>>{{"E", 0}, {"O", 2}, {"F", 2}, {"E", 2}, {"F", 2}}), seen);
}

TEST_F(LevelLoaderTest, DamagedLevelFilesNeverStopTheLoad)
{
    Write("good.xml", Sector(Entity("E", At(1, 2))));
    Write("broken.xml", "<sector><layer><children><entity type=\"E\">");
    Write("save/secret.xml", Sector(Entity("E")));
    Write("maps/bad.xml", "<map sectorsAvailable=");
    Write("maps/empty.xml", "<map sectorsAvailable=\"3\"/>");
    // A grid of four by one sectors in which only good.xml yields an entity: the others are cut
    // off in mid-element, absent, or under save/, which is refused even though the file itself is
    // well formed.
    Write("maps/mixed.xml", MapOf("sectorsGenerateX=\"4\" sectorsGenerateY=\"1\" allowDeadEnds=\"1\"",
                                  {"good.xml", "broken.xml", "missing.xml", "save/secret.xml"}, 10, 10));
    Write("maps/escape.xml", MapOf("sectorsAvailable=\"1\"", {"../outside.xml"}, 10, 10));

    // Nothing readable: the empty world, without the end-of-load call.
    for (const char* path : {"maps/none.xml", "maps/bad.xml", "maps/empty.xml", "/etc/passwd", "save/secret.xml"}) {
        // The record is shared by all loads of the test, so it is emptied before each path to
        // count that load alone.
        Calls().clear();
        EXPECT_EQ(Vec2(0, 0), Load(path)) << path;
        EXPECT_EQ(0, Finishes()) << path;
    }
    // Sectors that cannot be read keep their place; the others load.
    Calls().clear();
    // Four places of 10 by 10 make 40 by 10, whether or not their sectors could be read.
    EXPECT_EQ(Vec2(40, 10), Load("maps/mixed.xml"));
    ASSERT_EQ(1u, Calls().size() - Finishes());
    // No seed is set, so the column of good.xml is not fixed. The remainder by the sector width
    // drops the column: an entity at 1, 11, 21 or 31 gives 1.
    EXPECT_EQ(1.0f, std::fmod(Calls()[0].position.x, 10.0f));

    Calls().clear();
    // The refused sector still counts towards the size with its 10 by 10 but builds nothing.
    EXPECT_EQ(Vec2(10, 10), Load("maps/escape.xml"));
    EXPECT_EQ(0u, Calls().size() - Finishes());
}

// Two dots are refused only as a whole path segment, so a..b passes, while a/.. fails even though
// it does not climb above the tree. Absolute paths, drive letters and the save folder are refused
// as well. The empty path passes. Only the text of the path is judged, so no fixture is needed.
TEST(LevelPaths, OnlyRelativePathsInsideTheResourceTree)
{
    struct Case {
        const char* path;
        bool safe;
    } cases[] = {
        {"game/worlds/world_01/level_town.xml", true}, {"a..b/c.png", true},      {"", true},
        {"../x.xml", false},                           {"a/../../x.xml", false}, {"a/..", false},
        {"/etc/passwd", false},                        {"save/settings.xml", false},
        {"a\\..\\b", false},                           {"c:/x", false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.safe, WorldFactory::IsSafeLevelPath(c.path)) << c.path;
}

} // namespace

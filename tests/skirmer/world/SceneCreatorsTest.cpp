// The scenery creators: sprites (ordered on layer 2, animated water and
// rivers), glow lights, light objects, and isometric sets cut into tiles
// with their shadow, including damaged and missing sets.
#include <gtest/gtest.h>

#include "LevelTestSupport.h"
#include "skirmer/scene/AnimSprite.h"
#include "skirmer/scene/IsoObject.h"
#include "skirmer/scene/LightObject.h"
#include "skirmer/world/factories/IsoSet.h"
#include "skirmer/world/factories/SceneCreators.h"

namespace {

using namespace LevelTest;
using namespace Skirmer::World;
using Skirmer::Scene::AnimObject;
using Skirmer::Scene::RenderObject;

// Position (100, 200) less pivot (10, 20) gives (90, 180), the place the tests expect for anything
// that honours the pivot.
std::string Object(const std::string& type, const std::string& inner)
{
    return "<object type=\"" + type + "\"><transform><position x=\"100\" y=\"200\"/><pivot x=\"10\" y=\"20\"/>"
           "</transform>" + inner + "</object>";
}

std::string Gfx(const std::string& path) { return "<gfx><path>" + path + "</path></gfx>"; }

// Builds a set whose tiles differ only in x (0, 10, 20 and so on), so a test can tell their order.
// House(0) is still a valid set with a picture and a shadow but no tiles.
IsoSet House(int tiles)
{
    IsoSet set;
    set.m_picture = "house_tiles.png";
    set.m_shadow = "house_shadow.png";
    set.m_shadowX = 3;
    set.m_shadowY = -3;
    for (int i = 0; i < tiles; ++i) set.m_tiles.push_back(IsoSet::Tile{10 * i, 20, 30, 40, 5});
    return set;
}

class SceneCreatorsTest : public LevelFixture {
protected:
    void SetUp() override
    {
        LevelFixture::SetUp();
        RegisterSceneCreators();
    }

    // Goes through the factory and not a creator directly, so the lookup by type is tested as
    // well. The origin is (0, 0), which leaves positions as the XML gives them.
    void Create(const std::string& xml, int layer)
    {
        Doc doc(xml);
        ObjectFactory::Instance()->CreateFromXml(doc.root, World(), Vec2(0, 0), layer);
    }

    // Copies the pointers into a vector for indexing. It is a snapshot, so call it again after
    // creating more objects.
    std::vector<RenderObject*> Scene() const
    {
        return std::vector<RenderObject*>(m_world->m_world->GetSceneObjects().begin(),
                                          m_world->m_world->GetSceneObjects().end());
    }
    std::vector<AnimObject*> Animated() const
    {
        return std::vector<AnimObject*>(m_world->m_world->GetAnimatedObjects().begin(),
                                         m_world->m_world->GetAnimatedObjects().end());
    }
};

TEST_F(SceneCreatorsTest, SpritesAreOrderedOnLayerTwoAndPlainElsewhere)
{
    Create(Object("Sprite", Gfx("grounds/grass_01.png")), 2);
    Create(Object("Sprite", Gfx("grounds/grass_01.png")), 1);
    Create(Object("Sprite", Gfx("../save/secret.png")), 1);
    Create(Object("Unknown", Gfx("grounds/grass_01.png")), 1);
    std::vector<RenderObject*> scene = Scene();
    // Four elements go in and two objects come out: the path that climbs out with "../" and the
    // unregistered type "Unknown" add nothing.
    ASSERT_EQ(2u, scene.size());
    EXPECT_NE(nullptr, dynamic_cast<Skirmer::Scene::OrderedSprite*>(scene[0]));
    EXPECT_EQ(2u, scene[0]->m_layer);
    EXPECT_TRUE(scene[0]->m_depthSorted);
    EXPECT_NE(nullptr, dynamic_cast<Skirmer::Scene::Sprite*>(scene[1]));
    EXPECT_EQ(1u, scene[1]->m_layer);
    EXPECT_FALSE(scene[1]->m_depthSorted);
    EXPECT_EQ(Vec2(90, 180), scene[1]->m_position);
    EXPECT_TRUE(Animated().empty());
}

TEST_F(SceneCreatorsTest, GlowPicturesBringALightOneLayerUp)
{
    // The sprite from layer 3 goes to the scene list, while its light goes to the animated list on
    // layer 4.
    Create(Object("Sprite", Gfx("decals/fireplace_01.png")), 3);
    ASSERT_EQ(1u, Scene().size());
    ASSERT_EQ(1u, Animated().size());
    auto* light = dynamic_cast<Skirmer::Scene::LightObject*>(Animated()[0]);
    ASSERT_NE(nullptr, light);
    EXPECT_EQ(4u, light->m_layer);
    EXPECT_TRUE(light->m_depthSorted);

    struct Case {
        const char* name;
        const char* glow;
    } cases[] = {
        {"decals/fireplace_01.png", "game/effects/fireplace_01_glow.anm"},
        {"iso/blacksmith_shop.png", "game/effects/blacksmith_glow.anm"}, // first key in order wins
        {"iso/tower_ring.png", "game/effects/ring_glow.anm"},
        {"iso/tree_03.png", "game/effects/tree_03_glow.anm"},
        {"iso/tree_02.png", ""},
        {"iso/Tower.png", ""}, // keys are case-sensitive
    };
    // An empty result means that the picture has no glow.
    for (const Case& c : cases) EXPECT_EQ(c.glow, GlowAnimationFor(c.name)) << c.name;
}

TEST_F(SceneCreatorsTest, WaterAndRiverPicturesBecomeAnimatedSprites)
{
    // The first eight characters of the picture's name are kept, "anims/" goes before them and
    // ".xml" replaces up to ten characters after them. In "water_01_long_name.png" those ten are
    // "_long_name", which leaves ".png" at the end. Rivers move from decals to grounds on the way.
    struct Case {
        const char* path;
        const char* animated;
    } cases[] = {
        {"w/grounds/water_01.png", "w/grounds/anims/water_01.xml"},
        {"w/decals/river_02.png", "w/grounds/anims/river_02.xml"},
        {"grounds/water_01_long_name.png", "grounds/anims/water_01.xml.png"}, // ten characters replaced
        {"w/grounds/water_1", ""}, // no room to rename: stays a plain sprite
        {"w/grounds/grass_01.png", ""},
        {"w/decals/rock_01.png", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.animated, SpriteCreator::AnimatedPath(c.path)) << c.path;

    // Of these two pictures only the first can be renamed, so one lands in the animated list and
    // the other in the scene list.
    Create(Object("Sprite", Gfx("w/grounds/water_01.png")), 1);
    Create(Object("Sprite", Gfx("w/grounds/water_1")), 1);
    ASSERT_EQ(1u, Animated().size());
    EXPECT_NE(nullptr, dynamic_cast<Skirmer::Scene::AnimSprite*>(Animated()[0]));
    EXPECT_EQ(Vec2(90, 180), Animated()[0]->m_position);
    EXPECT_FALSE(Animated()[0]->m_depthSorted);
    EXPECT_EQ(1u, Scene().size());
}

TEST_F(SceneCreatorsTest, LightObjectsNeedAnAnimationName)
{
    // Layer 4 gives a depth-sorted light and layer 5 an unsorted one. The last two elements, with
    // an empty name and with no data at all, create nothing.
    Create(Object("LightObject", "<data><animation>fire.anm</animation></data>"), 4);
    Create(Object("LightObject", "<data><animation>fire.anm</animation></data>"), 5);
    Create(Object("LightObject", "<data><animation></animation></data>"), 4);
    Create(Object("LightObject", ""), 4);
    ASSERT_EQ(2u, Animated().size());
    EXPECT_TRUE(Animated()[0]->m_depthSorted);
    // A light object stands at the position itself; unlike a sprite, it does not subtract the
    // pivot (10, 20).
    EXPECT_EQ(Vec2(100, 200), Animated()[0]->m_position);
    EXPECT_FALSE(Animated()[1]->m_depthSorted);
    EXPECT_EQ(5u, Animated()[1]->m_layer);
}

TEST_F(SceneCreatorsTest, ThreeTileSetGivesFourSceneObjectsAndItsGlow)
{
    WriteBytes("iso/tower_01.isoset", House(3).Write());
    Create(Object("IsoObject", Gfx("iso/tower_01.png")), 4);
    std::vector<RenderObject*> scene = Scene();
    ASSERT_EQ(4u, scene.size());
    auto* shadow = dynamic_cast<Skirmer::Scene::IsoShadow*>(scene[0]);
    ASSERT_NE(nullptr, shadow);
    // The position less the pivot is (90, 180), and the shadow offset (3, -3) moves it to (93,
    // 177).
    EXPECT_EQ(Vec2(93, 177), shadow->m_position);
    for (int i = 0; i < 3; ++i) {
        // The shadow holds index 0, so tile i of the set is found at 1 + i.
        auto* tile = dynamic_cast<Skirmer::Scene::IsoObject*>(scene[1 + i]);
        ASSERT_NE(nullptr, tile) << i;
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((Zelk::Rect{10 * i, 20, 30, 40}), tile->m_tile) << i;
        // Depth is the tile's y in the picture (20), plus the placed y (200 - 20 = 180), plus the
        // tile's own depth (5): 205.
        EXPECT_FLOAT_EQ(20 + 180 + 5, tile->m_depth) << i;
    }
    ASSERT_EQ(1u, Animated().size());
    // The glow of a set on layer 4 is expected on layer 7 and unsorted, whereas a sprite's glow
    // lies one layer up and is sorted.
    EXPECT_EQ(7u, Animated()[0]->m_layer);
    EXPECT_FALSE(Animated()[0]->m_depthSorted);
}

TEST_F(SceneCreatorsTest, TilesAndShadowFollowTheGameScale)
{
    Skirmer::ApplicationSettings::s_gameScaleVec = Vec2(2, 2);
    IsoSet set = House(1);
    set.m_tiles[0] = IsoSet::Tile{10, 20, 30, 40, 5};
    WriteBytes("iso/rock.isoset", set.Write());
    // CreateObjects puts the shadow and the earlier tiles into the world but returns the last tile
    // to the caller, who owns it. With one tile the scene therefore holds the shadow alone.
    std::unique_ptr<RenderObject> last(IsoObjectCreator::CreateObjects("iso/rock.png", World(), Vec2(0, 0), Vec2(0, 0), 4));
    auto* tile = dynamic_cast<Skirmer::Scene::IsoObject*>(last.get());
    ASSERT_NE(nullptr, tile);
    EXPECT_EQ((Zelk::Rect{20, 40, 60, 80}), tile->m_tile);
    // At scale 2 both the tile's y (20) and its depth (5) double: 40 + 10 = 50.
    EXPECT_FLOAT_EQ(40 + 10, tile->m_depth);
    ASSERT_EQ(1u, Scene().size());
    EXPECT_EQ(Vec2(6, -6), Scene()[0]->m_position);
}

TEST_F(SceneCreatorsTest, MissingOrDamagedSetShowsThePictureWhole)
{
    std::vector<unsigned char> good = House(2).Write();
    std::vector<unsigned char> shortCount = good;
    shortCount.resize(shortCount.size() - 1);
    std::vector<unsigned char> hugeCount = House(0).Write();
    // With no tiles the count ends the file, so changing the last byte makes it claim far more
    // records than there are.
    hugeCount[hugeCount.size() - 1] = 0x7f;
    IsoSet escaping = House(1);
    escaping.m_picture = "../../save/settings.png";
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
    } cases[] = {
        {"a record cut short", shortCount},
        {"a count beyond the bytes left", hugeCount},
        {"no line end", {'x', 'y'}},
        {"integers cut short", {'a', '\n', '\n', 1, 0, 0}},
        {"a picture outside the folder", escaping.Write()},
    };
    for (const Case& c : cases) {
        WriteBytes("iso/damaged.isoset", c.bytes);
        std::unique_ptr<RenderObject> whole(
            IsoObjectCreator::CreateObjects("iso/damaged.png", World(), Vec2(50, 60), Vec2(5, 6), 3));
        auto* picture = dynamic_cast<Skirmer::Scene::StaticObject*>(whole.get());
        ASSERT_NE(nullptr, picture) << c.name;
        // The cast above shows that a picture was made; this one shows that it was not cut into
        // tiles.
        EXPECT_EQ(nullptr, dynamic_cast<Skirmer::Scene::IsoObject*>(whole.get())) << c.name;
        EXPECT_EQ(3u, picture->m_layer) << c.name;
        EXPECT_FALSE(picture->m_depthSorted) << c.name;
        // (50, 60) less the pivot (5, 6).
        EXPECT_EQ(Vec2(45, 54), picture->m_position) << c.name;
        // A set that fails must leave nothing behind, not even its shadow; the whole picture is
        // only returned.
        EXPECT_TRUE(Scene().empty()) << c.name;
    }
    std::unique_ptr<RenderObject> missing(IsoObjectCreator::CreateObjects("iso/none.png", World(), Vec2(0, 0), Vec2(0, 0), 4));
    EXPECT_NE(nullptr, dynamic_cast<Skirmer::Scene::StaticObject*>(missing.get()));

    // A set without tiles places its shadow and returns nothing.
    WriteBytes("iso/flat.isoset", House(0).Write());
    // Zero tiles is a valid count, not damage, so there is no fallback picture and callers must
    // cope with null.
    EXPECT_EQ(nullptr, IsoObjectCreator::CreateObjects("iso/flat.png", World(), Vec2(0, 0), Vec2(0, 0), 4));
    EXPECT_EQ(1u, Scene().size());
}

TEST(IsoSetFile, ReadsBackWhatItWrites)
{
    IsoSet set = House(2);
    std::vector<unsigned char> bytes = set.Write();
    // The file begins with the picture's name, so this offset is just before its line end.
    bytes.insert(bytes.begin() + set.m_picture.size(), '\r'); // a CRLF line reads the same
    IsoSet read;
    ASSERT_TRUE(read.Parse(bytes));
    EXPECT_EQ(set.m_picture, read.m_picture);
    EXPECT_EQ(set.m_shadow, read.m_shadow);
    EXPECT_EQ(-3, read.m_shadowY);
    // Stops the test here if tiles are missing, since the lines below index the second one.
    ASSERT_EQ(2u, read.m_tiles.size());
    EXPECT_EQ(10, read.m_tiles[1].x);
    EXPECT_EQ(5, read.m_tiles[1].depth);
}

} // namespace

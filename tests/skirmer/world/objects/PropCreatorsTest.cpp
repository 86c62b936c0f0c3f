// The townsfolk and prop creators: kinds and "id" fields, named entities
// and taken names, the pot's loot with the Canny perk, swarm counts and the
// critters' layers.
#include <gtest/gtest.h>

#include "../LevelTestSupport.h"
#include "ObjectsTestSupport.h"
#include "skirmer/world/factories/PropCreators.h"

namespace {

using namespace ObjectsTest;
using namespace Skirmer::World;
using LevelTest::Doc;

std::vector<std::string> g_made;

ActiveEntity* Made(const std::string& what, const Vec2& at)
{
    g_made.push_back(what);
    return new WorldTest::Mover(what, at, 0);
}

std::string Element(const std::string& type, const std::string& data = "")
{
    return "<entity type=\"" + type +
           "\"><transform><position x=\"300\" y=\"400\"/></transform>"
           "<bv><shape type=\"circle\"><size r=\"20\"/></shape></bv>" +
           (data.empty() ? "" : "<data>" + data + "</data>") + "</entity>";
}

class PropCreators : public ObjectsFixture {
protected:
    void SetUp() override
    {
        ObjectsFixture::SetUp();
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
        g_made.clear();
        CitizenCreator::s_make = [](const CitizenCreator::Spec& s) {
            return Made("citizen " + std::to_string(s.kind) + (s.walking ? " walks" : " stands"), s.centre);
        };
        InteractiveCreator::s_make = [](const Vec2& c, const Pellux::Scene::Sphere2& reach,
                                         const Pellux::Scene::Sphere2& body) {
            return Made("statue " + std::to_string(int(reach.m_radius)) + "/" + std::to_string(int(body.m_radius)), c);
        };
        DestructibleCreator::s_make = [](const DestructibleCreator::Spec& s) {
            return Made("pot " + std::to_string(s.lootCountMin) + "-" + std::to_string(s.lootCountMax) + " " +
                            s.breakSound, s.centre);
        };
        EvanescentCreator::s_make = [](const Vec2& c, const Pellux::Scene::AABB2& local) {
            return Made("crow " + std::to_string(int(local.m_max.x)), c);
        };
        BugCreator::s_makeBug = [](const BugCreator::Spec& s) {
            return Made("bug " + std::to_string(s.motion) + " layer " + std::to_string(s.layer), Vec2(0, 0));
        };
        BugCreator::s_makeSnake = [](const Pellux::Scene::AABB2&) { return Made("snake", Vec2(0, 0)); };
    }
    void TearDown() override
    {
        CitizenCreator::s_make = nullptr;
        InteractiveCreator::s_make = nullptr;
        DestructibleCreator::s_make = nullptr;
        EvanescentCreator::s_make = nullptr;
        BugCreator::s_makeBug = nullptr;
        BugCreator::s_makeSnake = nullptr;
        ObjectsFixture::TearDown();
    }
    bool Create(EntityFactory::Creator& creator, const std::string& xml)
    {
        Doc doc(xml);
        return creator.Create(doc.root, World(), PlaceElement(doc.root, Vec2(0, 0)), 4);
    }
};

TEST_F(PropCreators, KindsCountsAndResults)
{
    CitizenCreator citizens;
    InteractiveCreator statues;
    DestructibleCreator pots;
    EvanescentCreator crows;
    BugCreator bugs;
    struct Case {
        EntityFactory::Creator* creator;
        const char* type;
        const char* data;
        bool result;
        std::vector<std::string> made;
    };
    const Case cases[] = {
        {&citizens, "Citizen", "", false, {}},
        {&citizens, "Citizen", "<id>Smith</id>", true, {"citizen 2 stands"}},
        {&citizens, "Citizen", "<id>OldHag</id>", true, {"citizen 5 walks"}},
        {&citizens, "Citizen", "<id>Mayor</id>", false, {}},
        {&statues, "InteractiveEntity", "", true, {"statue 30/20"}},
        {&statues, "InteractiveEntity", "<id>Fountain</id>", false, {}},
        {&pots, "DestructibleEntity", "", true, {"pot 0-8 SFX_COMMON_BREAK_POT"}},
        {&pots, "DestructibleEntity", "<id></id>", false, {}},
        {&crows, "EvanescentEntity", "<count>2</count>", true, {"crow 20", "crow 20"}},
        {&crows, "EvanescentEntity", "<count>-2</count>", true, {}},
        {&bugs, "Bug", "", true, {"bug 0 layer 5"}},
        {&bugs, "Bug", "<id>Ant</id><count>3</count>", true, {"bug 2 layer 4", "bug 2 layer 4", "bug 2 layer 4"}},
        {&bugs, "Bug", "<id>Lizard</id><count>2</count>", true, {"snake", "snake"}},
        {&bugs, "Bug", "<id>Spider</id><count>0</count>", true, {}},
        {&bugs, "Bug", "<id>Beetle</id>", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.data);
        g_made.clear();
        EXPECT_EQ(Create(*c.creator, Element(c.type, c.data)), c.result);
        EXPECT_EQ(g_made, c.made);
    }
    EXPECT_NE(World()->GetEntityByName("Smith"), nullptr);
    EXPECT_NE(World()->GetEntityByName("Statue"), nullptr);
}

TEST_F(PropCreators, ATakenNameDeletesTheSecondEntity)
{
    CitizenCreator citizens;
    int before = WorldTest::Mover::s_alive;
    EXPECT_TRUE(Create(citizens, Element("Citizen", "<id>Smith</id>")));
    EXPECT_FALSE(Create(citizens, Element("Citizen", "<id>Smith</id>")));
    EXPECT_EQ(WorldTest::Mover::s_alive, before + 1);
}

TEST_F(PropCreators, CannyPerkRaisesThePotsLoot)
{
    auto humanoidPerks = DestructibleCreator::s_perkValue;
    DestructibleCreator::s_perkValue = [](Player*, int type, float& value) {
        value = 2.4f;
        return type == 5;
    };
    DestructibleCreator pots;
    EXPECT_TRUE(Create(pots, Element("DestructibleEntity")));
    EXPECT_EQ(g_made, std::vector<std::string>{"pot 2-10 SFX_COMMON_BREAK_POT"});
    DestructibleCreator::s_perkValue = [](Player*, int, float&) { return false; };
    EXPECT_TRUE(Create(pots, Element("DestructibleEntity")));
    EXPECT_EQ(g_made.back(), "pot 0-8 SFX_COMMON_BREAK_POT");
    DestructibleCreator::s_perkValue = humanoidPerks;
}

} // namespace

// The townsfolk and prop creators: kinds and "id" fields, named entities
// and taken names, the pot's loot with the Canny perk, swarm counts and the
// critters' layers.
#include <gtest/gtest.h>

#include <functional>

#include "../LevelTestSupport.h"
#include "ObjectsTestSupport.h"
#include "skirmer/common/Services.h"
#include "skirmer/logic/Perk.h"
#include "skirmer/world/factories/PropCreators.h"
#include "skirmer/world/factories/WorldFactories.h"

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

// Makers that record what they were asked for.
class RecordingFactories : public WorldFactories {
public:
    ActiveEntity* MakeCitizen(const CitizenCreator::Spec& s) override
    {
        return Made("citizen " + std::to_string(s.kind) + (s.walking ? " walks" : " stands"), s.centre);
    }
    ActiveEntity* MakeStatue(const Vec2& c, const Pellux::Scene::Sphere2& reach,
                             const Pellux::Scene::Sphere2& body) override
    {
        return Made("statue " + std::to_string(int(reach.m_radius)) + "/" + std::to_string(int(body.m_radius)), c);
    }
    ActiveEntity* MakePot(const DestructibleCreator::Spec& s) override
    {
        return Made("pot " + std::to_string(s.lootCountMin) + "-" + std::to_string(s.lootCountMax) + " " +
                        s.breakSound,
                    s.centre);
    }
    ActiveEntity* MakeCrow(const Vec2& c, const Pellux::Scene::AABB2& local) override
    {
        return Made("crow " + std::to_string(int(local.m_max.x)), c);
    }
    ActiveEntity* MakeBug(const BugCreator::Spec& s) override
    {
        return Made("bug " + std::to_string(s.motion) + " layer " + std::to_string(s.layer), Vec2(0, 0));
    }
    ActiveEntity* MakeSnake(const Pellux::Scene::AABB2&) override { return Made("snake", Vec2(0, 0)); }
};

class PropCreators : public ObjectsFixture {
protected:
    void SetUp() override
    {
        ObjectsFixture::SetUp();
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
        g_made.clear();
    }
    bool Create(EntityFactory::Creator& creator, const std::string& xml)
    {
        Doc doc(xml);
        return creator.Create(doc.root, World(), PlaceElement(doc.root, Vec2(0, 0)), 4);
    }

    RecordingFactories m_factories;
    Skirmer::Services::Scope<WorldFactories> m_scope{m_factories};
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
    m_player->AddPerk(new Skirmer::Logic::Perk(Skirmer::Logic::Perk::CANNY, {2.4f}));
    DestructibleCreator pots;
    EXPECT_TRUE(Create(pots, Element("DestructibleEntity")));
    EXPECT_EQ(g_made, std::vector<std::string>{"pot 2-10 SFX_COMMON_BREAK_POT"});
    m_player->AddPerk(new Skirmer::Logic::Perk(Skirmer::Logic::Perk::CANNY, {})); // a perk with no value
    EXPECT_TRUE(Create(pots, Element("DestructibleEntity")));
    EXPECT_EQ(g_made.back(), "pot 0-8 SFX_COMMON_BREAK_POT");
}

} // namespace

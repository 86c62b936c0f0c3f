// The townsfolk and prop creators: kinds and "id" fields, named entities
// and taken names, the pot's loot with the Canny perk, swarm counts and the
// critters' layers, read from the real entities they build.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

#include "../LevelTestSupport.h"
#include "ObjectsTestSupport.h"
#include "pellux/scene/Sphere2.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/Perk.h"
#include "skirmer/world/factories/PropCreators.h"
#include "skirmer/world/objects/active_entities/Bug.h"
#include "skirmer/world/objects/active_entities/EvanescentEntity.h"
#include "skirmer/world/objects/active_entities/Snake.h"
#include "skirmer/world/objects/active_entities/WalkingCitizen.h"
#include "skirmer/world/objects/static_entities/DestructibleEntity.h"
#include "skirmer/world/objects/static_entities/Statue.h"

namespace {

using namespace ObjectsTest;
using namespace Skirmer::World;
using LevelTest::Doc;

std::string Element(const std::string& type, const std::string& data = "")
{
    return "<entity type=\"" + type +
           "\"><transform><position x=\"300\" y=\"400\"/></transform>"
           "<bv><shape type=\"circle\"><size r=\"20\"/></shape></bv>" +
           (data.empty() ? "" : "<data>" + data + "</data>") + "</entity>";
}

std::string Rounded(float value)
{
    return std::to_string(std::lround(value));
}

// The motion a bug was made with, by its move times (each motion has its
// own): 0 fly, 1 firefly, 2 ant, 3 spider, -1 another.
int MotionOf(const Bug& bug)
{
    const Bug::MoveParams* const MOTIONS[] = {&Bug::S_FLY_BEHAVIOR, &Bug::S_FIREFLY_BEHAVIOR, &Bug::S_ANT_BEHAVIOR,
                                              &Bug::S_SPIDER_BEHAVIOR};
    for (int i = 0; i < 4; ++i)
        if (bug.GetMotion().moveTime.minimum == MOTIONS[i]->moveTime.minimum &&
            bug.GetMotion().moveTime.maximum == MOTIONS[i]->moveTime.maximum)
            return i;
    return -1;
}

// A built townsperson or prop as what the creator handed its maker: the
// citizen's kind and gait, the statue's reach and body radii, the pot's
// loot count range and sound, the crow's disturb box's half width, the
// bug's motion and layer; empty for anything else (the statue's glow).
std::string Describe(ActiveEntity* entity)
{
    if (auto* citizen = dynamic_cast<Citizen*>(entity))
        return "citizen " + std::to_string(citizen->GetCitizenKind()) +
               (dynamic_cast<WalkingCitizen*>(entity) ? " walks" : " stands");
    if (auto* statue = dynamic_cast<Statue*>(entity)) {
        const float reach = Pellux::Scene::Sphere2(*statue->GetCollisionObject()->GetLocalBoundingArea()).m_radius;
        // The monument stands on the body circle's bottom edge.
        const float body = statue->GetAnchor().y - statue->m_position.y;
        return "statue " + Rounded(reach) + "/" + Rounded(body);
    }
    if (auto* pot = dynamic_cast<DestructibleEntity*>(entity))
        return "pot " + std::to_string(pot->GetLootCountMin()) + "-" + std::to_string(pot->GetLootCountMax()) + " " +
               pot->GetSoundId();
    if (auto* crow = dynamic_cast<Crow*>(entity)) {
        const Pellux::Scene::AABB2 box(*crow->GetCollisionObject()->GetBoundingArea());
        return "crow " + Rounded(box.m_max.x - crow->m_position.x);
    }
    if (auto* bug = dynamic_cast<Bug*>(entity))
        return "bug " + std::to_string(MotionOf(*bug)) + " layer " + std::to_string(bug->GetRenderObject()->m_layer);
    if (dynamic_cast<Snake*>(entity)) return "snake";
    return "";
}

class PropCreators : public ArchiveObjectsFixture {
protected:
    void SetUp() override
    {
        ArchiveObjectsFixture::SetUp();
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
    }
    // Runs the creator on the element; m_made then describes what it added
    // to the world.
    bool Create(EntityFactory::Creator& creator, const std::string& xml)
    {
        Doc doc(xml);
        const size_t before = World()->GetEntities().size();
        const bool result = creator.Create(doc.root, World(), PlaceElement(doc.root, Vec2(0, 0)), 4);
        m_made.clear();
        const auto& entities = World()->GetEntities();
        for (auto it = std::next(entities.begin(), static_cast<long>(before)); it != entities.end(); ++it) {
            const std::string what = Describe(*it);
            if (!what.empty()) m_made.push_back(what);
        }
        return result;
    }

    std::vector<std::string> m_made;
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
        EXPECT_EQ(Create(*c.creator, Element(c.type, c.data)), c.result);
        EXPECT_EQ(m_made, c.made);
    }
    EXPECT_NE(World()->GetEntityByName("Smith"), nullptr);
    EXPECT_NE(World()->GetEntityByName("Statue"), nullptr);
}

TEST_F(PropCreators, ATakenNameDeletesTheSecondEntity)
{
    CitizenCreator citizens;
    // A citizen is in the level's books while it lives.
    const auto alive = [] { return Skirmer::Logic::LevelEntities::Instance()->GetEntities(Citizen::NAME_SMITH).size(); };
    size_t before = alive();
    EXPECT_TRUE(Create(citizens, Element("Citizen", "<id>Smith</id>")));
    EXPECT_FALSE(Create(citizens, Element("Citizen", "<id>Smith</id>")));
    EXPECT_EQ(alive(), before + 1);
}

TEST_F(PropCreators, CannyPerkRaisesThePotsLoot)
{
    m_player->AddPerk(new Skirmer::Logic::Perk(Skirmer::Logic::Perk::CANNY, {2.4f}));
    DestructibleCreator pots;
    EXPECT_TRUE(Create(pots, Element("DestructibleEntity")));
    EXPECT_EQ(m_made, std::vector<std::string>{"pot 2-10 SFX_COMMON_BREAK_POT"});
    m_player->AddPerk(new Skirmer::Logic::Perk(Skirmer::Logic::Perk::CANNY, {})); // a perk with no value
    EXPECT_TRUE(Create(pots, Element("DestructibleEntity")));
    EXPECT_EQ(m_made.back(), "pot 0-8 SFX_COMMON_BREAK_POT");
}

} // namespace

// The creature creators: swarm counts and kinds of "Enemy" elements, the
// tutorial's monster, bosses at the centre, and one chest kept per level.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "../LevelTestSupport.h"
#include "ObjectsTestSupport.h"
#include "skirmer/common/Services.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/world/LevelLinks.h"
#include "skirmer/world/factories/CreatureCreators.h"
#include "skirmer/world/factories/WorldFactories.h"

namespace {

using namespace ObjectsTest;
using namespace Skirmer::World;
using LevelTest::Doc;

const char* const SCRIPT = R"(
function GetEntitySwarmFactor(name)
  if name == "Bear" then return 3 end
  if name == "Snot" or name == "Rat" then return 2 end
  if name == "FishKing" then return 2 end
  if name == "Earwig" then return -4 end
  return 1
end
function GetRandomTier(name) return 2 end
function IsEntityAvailable(name) return name == "Snot" or name == "Rat" end
)";

std::string Element(const std::string& type, float x, float y, const std::string& data = "")
{
    return "<entity type=\"" + type + "\"><transform><position x=\"" + std::to_string(x) + "\" y=\"" +
           std::to_string(y) + "\"/></transform><bv><shape type=\"aabb\"><size w=\"100\" h=\"60\"/></shape></bv>" +
           (data.empty() ? "" : "<data>" + data + "</data>") + "</entity>";
}

// What the creators ask of the game, recorded (the script makes snots and
// rats the level's kinds), and chests are movers.
class RecordingFactories : public WorldFactories {
public:
    void ArmFishKing(ActiveEntity*) override { ++armed; }
    void SetDeathFlies(ActiveEntity*, int lo, int hi) override
    {
        told.push_back("flies " + std::to_string(lo) + "-" + std::to_string(hi));
    }
    ActiveEntity* MakeChest(const Vec2& p) override { return new WorldTest::Mover("chest", p, 0); }

    int armed = 0;
    std::vector<std::string> told;
};

class RecordingLevel : public LevelLinks {
public:
    explicit RecordingLevel(std::vector<std::string>& told) : m_told(told) {}
    void AddTutorialEnemy(ActiveEntity*) override { m_told.push_back("tutorial"); }

private:
    std::vector<std::string>& m_told;
};

class CreatureCreators : public ObjectsFixture {
protected:
    void SetUp() override
    {
        ObjectsFixture::SetUp();
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
        Skirmer::Logic::EntityParamsDb::Instance()->LoadText(SCRIPT, "=fixture");
        World()->Reset();
        m_player = new BodyPlayer(Vec2(0, 0));
        World()->AddEntity(m_player);
    }
    void TearDown() override
    {
        EntityFactory::Instance()->UnregisterAll();
        ObjectsFixture::TearDown();
        Skirmer::Logic::EntityParamsDb::DeleteInstance();
    }
    bool Create(const std::string& xml)
    {
        Doc doc(xml);
        Transform t = PlaceElement(doc.root, Vec2(0, 0));
        return m_creator->Create(doc.root, World(), t, 4);
    }
    std::vector<WorldTest::Mover*> Movers() const
    {
        std::vector<WorldTest::Mover*> found;
        for (ActiveEntity* e : m_world->m_world->GetEntities())
            if (auto* m = dynamic_cast<WorldTest::Mover*>(e)) found.push_back(m);
        return found;
    }

    RecordingFactories m_factories;
    RecordingLevel m_level{m_factories.told};
    Skirmer::Services::Scope<WorldFactories> m_factoriesScope{m_factories};
    Skirmer::Services::Scope<LevelLinks> m_levelScope{m_level};
    std::unique_ptr<EntityFactory::Creator> m_creator;
};

TEST_F(CreatureCreators, EnemyElementsMakeTheirKindsSwarmFactorMonsters)
{
    m_creator.reset(new EnemyCreator());
    struct Case {
        const char* data;
        bool result;
        size_t made;
        std::set<std::string> kinds;
    };
    const Case cases[] = {
        {"", true, 3, {"Bear tier 2"}},
        {"<id>Normal</id>", true, 2, {"Snot tier 2", "Rat tier 2"}},
        {"<id>FishKing</id>", true, 2, {"FishKing tier -1"}},
        {"<id>Earwig</id>", false, 0, {}}, // a negative swarm factor makes none
        {"<id>Dragon</id>", false, 0, {}},
        {"<id></id>", false, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        Made().clear();
        EXPECT_EQ(Create(Element("Enemy", 500, 300, c.data)), c.result);
        EXPECT_EQ(Made().size(), c.made);
        for (const std::string& m : Made()) EXPECT_TRUE(c.kinds.count(m)) << m;
    }
    // Common monsters stand at their own points inside the box (450..550,
    // 270..330); fish kings at its centre.
    std::set<std::pair<float, float>> points;
    for (WorldTest::Mover* m : Movers()) {
        EXPECT_TRUE(WorldTest::Box(450, 270, 550, 330).Contains(m->m_position));
        if (m->m_name == "FishKing")
            EXPECT_EQ(m->m_position, Vec2(500, 300));
        else
            points.insert({m->m_position.x, m->m_position.y});
    }
    EXPECT_EQ(points.size(), 5u);
}

TEST_F(CreatureCreators, BossesStandAtTheCentreAndOnlyKnownKindsAreBuilt)
{
    m_creator.reset(new BossCreator());
    EXPECT_TRUE(Create(Element("Boss", 200, 100)));
    EXPECT_FALSE(Create(Element("Boss", 200, 100, "<id>Bear</id>")));
    EXPECT_FALSE(Create(Element("Boss", 200, 100, "<id>Ball</id>"))); // no maker yet
    ASSERT_EQ(Movers().size(), 1u);
    EXPECT_EQ(Movers()[0]->m_position, Vec2(200, 100));
    EXPECT_EQ(m_factories.armed, 1);
}

TEST_F(CreatureCreators, TheTutorialMonsterIsOneHarmlessSnot)
{
    m_creator.reset(new TutorialEnemyCreator());
    EXPECT_TRUE(Create(Element("Enemy", 500, 300, "<id>Bear</id>")));
    EXPECT_EQ(Made(), std::vector<std::string>{"Snot tier 2"});
    EXPECT_EQ(m_factories.told, (std::vector<std::string>{"tutorial", "flies 0-0"}));
    EXPECT_EQ(Movers().size(), 1u);
}

TEST_F(CreatureCreators, ALevelKeepsExactlyOneChestOfAllItsChestElements)
{
    std::set<std::pair<float, float>> kept;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::srand(seed);
        EntityFactory::Instance()->UnregisterAll();
        auto* chests = new RewardEntityCreator();
        EntityFactory::Instance()->RegisterCreator("RewardEntity", chests);
        // Three chest elements, as if from two sector files at their origins.
        Doc a(Element("RewardEntity", 10, 10)), b(Element("RewardEntity", 20, 20)),
            c(Element("RewardEntity", 30, 30, "<id>Chest</id>")), pot(Element("RewardEntity", 40, 40, "<id>Pot</id>"));
        EntityFactory::Instance()->CreateFromXml(a.root, World(), Vec2(0, 0), 4);
        EntityFactory::Instance()->CreateFromXml(b.root, World(), Vec2(0, 0), 4);
        EntityFactory::Instance()->CreateFromXml(c.root, World(), Vec2(500, 0), 4);
        EntityFactory::Instance()->CreateFromXml(pot.root, World(), Vec2(500, 0), 4);
        EXPECT_EQ(chests->GetPendingCount(), 3u);
        EXPECT_TRUE(Movers().empty());
        EntityFactory::Instance()->FinishLoading(World());
        EXPECT_EQ(chests->GetPendingCount(), 0u);
        ASSERT_EQ(Movers().size(), 1u);
        Vec2 p = Movers()[0]->m_position;
        kept.insert({p.x, p.y});
        World()->RemoveEntity(Movers()[0], true);
    }
    // Each of the three places was chosen in some load, and only they.
    EXPECT_EQ(kept, (std::set<std::pair<float, float>>{{10, 10}, {20, 20}, {530, 30}}));
    EXPECT_EQ(WorldTest::Mover::s_alive, 0);
}

} // namespace

// The creature creators: swarm counts and kinds of "Enemy" elements, the
// tutorial's monster, bosses at the centre, and one chest kept per level;
// the tutorial's snot, the fish king and the chests are the real ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "../LevelTestSupport.h"
#include "ObjectsTestSupport.h"
#include "skirmer/common/EntityConstants.h"
#include "skirmer/common/Services.h"
#include "skirmer/logic/CharacterDatabase.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/logic/LevelEntities.h"
#include "skirmer/logic/Weapon.h"
#include "skirmer/world/LevelLinks.h"
#include "skirmer/world/factories/CreatureCreators.h"
#include "skirmer/world/objects/active_entities/MonsterKinds.h"
#include "skirmer/world/objects/active_entities/bosses/FishKing.h"
#include "skirmer/world/objects/static_entities/Chest.h"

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

// A real snot, counted among the monsters made.
ActiveEntity* MakeSnot(const Vec2& p, int tier)
{
    Made().push_back("Snot tier " + std::to_string(tier));
    return new Snot(p, tier);
}

// A real fish king, counted among the monsters made, handed over without a
// weapon, so that the one the boss creator gives it shows.
ActiveEntity* MakeUnarmedFishKing(const Vec2& p, int tier)
{
    Made().push_back("FishKing tier " + std::to_string(tier));
    FishKing* king = new FishKing(p);
    king->EquipWeapon(Skirmer::Logic::Weapon());
    return king;
}

class RecordingLevel : public LevelLinks {
public:
    explicit RecordingLevel(std::vector<std::string>& told) : m_told(told) {}
    void AddTutorialEnemy(ActiveEntity*) override { m_told.push_back("tutorial"); }

private:
    std::vector<std::string>& m_told;
};

class CreatureCreators : public ArchiveObjectsFixture {
protected:
    void SetUp() override
    {
        ArchiveObjectsFixture::SetUp();
        Skirmer::ApplicationSettings::SetGameScale(1.0f);
        Skirmer::Logic::EntityParamsDb::Instance()->LoadText(SCRIPT, "=fixture");
        World()->Reset();
        m_player = new BodyPlayer(Vec2(0, 0));
        World()->AddEntity(m_player);
    }
    void TearDown() override
    {
        EntityFactory::Instance()->UnregisterAll();
        ArchiveObjectsFixture::TearDown();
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

    template <class Kind>
    std::vector<Kind*> Of()
    {
        std::vector<Kind*> found;
        for (ActiveEntity* e : World()->GetEntities())
            if (auto* k = dynamic_cast<Kind*>(e)) found.push_back(k);
        return found;
    }

    std::vector<std::string> m_told;
    RecordingLevel m_level{m_told};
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
    ASSERT_TRUE(
        Skirmer::Logic::CharacterDatabase::Instance()->LoadWeapons("FishKing", "data/characters/fish_king_weapons.xml"));
    MonsterMakers::Register("FishKing", MakeUnarmedFishKing);
    m_creator.reset(new BossCreator());
    EXPECT_TRUE(Create(Element("Boss", 200, 100)));
    EXPECT_FALSE(Create(Element("Boss", 200, 100, "<id>Bear</id>")));
    EXPECT_FALSE(Create(Element("Boss", 200, 100, "<id>Ball</id>"))); // no maker yet
    ASSERT_EQ(Of<FishKing>().size(), 1u);
    EXPECT_EQ(Of<FishKing>()[0]->m_position, Vec2(200, 100));
    // The fish king carries its base weapon from the character data.
    EXPECT_EQ(Of<FishKing>()[0]->GetWeaponRecord().GetId(), "WeaponBase");
}

TEST_F(CreatureCreators, TheTutorialMonsterIsOneHarmlessSnot)
{
    MonsterMakers::Register("Snot", MakeSnot);
    m_creator.reset(new TutorialEnemyCreator());
    EXPECT_TRUE(Create(Element("Enemy", 500, 300, "<id>Bear</id>")));
    EXPECT_EQ(Made(), std::vector<std::string>{"Snot tier 2"});
    ASSERT_EQ(Of<CommonEnemy>().size(), 1u);
    // Handed to the tutorial, and leaves no flies (a snot leaves 4 to 6).
    const CommonEnemy* snot = Of<CommonEnemy>()[0];
    m_told.push_back("flies " + std::to_string(snot->GetFlyMinimum()) + "-" + std::to_string(snot->GetFlyMaximum()));
    EXPECT_EQ(m_told, (std::vector<std::string>{"tutorial", "flies 0-0"}));
}

TEST_F(CreatureCreators, ALevelKeepsExactlyOneChestOfAllItsChestElements)
{
    // A chest stands on its picture's foot: where one made at each place
    // stands.
    std::set<std::pair<float, float>> places;
    for (const Vec2& p : {Vec2(10, 10), Vec2(20, 20), Vec2(530, 30)}) {
        Chest chest(p);
        places.insert({chest.m_position.x, chest.m_position.y});
    }
    ASSERT_EQ(places.size(), 3u);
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
        EXPECT_TRUE(Of<Chest>().empty());
        EntityFactory::Instance()->FinishLoading(World());
        EXPECT_EQ(chests->GetPendingCount(), 0u);
        ASSERT_EQ(Of<Chest>().size(), 1u);
        Vec2 p = Of<Chest>()[0]->m_position;
        kept.insert({p.x, p.y});
        World()->RemoveEntity(Of<Chest>()[0], true);
    }
    // Each of the three places was chosen in some load, and only they.
    EXPECT_EQ(kept, places);
    // No chest lives on: each leaves the level's books when deleted.
    EXPECT_TRUE(
        Skirmer::Logic::LevelEntities::Instance()->GetEntities(Skirmer::EntityConstants::ID_REWARD).empty());
}

} // namespace

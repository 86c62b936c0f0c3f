/*
 * Turns level elements into monsters, bosses and a chest. Monster and boss creators read a kind
 * name, turn the element's shape into a box, get a maker from MonsterMakers and hand the result to
 * the world at once. Chests take another path: they wait in their creator until the load ends,
 * when one is drawn and the rest are deleted. Random places and tiers come from the creators'
 * generator, so the number and order of draws decide what a seeded level contains.
 */
#include "skirmer/world/factories/CreatureCreators.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "skirmer/common/Services.h"
#include "skirmer/logic/EntityParamsDb.h"
#include "skirmer/world/LevelLinks.h"
#include "skirmer/world/WorldFactory.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/factories/WorldObjectCreators.h"
#include "skirmer/world/objects/PropKinds.h"
#include "skirmer/world/objects/active_entities/CommonEnemy.h"
#include "skirmer/world/objects/active_entities/Humanoid.h"
#include "skirmer/world/objects/active_entities/bosses/FishKing.h"
#include "skirmer/world/objects/spawners/MonsterMakers.h"
#include "zelk/base/RNG.h"

namespace Skirmer {
namespace World {

typedef Pellux::Math::Vector2<float> Vec2;

namespace {
const char* const COMMON_KINDS[] = {"Bear", "Snot", "Banshee", "Earwig", "Rat", "Skeletor", "Woodman"};
const char* const CENTRED_KINDS[] = {"FishKing", "SnakeBoss"};
const char* const BOSS_KINDS[] = {"FishKing", "SnakeBoss", "Ball", "RamNormal", "RamArmored", "RamStrong"};

// N is deduced from the array, so a kind can be added to a table without keeping a count in step.
template <size_t N>
bool Listed(const char* const (&kinds)[N], const std::string& kind)
{
    return std::find(std::begin(kinds), std::end(kinds), kind) != std::end(kinds);
}

// The element's shape placed at its position, as a box.
Pellux::Scene::AABB2 PlacedBox(const Zelk::XmlIterator& element, const Transform& transform)
{
    std::unique_ptr<Pellux::Scene::BoundingArea2> shape(PlacedShape(element, transform));
    return Pellux::Scene::AABB2(*shape);
}

Vec2 Centre(const Pellux::Scene::AABB2& box)
{
    return (box.m_min + box.m_max) * 0.5f;
}
} // namespace

// The maker is looked up before any random draw, so a kind without one leaves the generator
// untouched. Having a maker is not enough: a kind in neither table also gives null.
ActiveEntity* CreateEnemy(const std::string& kind, const Pellux::Scene::AABB2& area)
{
    MonsterMakers::MakeFn make = MonsterMakers::Find(kind);
    if (!make) return nullptr;
    if (Listed(COMMON_KINDS, kind)) {
        Zelk::RNG& rng = CreatorRandom();
        // Two named draws fix the order, x first and then y; as arguments of one call they could
        // be evaluated in either order, and a seed would not give the same point everywhere.
        double d1 = rng.GetDouble();
        double d2 = rng.GetDouble();
        // Each draw slides from the minimum to the maximum edge: with x from 10 to 30, a draw of
        // 0.25 gives 15.
        Vec2 at(static_cast<float>(area.m_min.x + d1 * (static_cast<double>(area.m_max.x) - area.m_min.x)),
                static_cast<float>(area.m_min.y + d2 * (static_cast<double>(area.m_max.y) - area.m_min.y)));
        return make(at, Logic::EntityParamsDb::Instance()->GetRandomTier(kind));
    }
    // These kinds pass -1 where the common ones pass a random tier.
    if (Listed(CENTRED_KINDS, kind)) return make(Centre(area), -1);
    return nullptr;
}

bool EnemyCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int)
{
    std::string kind = DataField::Text(element, "id", "Bear");
    // "Normal" is resolved once, before the loop, so the whole swarm is of one kind. A null pick
    // becomes an empty name, which is refused below.
    if (kind == "Normal") {
        const char* common = world->PickCommonMonster();
        kind = common ? common : "";
    }
    if (kind.empty()) return false;
    // The swarm factor is capped at MAX_LEVEL_COUNT; a factor of zero or less skips the loop and
    // the element reports false.
    int count = std::min(Logic::EntityParamsDb::Instance()->GetEntitySwarmFactor(kind), MAX_LEVEL_COUNT);
    Pellux::Scene::AABB2 box = PlacedBox(element, transform);
    bool made = false;
    for (int i = 0; i < count; ++i) {
        // Each pass draws its own point in the same box, so the swarm spreads out.
        if (ActiveEntity* enemy = CreateEnemy(kind, box)) {
            world->AddEntity(enemy);
            made = true;
        }
    }
    return made;
}

bool TutorialEnemyCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int)
{
    ActiveEntity* enemy = CreateEnemy("Snot", PlacedBox(element, transform));
    if (!enemy) return false;
    // The stats are overwritten after the maker has set the monster up and before it joins the
    // world.
    if (Humanoid* humanoid = dynamic_cast<Humanoid*>(enemy)) {
        humanoid->SetStat(Humanoid::CA_LIFE, 1);
        humanoid->SetStat(Humanoid::CA_BASE_DAMAGE, 0);
        humanoid->SetStat(Humanoid::CA_CASH_IN_COIN, 5);
        humanoid->SetStat(Humanoid::CA_XP_IN_STAR, 34);
        humanoid->SetStat(Humanoid::CA_COINS_DROP, 3);
        humanoid->SetStat(Humanoid::CA_STARS_DROP, 1);
    }
    Services::LevelLinks().AddTutorialEnemy(enemy);
    ReseedCreatorRandom();
    if (CommonEnemy* common = dynamic_cast<CommonEnemy*>(enemy)) common->SetFlyCounts(0, 0);
    world->AddEntity(enemy);
    return true;
}

bool BossCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int)
{
    std::string kind = DataField::Text(element, "id", "FishKing");
    // Checked apart from the maker, so a common kind such as "Bear" is refused here even though it
    // may have one.
    if (!Listed(BOSS_KINDS, kind)) return false;
    MonsterMakers::MakeFn make = MonsterMakers::Find(kind);
    ActiveEntity* boss = make ? make(Centre(PlacedBox(element, transform)), -1) : nullptr;
    if (!boss) return false;
    if (kind == "FishKing") FishKing::Arm(boss);
    world->AddEntity(boss);
    return true;
}

RewardEntityCreator::~RewardEntityCreator()
{
    // A load that never finished leaves its chests with the creator.
    for (ActiveEntity* chest : m_chests) delete chest;
}

// Nothing reaches the world here: the chest stays owned by this creator until OnLoadFinished. An
// element without an "id" takes the kind given to the constructor.
bool RewardEntityCreator::Create(const Zelk::XmlIterator& element, WorldMap*, const Transform& transform, int)
{
    std::string kind = DataField::Text(element, "id", m_kind);
    if (kind != "Chest") return false;
    ActiveEntity* chest = MakeChest(transform.m_position);
    if (!chest) return false;
    m_chests.push_back(chest);
    return true;
}

// Step i swaps with a place from 0 to i, so three chests use two draws, modulo 2 and then modulo
// 3. The chest that ends in front is kept; without a world that one is deleted too.
void RewardEntityCreator::OnLoadFinished(WorldMap* world)
{
    // The classic forward shuffle on the layout's draws.
    for (size_t i = 1; i < m_chests.size(); ++i)
        std::swap(m_chests[i], m_chests[static_cast<size_t>(LayoutRand()) % (i + 1)]);
    for (size_t i = 0; i < m_chests.size(); ++i) {
        if (i == 0 && world)
            world->AddEntity(m_chests[i]);
        else
            delete m_chests[i];
    }
    // The pointers now belong to the world or are gone; left in the list, they would be deleted
    // again by the destructor.
    m_chests.clear();
}

// Both forms use the key "Enemy", so calling this again with the other flag replaces and destroys
// the earlier creator.
void RegisterCreatureCreators(bool tutorial)
{
    EntityFactory* factory = EntityFactory::Instance();
    if (tutorial)
        factory->RegisterCreator("Enemy", new TutorialEnemyCreator());
    else
        factory->RegisterCreator("Enemy", new EnemyCreator());
    factory->RegisterCreator("Boss", new BossCreator());
    factory->RegisterCreator("RewardEntity", new RewardEntityCreator());
}

} // namespace World
} // namespace Skirmer

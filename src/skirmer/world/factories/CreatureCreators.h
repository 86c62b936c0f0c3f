#pragma once
// The creators of a level's inhabitants: monsters (and the tutorial's
// harmless one), bosses, and the one chest of a level. Monsters and bosses
// are built through the creature makers table by kind name; a kind without
// a maker builds nothing. The chest is the real one of PropKinds.h.
#include <string>
#include <vector>

#include "pellux/scene/AABB2.h"
#include "skirmer/world/factories/EntityFactory.h"

namespace Skirmer {
namespace World {

class ActiveEntity;

// One monster or boss of the kind in the box: the seven common kinds at a
// random point with a random tier of their kind, "FishKing" and "SnakeBoss"
// at the centre without one. Null for other kinds.
ActiveEntity* CreateEnemy(const std::string& kind, const Pellux::Scene::AABB2& area);

// "Enemy": as many monsters of the "id" kind ("Bear"; "Normal" draws one of
// the level's common kinds) as the kind's swarm factor.
class EnemyCreator : public EntityFactory::Creator {
public:
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;
};

// "Enemy" in the tutorial: one snot with 1 life and no damage, handed to the
// tutorial (Services::LevelLinks()), that leaves no flies when it dies.
class TutorialEnemyCreator : public EntityFactory::Creator {
public:
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;
};

// "Boss": the "id" kind ("FishKing") at the centre of the box; the fish king
// gets its "WeaponBase" weapon (FishKing::Arm).
class BossCreator : public EntityFactory::Creator {
public:
    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;
};

// "RewardEntity": collects every chest of the load (made by MakeChest,
// PropKinds.h) and keeps one of them, drawn at random, when the load ends;
// the others are destroyed.
class RewardEntityCreator : public EntityFactory::Creator {
public:
    explicit RewardEntityCreator(const std::string& kind = "Chest") : m_kind(kind) {}
    ~RewardEntityCreator() override;

    bool Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer) override;
    void OnLoadFinished(WorldMap* world) override;

    size_t GetPendingCount() const { return m_chests.size(); }

private:
    std::string m_kind;
    std::vector<ActiveEntity*> m_chests;
};

// Registers the creature creators with the entity factory; the tutorial
// form builds its harmless monster for "Enemy".
void RegisterCreatureCreators(bool tutorial);

} // namespace World
} // namespace Skirmer

#pragma once
// The real townsfolk (the old hag walks, the others stand), the statue,
// pots, crows, critters and snakes, and the level's chest, made from what
// the prop creators read; the level's creators build with these.
#include "skirmer/world/factories/PropCreators.h"

namespace Skirmer {
namespace World {

class ActiveEntity;

// Null for a kind or motion out of range.
ActiveEntity* MakeCitizen(const CitizenCreator::Spec& spec);
ActiveEntity* MakeStatue(const Pellux::Math::Vector2<float>& centre, const Pellux::Scene::Sphere2& reach,
                         const Pellux::Scene::Sphere2& body);
ActiveEntity* MakePot(const DestructibleCreator::Spec& spec);
ActiveEntity* MakeCrow(const Pellux::Math::Vector2<float>& centre, const Pellux::Scene::AABB2& local);
ActiveEntity* MakeBug(const BugCreator::Spec& spec);
ActiveEntity* MakeSnake(const Pellux::Scene::AABB2& area);
ActiveEntity* MakeChest(const Pellux::Math::Vector2<float>& position);

} // namespace World
} // namespace Skirmer

/*
 * Turns the plain values read from level data into live objects, one function for each sort.
 * Citizens and bugs check their numeric selector first and give null when it is out of range; the
 * others construct without a check. Each result comes from a plain new, so whoever receives it
 * must take it over.
 */
#include "skirmer/world/objects/PropKinds.h"

#include "skirmer/world/factories/CreatureCreators.h"
#include "skirmer/world/factories/PropCreators.h"
#include "skirmer/world/objects/active_entities/Bug.h"
#include "skirmer/world/objects/active_entities/EvanescentEntity.h"
#include "skirmer/world/objects/active_entities/Snake.h"
#include "skirmer/world/objects/active_entities/StandingCitizen.h"
#include "skirmer/world/objects/active_entities/WalkingCitizen.h"
#include "skirmer/world/objects/static_entities/Chest.h"
#include "skirmer/world/objects/static_entities/DestructibleEntity.h"
#include "skirmer/world/objects/static_entities/Statue.h"

namespace Skirmer {
namespace World {

typedef Pellux::Math::Vector2<float> Vec2;

ActiveEntity* MakeCitizen(const CitizenCreator::Spec& spec)
{
    // The range is checked before the cast to the enum, so KIND_COUNT itself is refused; a spec
    // without files also gives null.
    if (spec.kind < 0 || spec.kind >= Citizen::KIND_COUNT || !spec.files) return nullptr;
    const Citizen::Kind kind = static_cast<Citizen::Kind>(spec.kind);
    if (spec.walking) return new WalkingCitizen(kind, spec.centre, spec.radius, spec.files, spec.atlas);
    return new StandingCitizen(kind, spec.centre, spec.radius, spec.files, spec.atlas);
}

ActiveEntity* MakeStatue(const Vec2& centre, const Pellux::Scene::Sphere2& reach, const Pellux::Scene::Sphere2& body)
{
    // Both circles have the same type, so swapping reach and body would still compile.
    return new Statue(centre, reach, body);
}

ActiveEntity* MakePot(const DestructibleCreator::Spec& spec)
{
    return new DestructibleEntity(spec.centre, spec.radius, spec.animation, spec.breakSound, spec.lootCountMin,
                                  spec.lootCountMax, spec.lootValueMin, spec.lootValueMax);
}

ActiveEntity* MakeCrow(const Vec2& centre, const Pellux::Scene::AABB2& local)
{
    return new Crow(centre, local, RewardEntity::PROPS_ATLAS);
}

ActiveEntity* MakeBug(const BugCreator::Spec& spec)
{
    // The motion is used directly as the index, so the entries must stay in the numeric order of
    // BugCreator's constants from FLY to SPIDER, the range tested below.
    static const Bug::MoveParams* const MOTIONS[] = {&Bug::S_FLY_BEHAVIOR, &Bug::S_FIREFLY_BEHAVIOR,
                                                     &Bug::S_ANT_BEHAVIOR, &Bug::S_SPIDER_BEHAVIOR};
    if (spec.motion < BugCreator::FLY || spec.motion > BugCreator::SPIDER) return nullptr;
    return new Bug(spec.area, *MOTIONS[spec.motion], spec.image, spec.layer, spec.splat);
}

ActiveEntity* MakeSnake(const Pellux::Scene::AABB2& area)
{
    return new Snake(area);
}

ActiveEntity* MakeChest(const Vec2& position)
{
    return new Chest(position);
}

} // namespace World
} // namespace Skirmer

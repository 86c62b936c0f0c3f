#include "skirmer/world/objects/PropKinds.h"

#include "skirmer/world/factories/CreatureCreators.h"
#include "skirmer/world/factories/PropCreators.h"
#include "skirmer/world/objects/active_entities/StandingCitizen.h"
#include "skirmer/world/objects/active_entities/WalkingCitizen.h"
#include "skirmer/world/objects/static_entities/Statue.h"

namespace Skirmer {
namespace World {

namespace {

typedef Pellux::Math::Vector2<float> Vec2;

ActiveEntity* MakeCitizen(const CitizenCreator::Spec& spec)
{
    if (spec.kind < 0 || spec.kind >= Citizen::KIND_COUNT || !spec.files) return nullptr;
    const Citizen::Kind kind = static_cast<Citizen::Kind>(spec.kind);
    if (spec.walking) return new WalkingCitizen(kind, spec.centre, spec.radius, spec.files, spec.atlas);
    return new StandingCitizen(kind, spec.centre, spec.radius, spec.files, spec.atlas);
}

ActiveEntity* MakeStatue(const Vec2& centre, const Pellux::Scene::Sphere2& reach, const Pellux::Scene::Sphere2& body)
{
    return new Statue(centre, reach, body);
}

} // namespace

void RegisterPropKinds()
{
    CitizenCreator::s_make = &MakeCitizen;
    InteractiveCreator::s_make = &MakeStatue;
}

} // namespace World
} // namespace Skirmer

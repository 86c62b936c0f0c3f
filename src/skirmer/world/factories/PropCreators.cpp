/*
 * Builds a level's townsfolk, statue, pots, crows and critters from their elements. Each Create
 * settles the kind first and refuses an unknown one before any shape is read, then places the
 * shape, reduces it to a circle or box, and passes the result to a maker. Citizens and the statue
 * enter the world under a name through AddNamedOrDelete, while the others go in with AddEntity.
 * Picture choices draw from LayoutRand; the pot creator also reseeds the shared creator stream
 * before making its pot. RegisterPropCreators ties the element names to these creators.
 */
#include "skirmer/world/factories/PropCreators.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "skirmer/common/AnimConstants.h"
#include "skirmer/common/ApplicationSettings.h"
#include "skirmer/common/AtlasConstants.h"
#include "skirmer/logic/Perk.h"
#include "skirmer/world/WorldMap.h"
#include "skirmer/world/factories/WorldObjectCreators.h"
#include "skirmer/world/objects/PropKinds.h"
#include "skirmer/world/objects/active_entities/Humanoid.h"
#include "skirmer/world/objects/active_entities/Player.h"

namespace Skirmer {
namespace World {

typedef Pellux::Math::Vector2<float> Vec2;

namespace {
Vec2 Centre(const Pellux::Scene::AABB2& box)
{
    return (box.m_min + box.m_max) * 0.5f;
}

Pellux::Scene::AABB2 PlacedBox(const Zelk::XmlIterator& element, const Transform& transform)
{
    // PlacedShape hands over a heap object, so the pointer frees it once the box has been computed
    // from it.
    std::unique_ptr<Pellux::Scene::BoundingArea2> shape(PlacedShape(element, transform));
    return Pellux::Scene::AABB2(*shape);
}

// The circle that encloses the placed shape.
Pellux::Scene::Sphere2 PlacedCircle(const Zelk::XmlIterator& element, const Transform& transform)
{
    std::unique_ptr<Pellux::Scene::BoundingArea2> shape(PlacedShape(element, transform));
    // A circle keeps its own centre and radius. Any other shape gets half the diagonal of its
    // bounding box: a 6 by 8 box has half sides 3 and 4, so the radius is 5.
    if (auto* circle = dynamic_cast<Pellux::Scene::Sphere2*>(shape.get())) return *circle;
    Pellux::Scene::AABB2 box(*shape);
    Vec2 half = (box.m_max - box.m_min) * 0.5f;
    return Pellux::Scene::Sphere2(Centre(box), std::sqrt(half.x * half.x + half.y * half.y));
}

// "count" (1), at most the level cap; below 1 builds nothing.
int LevelSwarm(const Zelk::XmlIterator& element)
{
    // A missing or unreadable count gives 1. A negative one passes through unchanged, and the
    // callers' loops then run zero times.
    int count = DataField::Int(element, "count", 1);
    return count > MAX_LEVEL_COUNT ? MAX_LEVEL_COUNT : count;
}

const int CANNY_PERK = 5;

// Value 0 of the player's perk of the type; false when he has none (or
// there is no player).
bool PlayerPerkValue(Player* player, int perkType, float& value)
{
    // The null test comes first, so a world without a player ends in an empty PerkPtr and not in a
    // call on null. On false, value is left as the caller set it.
    Humanoid::PerkPtr perk = player ? player->GetPerk(perkType) : Humanoid::PerkPtr();
    if (!perk.Get() || perk->GetValueCount() == 0) return false;
    value = perk->GetValue(0);
    return true;
}
} // namespace

bool AddNamedOrDelete(WorldMap* world, const std::string& name, ActiveEntity* entity)
{
    // The caller gives up the entity either way: the world has it after true, and it is deleted
    // after a refusal. A maker that returned null also ends here as false, which becomes Create's
    // answer.
    if (!entity) return false;
    if (world->AddNamedEntity(name, entity)) return true;
    delete entity;
    return false;
}

bool CitizenCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int)
{
    static const char* const NAMES[] = {"Captain", "Herbalist", "Smith", "Troll", "Trainer", "OldHag"};
    std::string id = DataField::Text(element, "id", "");
    // The position in NAMES becomes the kind, which also indexes files below, so both lists must
    // keep the same order. An id that is missing or not listed leaves -1.
    int kind = -1;
    for (int i = 0; i < 6; ++i)
        if (id == NAMES[i]) kind = i;
    if (kind < 0) return false;
    const char* const* files[] = {AnimConstants::GAME_CHARACTER_CITIZEN_CAPTAIN_FILES,
                                  AnimConstants::GAME_CHARACTER_CITIZEN_HERBALIST_FILES,
                                  AnimConstants::GAME_CHARACTER_CITIZEN_SMITH_FILES,
                                  AnimConstants::GAME_CHARACTER_CITIZEN_TROLL_FILES,
                                  AnimConstants::GAME_CHARACTER_CITIZEN_TRAINER_FILES,
                                  AnimConstants::GAME_CHARACTER_CITIZEN_OLDHAG_FILES};
    // Index 5 is "OldHag", the last name. The flag also selects her own atlas, so moving her in
    // the list means changing this number.
    bool walking = kind == 5;
    Pellux::Scene::Sphere2 circle = PlacedCircle(element, transform);
    Spec spec{kind,   walking, circle.m_center, circle.m_radius, files[kind],
              walking ? AtlasConstants::GAME_CHARACTER_OLDHAG_PATH : AtlasConstants::GAME_CHARACTER_CITIZEN_PATH};
    return AddNamedOrDelete(world, id, MakeCitizen(spec));
}

bool InteractiveCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int)
{
    // A present but empty "id" reads as "" and does not fall back to m_kind, so it builds nothing.
    std::string kind = DataField::Text(element, "id", m_kind);
    if (kind != "Statue") return false;
    Pellux::Scene::Sphere2 circle = PlacedCircle(element, transform);
    // Both circles lie around the origin because the centre is passed to the maker separately. A
    // placed radius of 20 gives a body of 20 and a reach of 30.
    Pellux::Scene::Sphere2 body(Vec2(0, 0), circle.m_radius), reach(Vec2(0, 0), circle.m_radius * 1.5f);
    return AddNamedOrDelete(world, kind, MakeStatue(circle.m_center, reach, body));
}

bool DestructibleCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int)
{
    static const char* const POTS[] = {"game/effects/pot_1.anm", "game/effects/pot_2.anm", "game/effects/pot_3.anm",
                                       "game/effects/pot_4.anm"};
    std::string kind = DataField::Text(element, "id", m_kind);
    if (kind != "Pot") return false;
    const char* animation = POTS[LayoutRand() % 4];
    int more = 0;
    float canny = 0;
    // Adding 0.5 before the cut to int rounds to the nearest whole number: 2.4 gives 2 and 2.6
    // gives 3. The cap is applied while the value is still a float, since converting a float too
    // large for int is undefined.
    if (PlayerPerkValue(world->GetPlayer(), CANNY_PERK, canny) && canny > 0)
        more = static_cast<int>(std::min(canny + 0.5f, static_cast<float>(MAX_LEVEL_COUNT)));
    ReseedCreatorRandom();
    // The perk moves both ends of the loot count: without it the range is 0 to 8, with a rounded
    // value of 3 it is 3 to 11. The value range stays 1 to 3.
    Spec spec{Centre(PlacedBox(element, transform)), 25 * ApplicationSettings::s_gameScale, animation,
              "SFX_COMMON_BREAK_POT", more, more + 8, 1, 3};
    ActiveEntity* pot = MakePot(spec);
    if (!pot) return false;
    world->AddEntity(pot);
    return true;
}

bool EvanescentCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int)
{
    std::string kind = DataField::Text(element, "id", m_kind);
    if (kind != "Crow") return false;
    Pellux::Scene::AABB2 box = PlacedBox(element, transform);
    // For a box from (10, 20) to (30, 60) the half size is (10, 20), and each crow is given the
    // centre (20, 40).
    Vec2 half = (box.m_max - box.m_min) * 0.5f;
    Pellux::Scene::AABB2 local(Vec2(0, 0), half);
    int count = LevelSwarm(element);
    // A crow the maker does not build is skipped and the answer stays true, unlike the pot, where
    // null means false.
    for (int i = 0; i < count; ++i)
        if (ActiveEntity* crow = MakeCrow(Centre(box), local)) world->AddEntity(crow);
    return true;
}

bool BugCreator::Create(const Zelk::XmlIterator& element, WorldMap* world, const Transform& transform, int layer)
{
    static const char* const FIREFLIES[] = {"flies_atlas/yellow.png@linear", "flies_atlas/pink.png@linear",
                                            "flies_atlas/blue.png@linear"};
    static const char* const SPIDERS[] = {"game/effects/bug_3.anm", "game/effects/bug_4.anm", "game/effects/bug_5.anm"};
    std::string kind = DataField::Text(element, "id", m_kind);
    bool snake = kind == "Lizard" || kind == "Snake";
    if (!snake && kind != "Fly" && kind != "Firefly" && kind != "Ant" && kind != "Spider") return false;
    Pellux::Scene::AABB2 box = PlacedBox(element, transform);
    int count = LevelSwarm(element);
    for (int i = 0; i < count; ++i) {
        ActiveEntity* made = nullptr;
        if (snake) {
            made = MakeSnake(box);
        } else {
            // The spec starts as a fly on layer 5 without a splat. A firefly changes only motion
            // and image and so keeps that layer; ants and spiders replace the whole spec and take
            // the caller's layer.
            Spec spec{box, FLY, "flies_atlas/black.png@linear", 5, nullptr};
            if (kind == "Firefly") {
                spec.motion = FIREFLY;
                spec.image = FIREFLIES[LayoutRand() % 3];
            } else if (kind == "Ant") {
                spec = Spec{box, ANT, "bugs_atlas/bug_2.png@linear", layer, "bugs_atlas/sbug_splat.png@linear"};
            } else if (kind == "Spider") {
                // One draw serves both picture and splat, which keeps them matched: 0 and 1 use
                // sbug_splat, 2 uses bug_splat. It is made inside the loop, so spiders of one
                // swarm can differ.
                int k = LayoutRand() % 3;
                spec = Spec{box, SPIDER, SPIDERS[k], layer,
                            k < 2 ? "bugs_atlas/sbug_splat.png@linear" : "bugs_atlas/bug_splat.png@linear"};
            }
            made = MakeBug(spec);
        }
        if (made) world->AddEntity(made);
    }
    return true;
}

void RegisterPropCreators()
{
    // Each creator is built with its default kind, which applies when an element has no "id".
    EntityFactory* factory = EntityFactory::Instance();
    factory->RegisterCreator("Citizen", new CitizenCreator());
    factory->RegisterCreator("InteractiveEntity", new InteractiveCreator());
    factory->RegisterCreator("DestructibleEntity", new DestructibleCreator());
    factory->RegisterCreator("EvanescentEntity", new EvanescentCreator());
    factory->RegisterCreator("Bug", new BugCreator());
}

} // namespace World
} // namespace Skirmer
